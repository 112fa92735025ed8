// The frame of a section that edits a draft: submitting saves it, and "Save changes" is on only while the
// draft differs from what is stored and no save is running.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Button } from '../../../core/kit';
import type { useDraft } from './use_draft';

interface DraftFormProps {
  form: Pick<ReturnType<typeof useDraft>, 'changed' | 'saving' | 'submit'>;
  children: ReactNode;
}

export function DraftForm({ form, children }: DraftFormProps) {
  const { t } = useTranslation('settings');
  return (
    <form
      className="settings-form"
      onSubmit={(event) => {
        event.preventDefault();
        void form.submit();
      }}
    >
      {children}
      <div className="settings-form__actions">
        <Button type="submit" variant="primary" disabled={!form.changed || form.saving} loading={form.saving}>
          {t('actions.save')}
        </Button>
      </div>
    </form>
  );
}
