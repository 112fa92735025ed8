// What other features may use of the chat's conversations (the project page): their records, requests, keys and
// queries, the session store that sends a turn, and the row operations the sidebar offers (rename and delete).
export { AUTO_SKILL, chatApi } from './chat_api';
export { chatKeys } from './query_keys';
export { chatQueries } from './query_options';
export type { ConversationSummary, ModelRecord } from './records';
export { chatStore } from '../session/chat_store_instance';
export { ConversationMenu } from '../sidebar/conversation_menu';
export { default as DeleteConversationDialog } from '../sidebar/delete_conversation_dialog';
export { RenameField } from '../sidebar/rename_field';
export { renamedTitle } from '../sidebar/rename_title';
export { useConversationActions } from '../sidebar/use_conversation_actions';
