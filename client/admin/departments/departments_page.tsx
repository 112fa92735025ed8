// Departments: a table with each department's member count and a one-line view of its model instructions, an
// editor sheet, and deletion after a confirmation.
import { useQuery } from '@tanstack/react-query';
import { Building2, Plus, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, IconButton, Input } from '../../core/kit';
import { Textarea } from '../../core/kit/field/textarea';
import { Table, type TableColumn } from '../../core/kit/table/table';
import { departmentsQuery, type DepartmentRecord } from '../api/accounts';
import { AdminPage, PageEmpty, PageSpinner } from '../kit/admin_page';
import { ConfirmDialog } from '../kit/confirm_dialog';
import { formatCount } from '../kit/display';
import { EditorSheet } from '../kit/editor_sheet';
import { RowActions } from '../kit/row_actions';
import { useRefilledForm } from '../kit/use_refilled_form';
import { useDepartmentActions } from './department_actions';
import { departmentFormFrom, instructionsPreview, NEW_DEPARTMENT_FORM } from './department_form';

const NEW = 'new';

export function DepartmentsPage() {
  const { t } = useTranslation('admin');
  const departments = useQuery(departmentsQuery());
  const [shown, setShown] = useState<string | null>(null);
  const [pendingDelete, setPendingDelete] = useState<DepartmentRecord | null>(null);
  const record =
    shown !== null && shown !== NEW ? departments.data?.find((entry) => entry.id === shown) : undefined;
  const [form, setForm] = useRefilledForm(shown, () =>
    record ? departmentFormFrom(record) : NEW_DEPARTMENT_FORM,
  );
  const { save, remove } = useDepartmentActions({
    onSaved: () => setShown(null),
    onDeleted: () => {
      setPendingDelete(null);
      setShown(null);
    },
  });

  const columns: TableColumn<DepartmentRecord>[] = [
    { key: 'name', heading: t('departments.columns.name'), cell: (row) => <strong>{row.name}</strong> },
    {
      key: 'users',
      heading: t('departments.columns.users'),
      align: 'right',
      cell: (row) => formatCount(row.users_count ?? 0),
    },
    {
      key: 'instructions',
      heading: t('departments.columns.instructions'),
      cell: (row) =>
        instructionsPreview(row.instructions) ?? (
          <span className="admin-muted">{t('departments.noInstructions')}</span>
        ),
    },
    {
      key: 'actions',
      heading: <span className="admin-visually-hidden">{t('departments.columns.actions')}</span>,
      align: 'right',
      cell: (row) => (
        <RowActions>
          <IconButton
            size="sm"
            variant="danger"
            label={t('departments.deleteRow', { name: row.name })}
            icon={<Trash2 size={15} />}
            onClick={() => setPendingDelete(row)}
          />
        </RowActions>
      ),
    },
  ];

  return (
    <AdminPage
      title={t('departments.title')}
      description={t('departments.description')}
      actions={
        <Button variant="primary" leadingIcon={<Plus size={16} />} onClick={() => setShown(NEW)}>
          {t('departments.new')}
        </Button>
      }
    >
      {departments.isPending ? (
        <PageSpinner />
      ) : departments.data?.length ? (
        <Table
          label={t('departments.title')}
          columns={columns}
          rows={departments.data}
          rowKey={(row) => row.id}
          selectedKey={record?.id ?? null}
          onRowClick={(row) => setShown(row.id)}
        />
      ) : (
        <PageEmpty
          icon={<Building2 strokeWidth={1.5} />}
          title={t('departments.emptyTitle')}
          description={t('departments.emptyDescription')}
        />
      )}
      <EditorSheet
        open={shown === NEW || record !== undefined}
        onClose={() => setShown(null)}
        title={record ? record.name : t('departments.new')}
        description={t(record ? 'departments.editDescription' : 'departments.newDescription')}
        onDelete={record ? () => setPendingDelete(record) : undefined}
        onSave={() => save.mutate({ id: record ? record.id : null, form })}
        saveDisabled={!form.name.trim()}
        saving={save.isPending}
      >
        <div className="admin-form">
          <Input
            autoFocus
            label={t('departments.name')}
            placeholder={t('departments.namePlaceholder')}
            value={form.name}
            onChange={(event) => setForm({ ...form, name: event.target.value })}
          />
          <Textarea
            className="admin-mono-field"
            label={t('departments.instructions')}
            hint={t('departments.instructionsHint')}
            placeholder={t('departments.instructionsPlaceholder')}
            minRows={6}
            maxRows={20}
            value={form.instructions}
            onChange={(event) => setForm({ ...form, instructions: event.target.value })}
          />
        </div>
      </EditorSheet>
      <ConfirmDialog
        open={pendingDelete !== null}
        title={t('departments.deleteTitle', { name: pendingDelete?.name ?? '' })}
        description={t('departments.deleteDescription')}
        onConfirm={() => remove.mutateAsync(pendingDelete!.id)}
        onClose={() => setPendingDelete(null)}
      />
    </AdminPage>
  );
}
