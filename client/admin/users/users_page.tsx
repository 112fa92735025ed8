// Users: the searched, sorted and paged account list with its row actions, the editor sheet with the duties
// owed to one person, and the dialogs for a new password, deletion and erasure.
import { useQuery } from '@tanstack/react-query';
import {
  ChevronDown,
  ChevronUp,
  KeyRound,
  Plus,
  Search,
  Trash2,
  UserCheck,
  UserX,
  Users,
} from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { copyText } from '../../core/copy_text';
import { Badge, Button, IconButton, Input, Spinner } from '../../core/kit';
import { Table, type TableColumn } from '../../core/kit/table/table';
import { toast } from '../../core/toast/toast';
import {
  departmentsQuery,
  rolesQuery,
  userPageQuery,
  type UserRecord,
  type UserSortKey,
} from '../api/accounts';
import { AdminPage, PageEmpty, PageSpinner } from '../kit/admin_page';
import { ConfirmDialog } from '../kit/confirm_dialog';
import { DASH, formatRelativeAge } from '../kit/display';
import { RowActions } from '../kit/row_actions';
import { useRefilledForm } from '../kit/use_refilled_form';
import { useSettledText } from './use_settled_text';
import { useUserActions } from './user_actions';
import { EraseDialog, ResetPasswordDialog } from './user_dialogs';
import { NEW_USER_FORM, userFormFrom, withDefaultRole } from './user_form';
import {
  clampedOffset,
  INITIAL_LIST,
  listQuery,
  pageRange,
  SEARCH_DELAY_MS,
  searchedFor,
  shortId,
  sortedBy,
} from './user_list';
import { UserSheet, type ExportWindow } from './user_sheet';
import './users_page.css';

const NEW = 'new';
const NO_WINDOW: ExportWindow = { from: '', to: '' };

function SortHeader({
  column,
  label,
  sort,
  order,
  onSort,
}: {
  column: UserSortKey;
  label: string;
  sort: UserSortKey;
  order: 'asc' | 'desc';
  onSort: (column: UserSortKey) => void;
}) {
  const active = sort === column;
  const Chevron = order === 'asc' ? ChevronUp : ChevronDown;
  return (
    <button type="button" className="admin-users__sort" onClick={() => onSort(column)}>
      {label}
      {active && <Chevron size={13} aria-hidden="true" />}
    </button>
  );
}

