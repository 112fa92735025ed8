// The Roles page's texts, which stay in English in every language of the interface.
export const TOOL_HINTS: readonly { name: string; hint: string }[] = [
  { name: 'kb_search', hint: 'Retrieval over the knowledge bases granted below' },
  { name: 'document_read', hint: 'Reads a full document page from a knowledge base' },
  { name: 'attachment_read', hint: 'Reads files the user attaches to a message' },
  { name: 'web_search', hint: 'web_search also requires the global setting' },
  { name: 'file_create', hint: 'Writes a text file the user can download from the answer' },
  { name: 'python_run', hint: 'python_run also requires the global setting' },
  {
    name: 'artifact_create',
    hint: 'Creates a self-contained page the user opens in the app and can share by link',
  },
];

export const NO_TOOLS_NOTE =
  'Without tools the assistant answers from the model alone: it cannot search knowledge bases or read documents.';

export const ROLE_TEXTS = {
  title: 'Roles',
  description: 'Permission bundles: models, knowledge, tools and skills a user may reach.',
  newRole: 'New role',
  emptyTitle: 'No roles',
  emptyDescription: 'Every user needs a role; create one before adding accounts.',
  columns: {
    role: 'Role',
    admin: 'Admin',
    models: 'Models',
    knowledge: 'Knowledge',
    skills: 'Skills',
    tools: 'Tools',
  },
  adminBadge: 'admin',
  noTools: 'no tools',
  deleteRow: (name: string) => `Delete ${name}`,
  sheetDescription: 'Everything a member of this role may use.',
  name: 'Name',
  namePlaceholder: 'Credit analyst',
  administrator: 'Administrator',
  administratorHint: 'Full access to this admin surface, including the audit log.',
  models: 'Models',
  modelsEmpty: 'No models discovered — probe an endpoint first.',
  knowledgeBases: 'Knowledge bases',
  knowledgeEmpty: 'No knowledge bases yet.',
  docs: (count: number) => `${count} docs`,
  tools: 'Tools',
  skills: 'Skills',
  skillsEmpty: 'No skills configured yet.',
  currentlyGranted: (names: string) => `Currently granted: ${names}.`,
  needsName: 'A role needs a name',
  deleteTitle: (name: string | undefined) => `Delete ${name || 'role'}?`,
  deleteDescription: 'Users still holding this role must be moved to another one first.',
  created: 'Role created',
  updated: 'Role updated',
  deleted: 'Role deleted',
  saveFailed: 'Could not save the role',
  deleteFailed: 'Could not delete the role',
  actions: 'Actions',
};
