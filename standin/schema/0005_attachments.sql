-- Files users attach to chat messages. The bytes live in the data folder under stored_name, a name
-- the server made up; filename is only what the user called the file. A file belongs to the message
-- that carried it once a turn has used it.
CREATE TABLE attachments (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    filename TEXT NOT NULL,
    mime TEXT NOT NULL,
    size_bytes INTEGER NOT NULL,
    stored_name TEXT NOT NULL UNIQUE,
    conversation_id TEXT REFERENCES conversations (id) ON DELETE SET NULL,
    message_id TEXT REFERENCES messages (id) ON DELETE SET NULL,
    created_ms INTEGER NOT NULL
);
CREATE INDEX attachments_by_user ON attachments (user_id, created_ms);
CREATE INDEX attachments_by_conversation ON attachments (conversation_id);
