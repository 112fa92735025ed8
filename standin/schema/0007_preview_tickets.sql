-- Tickets that let a sandboxed frame load one stored document without a bearer token. Only the hash of
-- the ticket is kept; it names the document by source and id and the user it was issued to.
CREATE TABLE preview_tickets (
    ticket_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    source TEXT NOT NULL,
    document_id TEXT NOT NULL,
    expires_ms INTEGER NOT NULL
);
CREATE INDEX preview_tickets_by_expiry ON preview_tickets (expires_ms);
