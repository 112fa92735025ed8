-- Projects: a person's or a department's files and chats around one context. The files live in a
-- collection of the knowledge store that the project owns, with the project's id, so folders,
-- uploads, ingestion and search are the knowledge store's own; owner_kind keeps such collections
-- out of every knowledge-base list and search.
ALTER TABLE knowledge_bases ADD COLUMN owner_kind TEXT NOT NULL DEFAULT 'library'
    CHECK (owner_kind IN ('library', 'project'));

-- Shared exactly when department_id is set; a removed department leaves the project personal.
CREATE TABLE projects (
    id TEXT PRIMARY KEY REFERENCES knowledge_bases (id) ON DELETE CASCADE,
    owner_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    instructions TEXT NOT NULL DEFAULT '',
    department_id TEXT REFERENCES departments (id) ON DELETE SET NULL,
    created_ms INTEGER NOT NULL,
    updated_ms INTEGER NOT NULL
);
CREATE INDEX projects_by_owner ON projects (owner_id);
CREATE INDEX projects_by_department ON projects (department_id);
CREATE INDEX conversations_by_project ON conversations (project_id);

-- However a project goes (deleted, or with its owner's account), its collection and passages go
-- with it and its conversations stay, unfiled. The passage index has no foreign keys to cascade.
CREATE TRIGGER projects_take_their_files AFTER DELETE ON projects
BEGIN
    DELETE FROM kb_chunks WHERE kb_id = old.id;
    DELETE FROM knowledge_bases WHERE id = old.id;
    UPDATE conversations SET project_id = NULL WHERE project_id = old.id;
END;
