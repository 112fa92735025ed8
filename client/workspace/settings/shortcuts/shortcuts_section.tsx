// The "Shortcuts" section of the personal settings: a form to create or edit a shortcut, the user's list read
// afresh each time the section shows, and the confirmation before a delete. Loaded on demand by the settings
// dialog, hence the default export.
import { useQuery } from '@tanstack/react-query';
import { Plus, Zap } from 'lucide-react';
import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { shortcutErrorText, shortcutQueries, type Shortcut } from '../../../chat/slash_commands';
import { Button, EmptyState, Spinner } from '../../../core/kit';
import { DeleteShortcutDialog } from './delete_shortcut_dialog';
import { ShortcutForm } from './shortcut_form';
import { ShortcutRows } from './shortcut_rows';
import { useShortcutChanges } from './use_shortcut_changes';
import './shortcuts_section.css';

/** Closed, creating, or editing the shortcut given. */
type FormState = null | { editing?: Shortcut };

export default function ShortcutsSection() {
  const { t } = useTranslation(['settings', 'common']);
  const list = useQuery(shortcutQueries.forSettings());
  const shortcuts = list.data ?? [];
  const changes = useShortcutChanges();
  const [form, setForm] = useState<FormState>(null);
  const [deleting, setDeleting] = useState<Shortcut | null>(null);
  const creating = form !== null && form.editing === undefined;
  const newId = useId();
  const listId = useId();

  return (
    <div className="settings-shortcuts">
      <section className="settings-shortcuts__block" aria-labelledby={newId} data-setting-field="shortcutNew">
        <div className="settings-shortcuts__heading">
          <div>
            <h3 id={newId} className="settings-shortcuts__label text-ui">
              {t('shortcuts.newLabel')}
            </h3>
            <p className="settings-shortcuts__hint text-meta">{t('shortcuts.newHint')}</p>
          </div>
          <Button
            variant="secondary"
            size="sm"
            leadingIcon={<Plus size={14} />}
            disabled={creating}
            onClick={() => setForm({})}
          >
            {t('shortcuts.new')}
          </Button>
        </div>
        {form && (
          <ShortcutForm
            key={form.editing?.id ?? 'new'}
            editing={form.editing}
            shortcuts={shortcuts}
            saving={changes.busy}
            onCancel={() => setForm(null)}
            onSave={(fields) =>
              void changes.save(fields, form.editing?.id).then((saved) => saved && setForm(null))
            }
          />
        )}
      </section>

      <section
        className="settings-shortcuts__block"
        aria-labelledby={listId}
        data-setting-field="shortcutsList"
      >
        <div>
          <h3 id={listId} className="settings-shortcuts__label text-ui">
            {t('shortcuts.listLabel')}
          </h3>
          <p className="settings-shortcuts__hint text-meta">{t('shortcuts.listHint')}</p>
        </div>
        {list.isPending ? (
          <div className="settings-shortcuts__loading">
            <Spinner />
          </div>
        ) : list.isError ? (
          <EmptyState
            compact
            title={shortcutErrorText(list.error)}
            action={
              <Button size="sm" onClick={() => void list.refetch()}>
                {t('common:action.retry')}
              </Button>
            }
          />
        ) : shortcuts.length === 0 ? (
          <EmptyState
            compact
            icon={<Zap size={18} />}
            title={t('shortcuts.empty.title')}
            description={t('shortcuts.empty.description')}
          />
        ) : (
          <ShortcutRows
            shortcuts={shortcuts}
            onEdit={(shortcut) => setForm({ editing: shortcut })}
            onDelete={setDeleting}
          />
        )}
      </section>

      <DeleteShortcutDialog
        shortcut={deleting}
        deleting={changes.busy}
        onClose={() => setDeleting(null)}
        onConfirm={(shortcut) =>
          void changes.remove(shortcut.id).then((removed) => {
            if (!removed) return;
            setDeleting(null);
            if (form?.editing?.id === shortcut.id) setForm(null);
          })
        }
      />
    </div>
  );
}
