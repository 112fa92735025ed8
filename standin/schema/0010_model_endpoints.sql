-- Model endpoints the chat is routed to. The API key is stored sealed (never in the clear), the
-- overrides and the models found by the last probe as JSON text.
CREATE TABLE model_endpoints (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    base_url TEXT NOT NULL,
    enabled INTEGER NOT NULL DEFAULT 1,
    weight REAL NOT NULL DEFAULT 1 CHECK (weight >= 1),
    sealed_api_key TEXT,
    healthy INTEGER,
    last_checked_ms INTEGER,
    last_error TEXT,
    request_overrides TEXT,
    models TEXT NOT NULL DEFAULT '[]',
    created_ms INTEGER NOT NULL
);
CREATE INDEX model_endpoints_in_order ON model_endpoints (created_ms, id);
