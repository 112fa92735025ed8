// Roles: a table of the permission bundles with their grant counts and tools, an editor sheet with the grant
// lists, and deletion after a confirmation. The page's texts stay in English.
import { useQuery } from '@tanstack/react-query';
import { Plus, ShieldCheck, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { Badge, Button, IconButton, Tooltip } from '../../core/kit';
import { Table, type TableColumn } from '../../core/kit/table/table';
import { toast } from '../../core/toast/toast';
import { adminSkillsQuery, knowledgeBasesQuery, rolesQuery, type RoleRecord } from '../api/accounts';
import { endpointsQuery } from '../api/admin_queries';
import { discoveredModels } from '../endpoints/discovered_models';
import { AdminPage, PageEmpty, PageSpinner } from '../kit/admin_page';
import { ConfirmDialog } from '../kit/confirm_dialog';
import { DASH, formatCount } from '../kit/display';
import { RowActions } from '../kit/row_actions';
import { useRefilledForm } from '../kit/use_refilled_form';
import { useRoleActions } from './role_actions';
import { lacksTools, NEW_ROLE_FORM, roleFormFrom, roleWriteBody } from './role_form';
import { RoleSheet } from './role_sheet';
import { NO_TOOLS_NOTE, ROLE_TEXTS } from './role_texts';
import './roles_page.css';

const NEW = 'new';

function ToolsCell({ role }: { role: RoleRecord }) {
  if (role.tool_names.length) {
    return (
      <span className="admin-badge-row admin-roles__tools">
        {role.tool_names.map((tool) => (
          <Badge key={tool}>{tool}</Badge>
        ))}
      </span>
    );
  }
  if (!lacksTools(role)) return <>{DASH}</>;
  return (
    <span>
      {DASH}{' '}
      <Tooltip content={NO_TOOLS_NOTE}>
        <span className="admin-muted" tabIndex={0}>
          {ROLE_TEXTS.noTools}
        </span>
      </Tooltip>
    </span>
  );
}

export function RolesPage() {
  const roles = useQuery(rolesQuery());
  const endpoints = useQuery(endpointsQuery());
  const bases = useQuery(knowledgeBasesQuery());
  const skills = useQuery(adminSkillsQuery());
  const [shown, setShown] = useState<string | null>(null);
  const [pendingDelete, setPendingDelete] = useState<RoleRecord | null>(null);
  const record =
    shown !== null && shown !== NEW ? roles.data?.find((entry) => entry.id === shown) : undefined;
  const [form, setForm] = useRefilledForm(shown, () => (record ? roleFormFrom(record) : NEW_ROLE_FORM));
  const { save, remove } = useRoleActions({
    onSaved: () => setShown(null),
    onDeleted: () => {
      setPendingDelete(null);
      setShown(null);
    },
  });

  const submit = () => {
    const body = roleWriteBody(form);
    if (!body) {
      toast.error(ROLE_TEXTS.needsName);
      return;
    }
    save.mutate({ id: record ? record.id : null, body });
  };

  const columns: TableColumn<RoleRecord>[] = [
    { key: 'name', heading: ROLE_TEXTS.columns.role, cell: (row) => <strong>{row.name}</strong> },
    {
      key: 'admin',
      heading: ROLE_TEXTS.columns.admin,
      cell: (row) => (row.is_admin ? <Badge tone="accent">{ROLE_TEXTS.adminBadge}</Badge> : DASH),
    },
    {
      key: 'models',
      heading: ROLE_TEXTS.columns.models,
      align: 'right',
      cell: (row) => formatCount(row.model_ids.length),
    },
    {
      key: 'knowledge',
      heading: ROLE_TEXTS.columns.knowledge,
      align: 'right',
      cell: (row) => formatCount(row.kb_ids.length),
    },
    {
      key: 'skills',
      heading: ROLE_TEXTS.columns.skills,
      align: 'right',
      cell: (row) => formatCount(row.skill_ids.length),
    },
    { key: 'tools', heading: ROLE_TEXTS.columns.tools, cell: (row) => <ToolsCell role={row} /> },
    {
      key: 'actions',
      heading: <span className="admin-visually-hidden">{ROLE_TEXTS.actions}</span>,
      align: 'right',
      cell: (row) => (
        <RowActions>
          <IconButton
            size="sm"
            variant="danger"
            label={ROLE_TEXTS.deleteRow(row.name)}
            icon={<Trash2 size={15} />}
            onClick={() => setPendingDelete(row)}
          />
        </RowActions>
      ),
    },
  ];

  return (
    <AdminPage
      title={ROLE_TEXTS.title}
      description={ROLE_TEXTS.description}
      actions={
        <Button variant="primary" leadingIcon={<Plus size={16} />} onClick={() => setShown(NEW)}>
          {ROLE_TEXTS.newRole}
        </Button>
      }
    >
      {roles.isPending ? (
        <PageSpinner />
      ) : roles.data?.length ? (
        <Table
          label={ROLE_TEXTS.title}
          columns={columns}
          rows={roles.data}
          rowKey={(row) => row.id}
          selectedKey={record?.id ?? null}
          onRowClick={(row) => setShown(row.id)}
        />
      ) : (
        <PageEmpty
          icon={<ShieldCheck strokeWidth={1.5} />}
          title={ROLE_TEXTS.emptyTitle}
          description={ROLE_TEXTS.emptyDescription}
        />
      )}
      <RoleSheet
        open={shown === NEW || record !== undefined}
        record={record}
        form={form}
        onFormChange={setForm}
        models={discoveredModels(endpoints.data ?? [])}
        bases={bases.data ?? []}
        skills={skills.data ?? []}
        saving={save.isPending}
        onSave={submit}
        onDelete={() => record && setPendingDelete(record)}
        onClose={() => setShown(null)}
      />
      <ConfirmDialog
        open={pendingDelete !== null}
        title={ROLE_TEXTS.deleteTitle(pendingDelete?.name)}
        description={ROLE_TEXTS.deleteDescription}
        onConfirm={() => remove.mutateAsync(pendingDelete!.id)}
        onClose={() => setPendingDelete(null)}
      />
    </AdminPage>
  );
}
