-- The audit trail: an append-only chain in which every entry carries the hash of the one before it.
-- seq fixes the chain's order (ids are random); entries outlive their accounts, so user_id is no
-- foreign key. An entry whose account was erased has no user_id and keeps, in user_digest and
-- personal_digest, the salted digests its hash was computed over; a live entry keeps both null and
-- has them recomputed from its user's salt.
CREATE TABLE audit_entries (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    ts_ms INTEGER NOT NULL,
    user_id TEXT,
    kind TEXT NOT NULL,
    summary TEXT NOT NULL,
    details TEXT NOT NULL DEFAULT 'null',
    user_digest TEXT,
    personal_digest TEXT,
    prev_hash TEXT NOT NULL,
    hash TEXT NOT NULL
);
CREATE INDEX audit_entries_by_time ON audit_entries (ts_ms);
CREATE INDEX audit_entries_by_user ON audit_entries (user_id);
CREATE INDEX audit_entries_by_kind ON audit_entries (kind);

-- One secret salt per account that has entries. Deleting it is what makes the account's entries
-- anonymous: without it, nobody can tell which digest belongs to whom.
CREATE TABLE audit_salts (
    user_id TEXT PRIMARY KEY,
    salt TEXT NOT NULL
);
