// "New project": name, description and, for administrators only, the department to share it with. A blank name is
// refused here; a refusal from the server stands under the name, and the dialog stays open for another try.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useState, type FormEvent, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { useStore } from 'zustand';
import { errorText } from '../../core/api/errors';
import { Button, Input } from '../../core/kit';
import { Dialog } from '../../core/kit/dialog/dialog';
import { Select } from '../../core/kit/field/select';
import { Textarea } from '../../core/kit/field/textarea';
import { sessionStore } from '../../core/session/session_store';
import { isAdmin } from '../../core/session/user';
import { toast } from '../../core/toast/toast';
import { createBody, type CreateFields } from './project_rules';
import { departmentsQuery, projectKeys, projectsApi } from './projects_api';

const EMPTY: CreateFields = { name: '', description: '', departmentId: '' };
const FORM_ID = 'create-project-form';

export function CreateProjectDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { t } = useTranslation('projects');
  const navigate = useNavigate();
  const client = useQueryClient();
  const admin = useStore(sessionStore, (state) => isAdmin(state.user));
  const departments = useQuery({ ...departmentsQuery(), enabled: open && admin });
  const [fields, setFields] = useState(EMPTY);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);

  const close = () => {
    setFields(EMPTY);
    setError('');
    onClose();
  };

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (busy) return;
    setError('');
    const body = createBody(fields, admin);
    if (!body) return setError(t('create.nameRequired'));
    setBusy(true);
    try {
      const project = await projectsApi.create(body);
      void client.invalidateQueries({ queryKey: projectKeys.list });
      toast.success(t('create.created'));
      close();
      void navigate(`/projects/${encodeURIComponent(project.id)}`);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  // The description is a field like the others: Enter sends the form, Shift+Enter starts a new line.
  const submitOnEnter = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    void submit();
  };

  return (
    <Dialog
      open={open}
      onClose={close}
      title={t('create.title')}
      footer={
        <>
          <Button variant="ghost" onClick={close}>
            {t('create.cancel')}
          </Button>
          <Button variant="primary" type="submit" form={FORM_ID} loading={busy}>
            {t('create.submit')}
          </Button>
        </>
      }
    >
      <form id={FORM_ID} className="project-form" onSubmit={(event) => void submit(event)}>
        <Input
          label={t('create.name')}
          placeholder={t('create.namePlaceholder')}
          value={fields.name}
          error={error || undefined}
          autoFocus
          onChange={(event) => setFields({ ...fields, name: event.target.value })}
        />
        <Textarea
          label={t('create.descriptionLabel')}
          placeholder={t('create.descriptionPlaceholder')}
          minRows={3}
          maxRows={3}
          value={fields.description}
          onKeyDown={submitOnEnter}
          onChange={(event) => setFields({ ...fields, description: event.target.value })}
        />
        {admin && (
          <Select
            label={t('create.sharing')}
            hint={t('create.sharingHint')}
            value={fields.departmentId}
            onChange={(event) => setFields({ ...fields, departmentId: event.target.value })}
          >
            <option value="">{t('create.personal')}</option>
            {(departments.data ?? []).map((department) => (
              <option key={department.id} value={department.id}>
                {t('create.sharedWith', { name: department.name })}
              </option>
            ))}
          </Select>
        )}
      </form>
    </Dialog>
  );
}
