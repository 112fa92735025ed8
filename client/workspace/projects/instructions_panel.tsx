// The project's instructions, in a section that starts open only when there are some. Save and Cancel act only on
// a real change (surrounding blanks do not count), and the draft follows the saved text whenever that changes.
import { useQueryClient } from '@tanstack/react-query';
import { ChevronDown } from 'lucide-react';
import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../core/api/errors';
import { Button } from '../../core/kit';
import { Textarea } from '../../core/kit/field/textarea';
import { toast } from '../../core/toast/toast';
import { instructionsChanged, instructionsOpenAtFirst } from './project_rules';
import { projectKeys, projectsApi } from './projects_api';

const FIELD_ROWS = 5;

export function InstructionsPanel({ projectId, saved }: { projectId: string; saved: string }) {
  const { t } = useTranslation('projects');
  const client = useQueryClient();
  const bodyId = useId();
  const [open, setOpen] = useState(() => instructionsOpenAtFirst(saved));
  const [draft, setDraft] = useState(saved);
  const [busy, setBusy] = useState(false);
  const [seenSaved, setSeenSaved] = useState(saved);
  if (saved !== seenSaved) {
    setSeenSaved(saved);
    setDraft(saved);
  }
  const changed = instructionsChanged(draft, saved);

  const save = async () => {
    setBusy(true);
    try {
      await projectsApi.saveInstructions(projectId, draft.trim());
      await client.invalidateQueries({ queryKey: projectKeys.project(projectId), exact: true });
      toast.success(t('instructions.saved'));
    } catch (error) {
      toast.error(errorText(error));
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="project-panel project-instructions">
      <button
        type="button"
        className="project-instructions__toggle"
        aria-expanded={open}
        aria-controls={bodyId}
        onClick={() => setOpen(!open)}
      >
        <span className="project-instructions__heading">
          <span className="project-panel__title">{t('instructions.title')}</span>
          <span className="project-instructions__summary">{saved || t('instructions.none')}</span>
        </span>
        <ChevronDown className="project-instructions__chevron" aria-hidden="true" />
      </button>
      {open && (
        <div id={bodyId} className="project-instructions__body">
          <Textarea
            className="project-instructions__field"
            aria-label={t('instructions.title')}
            placeholder={t('instructions.placeholder')}
            hint={t('instructions.hint')}
            minRows={FIELD_ROWS}
            maxRows={FIELD_ROWS}
            value={draft}
            onChange={(event) => setDraft(event.target.value)}
          />
          <div className="project-instructions__actions">
            <Button variant="ghost" size="sm" disabled={!changed || busy} onClick={() => setDraft(saved)}>
              {t('instructions.cancel')}
            </Button>
            <Button
              variant="primary"
              size="sm"
              disabled={!changed}
              loading={busy}
              onClick={() => void save()}
            >
              {t('instructions.save')}
            </Button>
          </div>
        </div>
      )}
    </section>
  );
}
