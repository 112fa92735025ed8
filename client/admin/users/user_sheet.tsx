// The account editor: details and role for everyone, and for an existing account the active switch and the
// duties owed to the person (legal hold, export of their data, erasure).
import { Download } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button, Input } from '../../core/kit';
import { Select } from '../../core/kit/field/select';
import { Switch } from '../../core/kit/field/switch';
import type { DepartmentRecord, RoleRecord, UserRecord } from '../api/accounts';
import { EditorSheet } from '../kit/editor_sheet';
import type { UserForm } from './user_form';

export interface ExportWindow {
  from: string;
  to: string;
}

export interface UserSheetProps {
  open: boolean;
  record: UserRecord | undefined;
  form: UserForm;
  onFormChange: (form: UserForm) => void;
  roles: readonly RoleRecord[];
  departments: readonly DepartmentRecord[];
  saving: boolean;
  onSave: () => void;
  onDelete: () => void;
  onClose: () => void;
  holdChanging: boolean;
  onHoldChange: (on: boolean) => void;
  exportWindow: ExportWindow;
  onExportWindowChange: (window: ExportWindow) => void;
  exporting: boolean;
  onExport: () => void;
  onErase: () => void;
}

export function UserSheet(props: UserSheetProps) {
  const { t } = useTranslation('admin');
  const { record, form, onFormChange } = props;
  const set = <Key extends keyof UserForm>(key: Key, value: UserForm[Key]) =>
    onFormChange({ ...form, [key]: value });
  return (
    <EditorSheet
      open={props.open}
      onClose={props.onClose}
      title={record ? record.username : t('users.new')}
      description={t(record ? 'users.editDescription' : 'users.newDescription')}
      onDelete={record ? props.onDelete : undefined}
      onSave={props.onSave}
      saving={props.saving}
    >
      <div className="admin-form">
        <Input
          label={t('users.username')}
          placeholder={t('users.usernamePlaceholder')}
          autoComplete="off"
          value={form.username}
          onChange={(event) => set('username', event.target.value)}
        />
        <Input
          label={t('users.displayName')}
          placeholder={t('users.displayNamePlaceholder')}
          autoComplete="off"
          value={form.display_name}
          onChange={(event) => set('display_name', event.target.value)}
        />
        {!record && (
          <Input
            type="password"
            autoComplete="new-password"
            label={t('users.password')}
            hint={t('users.passwordHint')}
            value={form.password}
            onChange={(event) => set('password', event.target.value)}
          />
        )}
        <Select
          label={t('users.role')}
          value={form.role_id}
          onChange={(event) => set('role_id', event.target.value)}
        >
          {!form.role_id && <option value="" />}
          {props.roles.map((role) => (
            <option key={role.id} value={role.id}>
              {role.is_admin ? t('users.adminRole', { name: role.name }) : role.name}
            </option>
          ))}
        </Select>
        <Select
          label={t('users.department')}
          value={form.department_id}
          onChange={(event) => set('department_id', event.target.value)}
        >
          <option value="">{t('users.noDepartment')}</option>
          {props.departments.map((department) => (
            <option key={department.id} value={department.id}>
              {department.name}
            </option>
          ))}
        </Select>
        {record && (
          <Switch
            label={t('users.active')}
            description={t('users.activeHint')}
            checked={form.is_active}
            onCheckedChange={(active) => set('is_active', active)}
          />
        )}
      </div>
      {record && <SubjectRights {...props} record={record} />}
    </EditorSheet>
  );
}

function SubjectRights(props: UserSheetProps & { record: UserRecord }) {
  const { t } = useTranslation('admin');
  const { record, exportWindow, onExportWindowChange } = props;
  return (
    <section className="admin-subject-rights" aria-labelledby="admin-subject-rights-title">
      <h3 id="admin-subject-rights-title" className="admin-section-title">
        {t('users.rights.title')}
      </h3>
      <p className="admin-muted admin-subject-rights__lead">{t('users.rights.description')}</p>
      <Switch
        label={t('users.rights.hold')}
        description={t('users.rights.holdHint')}
        checked={record.legal_hold}
        disabled={props.holdChanging}
        onCheckedChange={props.onHoldChange}
      />
      <div className="admin-subject-rights__export">
        <p className="admin-subject-rights__label">{t('users.rights.export')}</p>
        <p className="admin-muted">{t('users.rights.exportHint')}</p>
        <div className="admin-subject-rights__dates">
          <Input
            type="date"
            label={t('users.rights.from')}
            value={exportWindow.from}
            onChange={(event) => onExportWindowChange({ ...exportWindow, from: event.target.value })}
          />
          <Input
            type="date"
            label={t('users.rights.to')}
            value={exportWindow.to}
            onChange={(event) => onExportWindowChange({ ...exportWindow, to: event.target.value })}
          />
          <Button leadingIcon={<Download size={16} />} loading={props.exporting} onClick={props.onExport}>
            {t('users.rights.download')}
          </Button>
        </div>
      </div>
      <div className="admin-subject-rights__erase">
        <Button variant="danger" disabled={record.legal_hold} onClick={props.onErase}>
          {t('users.rights.erase')}
        </Button>
        {record.legal_hold && (
          <p className="admin-subject-rights__warning">{t('users.rights.heldWarning')}</p>
        )}
      </div>
    </section>
  );
}
