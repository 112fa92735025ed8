-- Each user's own slash commands. A command name is unique per user; lists keep the order of creation.
CREATE TABLE shortcuts (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    command TEXT NOT NULL,
    text TEXT NOT NULL,
    mode TEXT NOT NULL CHECK (mode IN ('insert', 'send')),
    created_ms INTEGER NOT NULL,
    UNIQUE (user_id, command)
);
