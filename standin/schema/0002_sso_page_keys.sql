-- The approval page of a single-sign-on session is reached through its own random key, never the
-- session id that the client polls with. Kept hashed like the session id.
ALTER TABLE sso_sessions ADD COLUMN page_hash TEXT;
CREATE UNIQUE INDEX sso_sessions_by_page ON sso_sessions (page_hash);
