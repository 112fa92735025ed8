-- Conversations and their messages. Lists order by updated_ms; messages by their position in the thread.
CREATE TABLE conversations (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    title TEXT NOT NULL DEFAULT '',
    project_id TEXT,
    skill_id TEXT,
    model TEXT,
    summary TEXT,
    created_ms INTEGER NOT NULL,
    updated_ms INTEGER NOT NULL
);
CREATE INDEX conversations_by_user ON conversations (user_id, updated_ms);

-- attachments, tool_calls and sources are JSON arrays; usage is a JSON object or NULL.
CREATE TABLE messages (
    id TEXT PRIMARY KEY,
    conversation_id TEXT NOT NULL REFERENCES conversations (id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    role TEXT NOT NULL CHECK (role IN ('user', 'assistant', 'tool')),
    content TEXT NOT NULL DEFAULT '',
    attachments TEXT NOT NULL DEFAULT '[]',
    tool_calls TEXT NOT NULL DEFAULT '[]',
    sources TEXT NOT NULL DEFAULT '[]',
    usage TEXT,
    model TEXT,
    skill_id TEXT,
    skill_name TEXT,
    reasoning TEXT,
    reasoning_ms INTEGER,
    folded INTEGER NOT NULL DEFAULT 0,
    created_ms INTEGER NOT NULL,
    UNIQUE (conversation_id, position)
);
