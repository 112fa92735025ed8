-- Skills: presets of instructions, tools and knowledge. The built-in ones ship with the workspace and carry
-- a key under which the client finds their translations.
CREATE TABLE skills (
    id TEXT PRIMARY KEY,
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    slug TEXT,
    description TEXT NOT NULL DEFAULT '',
    about TEXT NOT NULL DEFAULT '',
    icon TEXT,
    tool_names TEXT NOT NULL DEFAULT '[]',
    source TEXT NOT NULL DEFAULT 'custom',
    builtin_key TEXT,
    is_default INTEGER NOT NULL DEFAULT 0,
    instructions TEXT NOT NULL DEFAULT ''
);

INSERT INTO skills (id, position, name, slug, description, about, icon, tool_names, source, builtin_key,
                    is_default, instructions)
VALUES
    ('skill-general-assistant', 1, 'General assistant', 'general-assistant',
     'Answers questions, drafts and edits text, and helps you think things through.',
     'An assistant for everyday work: it answers questions, drafts and edits text, summarises material and helps break a task into steps.

- Draws on attachments and connected knowledge when there are any
- Says plainly when it does not know something',
     'Sparkles', '["kb_search","web_search","file_create"]', 'builtin', 'general-assistant', 1,
     'Be helpful, precise and brief.'),
    ('skill-document-analyst', 2, 'Document analyst', 'document-analyst',
     'Reads your documents and answers from them, citing the sources.',
     'Works through uploaded documents and knowledge bases: finds the relevant passages, compares versions and answers **only** from the sources, with page numbers.',
     'FileText', '["kb_search","document_read","attachment_read"]', 'builtin', 'document-analyst', 0,
     'Answer only from the retrieved sources and cite them.'),
    ('skill-policy-advisor', 3, 'Policy advisor', 'policy-advisor',
     'Explains the organisation''s internal policies and procedures.',
     'Answers questions about internal policies, orders and procedures, quotes the relevant clauses and suggests whom to ask when a rule is ambiguous.',
     'ShieldCheck', '["kb_search"]', 'builtin', 'policy-advisor', 0,
     'Quote the policy clause you rely on.'),
    ('skill-contract-reviewer', 4, 'Contract reviewer', 'contract-reviewer',
     'Finds risks, obligations and deadlines in contracts.',
     'Reads the whole contract and points out:

- the parties, subject and terms
- obligations and penalties
- clauses worth discussing with a lawyer',
     'Gavel', '["attachment_read","document_read"]', 'builtin', 'contract-reviewer', 0,
     'List risks with the clause numbers.'),
    ('skill-data-analyst', 5, 'Data analyst', 'data-analyst',
     'Explores tables, runs the numbers and explains what the data shows.',
     'Works with tables and exports: cleans the data, computes summary figures, looks for patterns and explains the findings in plain words.',
     'Calculator', '["python_run","file_create"]', 'builtin', 'data-analyst', 0,
     'Show the figures you computed.'),
    ('skill-translator', 6, 'Translator', 'translator',
     'Translates text while keeping meaning, terminology and layout.',
     'Translates between languages, keeping the terminology, formatting and tone of the original. It can keep a glossary of terms for the conversation.',
     'Languages', '[]', 'builtin', 'translator', 0,
     'Translate faithfully; keep the formatting.'),
    ('skill-artifact-builder', 7, 'Artifact builder', 'artifact-builder',
     'Builds pages, diagrams and documents as artifacts.',
     'Creates HTML pages, SVG diagrams and Markdown documents as artifacts that can be opened, downloaded and shared.',
     'Braces', '["artifact_create"]', 'builtin', 'artifact-builder', 0,
     'Deliver the result as an artifact.'),
    ('skill-release-notes', 8, 'Release notes', 'release-notes',
     'Turns a list of changes into release notes for users.',
     '', 'pen-line', '["document_read","jira_lookup"]', 'custom', NULL, 0,
     'Group changes by theme; write for users, not developers.');
