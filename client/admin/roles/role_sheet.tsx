// The role editor: name, the administrator switch and the four grant lists, with a note when a member role
// grants no tool and, for a stored role, the knowledge bases it grants now.
import { Info } from 'lucide-react';
import { Input } from '../../core/kit';
import { Switch } from '../../core/kit/field/switch';
import type { AdminSkill, KnowledgeBaseEntry, RoleRecord } from '../api/accounts';
import { EditorSheet } from '../kit/editor_sheet';
import { GrantList } from '../kit/grant_list';
import { grantedBaseNames, lacksTools, type RoleForm } from './role_form';
import { NO_TOOLS_NOTE, ROLE_TEXTS, TOOL_HINTS } from './role_texts';

const TOOL_OPTIONS = TOOL_HINTS.map((tool) => ({ value: tool.name, label: tool.name, hint: tool.hint }));

export interface RoleSheetProps {
  open: boolean;
  record: RoleRecord | undefined;
  form: RoleForm;
  onFormChange: (form: RoleForm) => void;
  models: readonly string[];
  bases: readonly KnowledgeBaseEntry[];
  skills: readonly AdminSkill[];
  saving: boolean;
  onSave: () => void;
  onDelete: () => void;
  onClose: () => void;
}

export function RoleSheet({ record, form, onFormChange, ...props }: RoleSheetProps) {
  const set = <Key extends keyof RoleForm>(key: Key, value: RoleForm[Key]) =>
    onFormChange({ ...form, [key]: value });
  return (
    <EditorSheet
      open={props.open}
      onClose={props.onClose}
      title={record ? record.name : ROLE_TEXTS.newRole}
      description={ROLE_TEXTS.sheetDescription}
      onDelete={record ? props.onDelete : undefined}
      onSave={props.onSave}
      saving={props.saving}
    >
      <div className="admin-form">
        <Input
          label={ROLE_TEXTS.name}
          placeholder={ROLE_TEXTS.namePlaceholder}
          value={form.name}
          onChange={(event) => set('name', event.target.value)}
        />
        <Switch
          label={ROLE_TEXTS.administrator}
          description={ROLE_TEXTS.administratorHint}
          checked={form.is_admin}
          onCheckedChange={(on) => set('is_admin', on)}
        />
        <GrantList
          title={ROLE_TEXTS.models}
          options={props.models.map((id) => ({ value: id, label: id }))}
          chosen={form.model_ids}
          onChange={(chosen) => set('model_ids', chosen)}
          emptyText={ROLE_TEXTS.modelsEmpty}
        />
        <GrantList
          title={ROLE_TEXTS.knowledgeBases}
          options={props.bases.map((base) => ({
            value: base.id,
            label: base.name,
            hint: ROLE_TEXTS.docs(base.document_count),
          }))}
          chosen={form.kb_ids}
          onChange={(chosen) => set('kb_ids', chosen)}
          emptyText={ROLE_TEXTS.knowledgeEmpty}
        />
        <GrantList
          title={ROLE_TEXTS.tools}
          options={TOOL_OPTIONS}
          chosen={form.tool_names}
          onChange={(chosen) => set('tool_names', chosen)}
        />
        {lacksTools(form) && (
          <p className="admin-role-note">
            <Info size={15} aria-hidden="true" />
            <span>{NO_TOOLS_NOTE}</span>
          </p>
        )}
        <GrantList
          title={ROLE_TEXTS.skills}
          options={props.skills.map((skill) => ({
            value: skill.id,
            label: skill.name,
            hint: skill.description,
          }))}
          chosen={form.skill_ids}
          onChange={(chosen) => set('skill_ids', chosen)}
          emptyText={ROLE_TEXTS.skillsEmpty}
        />
        {record && record.kb_ids.length > 0 && (
          <p className="admin-muted">{ROLE_TEXTS.currentlyGranted(grantedBaseNames(record, props.bases))}</p>
        )}
      </div>
    </EditorSheet>
  );
}
