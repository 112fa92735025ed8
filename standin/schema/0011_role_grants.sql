-- What each role grants: kind is one of model, kb, tool and skill, value the granted id or tool name.
-- The order of rowid is the order the administrator granted them in.
CREATE TABLE role_grants (
    role_id TEXT NOT NULL REFERENCES roles (id) ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('model', 'kb', 'tool', 'skill')),
    value TEXT NOT NULL,
    UNIQUE (role_id, kind, value)
);

-- Members of an existing installation keep what they could reach before grants existed: the demo model,
-- every tool and every skill. Models of endpoints and knowledge bases are granted by an administrator.
INSERT INTO role_grants (role_id, kind, value) VALUES
    ('member', 'model', 'veyrak-demo'),
    ('member', 'tool', 'kb_search'),
    ('member', 'tool', 'document_read'),
    ('member', 'tool', 'attachment_read'),
    ('member', 'tool', 'web_search'),
    ('member', 'tool', 'file_create'),
    ('member', 'tool', 'python_run'),
    ('member', 'tool', 'artifact_create');
INSERT INTO role_grants (role_id, kind, value) SELECT 'member', 'skill', id FROM skills ORDER BY position;
