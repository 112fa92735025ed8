-- Each user's personal customization: interface preferences and a short profile, each group kept as
-- one JSON object holding only the fields the user has set (the server lays them over the defaults).
CREATE TABLE customizations (
    user_id TEXT PRIMARY KEY REFERENCES users (id) ON DELETE CASCADE,
    preferences TEXT NOT NULL DEFAULT '{}',
    profile TEXT NOT NULL DEFAULT '{}'
);
