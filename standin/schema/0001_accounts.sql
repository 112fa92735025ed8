-- Accounts and sign-in: roles, departments, users, bearer tokens (hashed), single-sign-on sessions, settings.
CREATE TABLE roles (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    is_admin INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE departments (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    instructions TEXT NOT NULL DEFAULT ''
);

CREATE TABLE users (
    id TEXT PRIMARY KEY,
    username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    display_name TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    role_id TEXT NOT NULL REFERENCES roles (id),
    department_id TEXT REFERENCES departments (id) ON DELETE SET NULL,
    is_active INTEGER NOT NULL DEFAULT 1,
    must_change_password INTEGER NOT NULL DEFAULT 0,
    legal_hold INTEGER NOT NULL DEFAULT 0,
    failed_logins INTEGER NOT NULL DEFAULT 0,
    locked_until_ms INTEGER,
    last_login_ms INTEGER,
    created_ms INTEGER NOT NULL
);

-- Only a hash of each bearer token is kept, so a copy of the database signs nobody in.
CREATE TABLE tokens (
    token_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    created_ms INTEGER NOT NULL,
    expires_ms INTEGER NOT NULL
);
CREATE INDEX tokens_by_user ON tokens (user_id);

-- Session ids are bearer secrets until answered, so they are kept hashed as well.
CREATE TABLE sso_sessions (
    session_hash TEXT PRIMARY KEY,
    provider_id TEXT NOT NULL,
    status TEXT NOT NULL CHECK (status IN ('pending', 'approved', 'denied')),
    user_id TEXT REFERENCES users (id) ON DELETE CASCADE,
    expires_ms INTEGER NOT NULL
);

-- One row per settings key that differs from the program's default; values are JSON text.
CREATE TABLE settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

INSERT INTO roles (id, name, is_admin) VALUES ('admin', 'Administrator', 1), ('member', 'Member', 0);