export function UsersPage() {
  const { t } = useTranslation('admin');
  const [typed, setTyped] = useState('');
  const settled = useSettledText(typed, SEARCH_DELAY_MS);
  const [list, setList] = useState(INITIAL_LIST);
  const current = searchedFor(list, settled);
  if (current !== list) setList(current);
  const page = useQuery(userPageQuery(listQuery(current)));
  const roles = useQuery(rolesQuery());
  const departments = useQuery(departmentsQuery());

  const [shown, setShown] = useState<string | null>(null);
  const [pendingReset, setPendingReset] = useState<UserRecord | null>(null);
  const [pendingDelete, setPendingDelete] = useState<UserRecord | null>(null);
  const [erasing, setErasing] = useState(false);
  const [exportWindow, setExportWindow] = useState({ shown, window: NO_WINDOW });
  const rows = page.data?.items ?? [];
  const record = shown !== null && shown !== NEW ? rows.find((row) => row.id === shown) : undefined;
  // Filled when the sheet opens or shows another account; the role list arriving only fills an empty role.
  const [filled, setForm] = useRefilledForm(shown, () => (record ? userFormFrom(record) : NEW_USER_FORM));
  const form = record ? filled : withDefaultRole(filled, roles.data);
  // Another account closes the erase dialog and forgets the export dates.
  if (exportWindow.shown !== shown) {
    setExportWindow({ shown, window: NO_WINDOW });
    if (erasing) setErasing(false);
  }

  const total = page.data?.total ?? 0;
  // Deleting the last row of the last page leaves the offset past the end; go back to a page with rows.
  if (page.data && !page.isPlaceholderData && list.offset > 0 && list.offset >= page.data.total) {
    setList({ ...list, offset: clampedOffset(list.offset, page.data.total) });
  }

  const close = () => setShown(null);
  const actions = useUserActions({
    onSaved: close,
    onPasswordReset: () => setPendingReset(null),
    onRemoved: () => {
      setPendingDelete(null);
      setErasing(false);
      close();
    },
  });

  const sortHeader = (column: UserSortKey, label: string): ReactNode => (
    <SortHeader
      column={column}
      label={label}
      sort={list.sort}
      order={list.order}
      onSort={(key) => setList((state) => sortedBy(state, key))}
    />
  );
  const columns: TableColumn<UserRecord>[] = [
    {
      key: 'id',
      heading: t('users.columns.id'),
      mono: true,
      cell: (row) => (
        <button
          type="button"
          className="admin-users__id"
          title={row.id}
          onClick={(event) => {
            event.stopPropagation();
            void copyText(row.id).then((copied) => copied && toast.success(t('users.idCopied')));
          }}
          onKeyDown={(event) => event.stopPropagation()}
        >
          {shortId(row.id)}
        </button>
      ),
    },
    {
      key: 'username',
      heading: sortHeader('username', t('users.columns.username')),
      cell: (row) => <strong>{row.username}</strong>,
    },
    {
      key: 'display_name',
      heading: sortHeader('display_name', t('users.columns.displayName')),
      cell: (row) => row.display_name,
    },
    {
      key: 'department',
      heading: sortHeader('department', t('users.columns.department')),
      cell: (row) => row.department?.name ?? DASH,
    },
    {
      key: 'role',
      heading: sortHeader('role', t('users.columns.role')),
      cell: (row) => <Badge tone={row.role.is_admin ? 'accent' : 'neutral'}>{row.role.name}</Badge>,
    },
    {
      key: 'active',
      heading: t('users.columns.active'),
      cell: (row) => (
        <span className="admin-badge-row">
          {row.is_active ? (
            <Badge tone="success" dot>
              {t('users.activeBadge')}
            </Badge>
          ) : (
            <Badge tone="danger" dot>
              {t('users.inactiveBadge')}
            </Badge>
          )}
          {row.legal_hold && <Badge tone="warning">{t('users.onHold')}</Badge>}
        </span>
      ),
    },
    {
      key: 'last_login_at',
      heading: sortHeader('last_login_at', t('users.columns.lastLogin')),
      cell: (row) => (row.last_login_at ? formatRelativeAge(row.last_login_at) : t('users.never')),
    },
    {
      key: 'actions',
      heading: <span className="admin-visually-hidden">{t('users.columns.actions')}</span>,
      align: 'right',
      cell: (row) => (
        <RowActions>
          <IconButton
            size="sm"
            label={t('users.resetRow', { username: row.username })}
            icon={<KeyRound size={15} />}
            onClick={() => setPendingReset(row)}
          />
          <IconButton
            size="sm"
            label={t(row.is_active ? 'users.deactivate' : 'users.activate')}
            icon={row.is_active ? <UserX size={15} /> : <UserCheck size={15} />}
            onClick={() => actions.toggleActive.mutate(row)}
          />
          <IconButton
            size="sm"
            variant="danger"
            label={t('users.deleteRow', { username: row.username })}
            icon={<Trash2 size={15} />}
            onClick={() => setPendingDelete(row)}
          />
        </RowActions>
      ),
    },
  ];

  const range = pageRange(list.offset, total);
  return (
    <AdminPage
      title={t('users.title')}
      description={t('users.description')}
      actions={
        <Button variant="primary" leadingIcon={<Plus size={16} />} onClick={() => setShown(NEW)}>
          {t('users.new')}
        </Button>
      }
    >
      <div className="admin-users__search">
        <Input
          type="search"
          aria-label={t('users.search')}
          placeholder={t('users.search')}
          leadingIcon={<Search size={16} />}
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
        />
        {page.isFetching && !page.isPending && <Spinner size="sm" decorative />}
      </div>
      {page.isPending ? (
        <PageSpinner />
      ) : rows.length ? (
        <>
          <Table
            label={t('users.title')}
            columns={columns}
            rows={rows}
            rowKey={(row) => row.id}
            selectedKey={record?.id ?? null}
            onRowClick={(row) => setShown(row.id)}
          />
          <div className="admin-users__pager">
            <span>{t('users.range', { from: range.from, to: range.to, total })}</span>
            <Button
              size="sm"
              disabled={!range.hasPrevious}
              onClick={() => setList((state) => ({ ...state, offset: range.previous }))}
            >
              {t('users.previous')}
            </Button>
            <Button
              size="sm"
              disabled={!range.hasNext}
              onClick={() => setList((state) => ({ ...state, offset: range.next }))}
            >
              {t('users.next')}
            </Button>
          </div>
        </>
      ) : (
        <PageEmpty
          icon={<Users strokeWidth={1.5} />}
          title={current.search ? t('users.noMatchesTitle') : t('users.emptyTitle')}
          description={
            current.search ? t('users.noMatches', { query: current.search }) : t('users.emptyDescription')
          }
        />
      )}
      <UserSheet
        open={shown === NEW || record !== undefined}
        record={record}
        form={form}
        onFormChange={setForm}
        roles={roles.data ?? []}
        departments={departments.data ?? []}
        saving={actions.save.isPending}
        onSave={() => actions.save.mutate({ id: record ? record.id : null, form })}
        onDelete={() => record && setPendingDelete(record)}
        onClose={close}
        holdChanging={actions.legalHold.isPending}
        onHoldChange={(on) => record && actions.legalHold.mutate({ id: record.id, on })}
        exportWindow={exportWindow.window}
        onExportWindowChange={(window) => setExportWindow({ shown, window })}
        exporting={actions.exportData.isPending}
        onExport={() => record && actions.exportData.mutate({ user: record, ...exportWindow.window })}
        onErase={() => setErasing(true)}
      />
      <ResetPasswordDialog
        user={pendingReset}
        busy={actions.resetPassword.isPending}
        onReset={(password) => pendingReset && actions.resetPassword.mutate({ user: pendingReset, password })}
        onClose={() => setPendingReset(null)}
      />
      <EraseDialog
        user={erasing && record ? record : null}
        busy={actions.erase.isPending}
        onErase={() => record && actions.erase.mutate(record.id)}
        onClose={() => setErasing(false)}
      />
      <ConfirmDialog
        open={pendingDelete !== null}
        title={t('users.deleteTitle', { username: pendingDelete?.username ?? '' })}
        description={t('users.deleteDescription')}
        onConfirm={() => actions.remove.mutateAsync(pendingDelete!.id)}
        onClose={() => setPendingDelete(null)}
      />
    </AdminPage>
  );
}
