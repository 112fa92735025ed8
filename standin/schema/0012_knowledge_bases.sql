-- Knowledge bases: document collections in nested folders, whose documents the ingestion worker
-- turns into passages for retrieval. A member reads a base only when listed among its readers;
-- administrators read every base. Folder names are unique among their siblings regardless of case,
-- so a relative upload path names exactly one folder.
CREATE TABLE knowledge_bases (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    created_ms INTEGER NOT NULL
);
CREATE TABLE knowledge_base_readers (
    kb_id TEXT NOT NULL REFERENCES knowledge_bases (id) ON DELETE CASCADE,
    user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    PRIMARY KEY (kb_id, user_id)
);
CREATE TABLE kb_folders (
    id TEXT PRIMARY KEY,
    kb_id TEXT NOT NULL REFERENCES knowledge_bases (id) ON DELETE CASCADE,
    parent_id TEXT REFERENCES kb_folders (id),
    name TEXT NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE INDEX kb_folders_by_parent ON kb_folders (kb_id, parent_id);
-- The bytes live in the data folder under stored_name, a name the server made up (empty for a file
-- that was refused and so never stored). seq keeps upload order for equal names.
CREATE TABLE kb_documents (
    id TEXT PRIMARY KEY,
    kb_id TEXT NOT NULL REFERENCES knowledge_bases (id) ON DELETE CASCADE,
    folder_id TEXT REFERENCES kb_folders (id),
    filename TEXT NOT NULL,
    mime TEXT NOT NULL,
    size_bytes INTEGER NOT NULL,
    stored_name TEXT NOT NULL,
    status TEXT NOT NULL,
    error TEXT,
    skip_reason TEXT,
    seq INTEGER NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE INDEX kb_documents_by_folder ON kb_documents (kb_id, folder_id, seq);
CREATE INDEX kb_documents_by_status ON kb_documents (status, seq);
-- Passages for retrieval. Case and accents are folded for every script the tokenizer knows, so a
-- query finds Russian and Armenian text whatever its case.
CREATE VIRTUAL TABLE kb_chunks USING fts5 (
    text,
    kb_id UNINDEXED,
    document_id UNINDEXED,
    page UNINDEXED,
    tokenize = 'unicode61 remove_diacritics 2'
);
