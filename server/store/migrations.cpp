#include "server/store/migrations.h"

#include "server/store/database.h"

#include <QDateTime>

#include <array>

namespace server {

namespace {

struct Migration final {
    int version;
    const char *sql;
};

// People and organizations, kept after a delete (out of every list) so that their own id brings
// them back with their tags, favourites, links and aliases. An organization's parent and a
// person's organization are ids of the same user's organizations.
constexpr const char *peopleSql = R"sql(
CREATE TABLE organizations (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    name TEXT NOT NULL,
    domain TEXT,
    logo_url TEXT,
    color TEXT,
    icon TEXT,
    notes TEXT,
    parent_organization_id TEXT,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    archived_at INTEGER,
    deleted_at INTEGER,
    version INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX organizations_user_parent ON organizations(user_id, parent_organization_id);
CREATE INDEX organizations_user_created ON organizations(user_id, created_at, id);
CREATE TABLE people (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    name TEXT NOT NULL,
    email TEXT,
    phone TEXT,
    avatar_url TEXT,
    organization_id TEXT,
    role TEXT,
    notes TEXT,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    archived_at INTEGER,
    deleted_at INTEGER,
    version INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX people_user_organization ON people(user_id, organization_id);
CREATE INDEX people_user_created ON people(user_id, created_at, id);
)sql";

// Kept apart so that another step numbered alongside it merges as one line.
constexpr const char *linksAndKnowledgeSql = R"sql(
CREATE TABLE links (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    source_type TEXT NOT NULL,
    source_id TEXT NOT NULL,
    target_type TEXT NOT NULL,
    target_id TEXT NOT NULL,
    link_type TEXT NOT NULL DEFAULT 'related',
    relation_type TEXT,
    source_kind TEXT NOT NULL,
    relationship_state TEXT NOT NULL,
    feedback_verdict TEXT,
    snippet TEXT,
    explanation TEXT,
    weight REAL NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX links_source ON links(user_id, source_type, source_id);
CREATE INDEX links_target ON links(user_id, target_type, target_id);
CREATE TABLE entity_aliases (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    entity_type TEXT NOT NULL,
    entity_id TEXT NOT NULL,
    alias TEXT NOT NULL,
    source TEXT NOT NULL DEFAULT 'manual',
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE UNIQUE INDEX entity_aliases_text ON entity_aliases(user_id, entity_type, entity_id,
    lower(alias));
CREATE TABLE knowledge_entities (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    category TEXT NOT NULL,
    entity_type TEXT NOT NULL,
    subject TEXT NOT NULL,
    content TEXT NOT NULL,
    attributes TEXT NOT NULL DEFAULT '{}',
    confidence REAL NOT NULL DEFAULT 0,
    mention_count INTEGER NOT NULL DEFAULT 1,
    is_pinned INTEGER NOT NULL DEFAULT 0,
    pinned_at INTEGER,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    last_accessed_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE TABLE knowledge_patches (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    entity_id TEXT,
    operation TEXT NOT NULL,
    proposed_content TEXT NOT NULL,
    description TEXT NOT NULL,
    confidence REAL NOT NULL,
    status TEXT NOT NULL DEFAULT 'pending',
    proposal_key TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    reviewed_at INTEGER,
    PRIMARY KEY (user_id, id)
);
-- A proposal is made once: its key stays after review so it is never proposed again.
CREATE UNIQUE INDEX knowledge_patches_once ON knowledge_patches(user_id, proposal_key);
)sql";

// Append only: a step that has shipped is never edited, a change is a new step.
constexpr std::array migrations = {
    Migration{1, R"sql(
CREATE TABLE users (
    id TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE,
    display_name TEXT NOT NULL,
    password_hash TEXT,
    avatar_url TEXT,
    timezone TEXT NOT NULL DEFAULT 'UTC',
    email_verified INTEGER NOT NULL DEFAULT 0,
    ai_include_tasks INTEGER NOT NULL DEFAULT 1,
    ai_include_notes INTEGER NOT NULL DEFAULT 1,
    ai_include_knowledge INTEGER NOT NULL DEFAULT 1,
    ai_include_calendar INTEGER NOT NULL DEFAULT 1,
    ai_include_people INTEGER NOT NULL DEFAULT 0,
    preferences TEXT NOT NULL DEFAULT '{"sidebar_config":{}}',
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    last_login_at INTEGER
);
CREATE TABLE sessions (
    id TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token_hash TEXT NOT NULL UNIQUE,
    user_agent TEXT,
    ip_address TEXT,
    created_at INTEGER NOT NULL,
    last_used_at INTEGER,
    expires_at INTEGER NOT NULL,
    revoked_at INTEGER
);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE password_reset_requests (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL,
    user_id TEXT REFERENCES users(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL
);
CREATE TABLE idempotency_keys (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    key TEXT NOT NULL,
    status INTEGER NOT NULL,
    body TEXT NOT NULL,
    content_type TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, key)
);
CREATE INDEX idempotency_keys_created ON idempotency_keys(created_at);
)sql"},
    Migration{2, R"sql(
CREATE TABLE changes (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    entity_key TEXT NOT NULL,
    entity_id TEXT NOT NULL,
    deleted INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);
CREATE INDEX changes_user_seq ON changes(user_id, seq);
)sql"},
    Migration{3, R"sql(
CREATE TABLE tasks (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    title TEXT NOT NULL,
    description TEXT,
    description_delta TEXT,
    due_date INTEGER,
    has_due_time INTEGER NOT NULL DEFAULT 0,
    duration_minutes INTEGER,
    start_date INTEGER,
    priority TEXT NOT NULL DEFAULT 'none',
    area_id TEXT,
    project_id TEXT,
    section_id TEXT,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    completed_at INTEGER,
    reminder_offsets TEXT NOT NULL DEFAULT '[]',
    is_recurring INTEGER NOT NULL DEFAULT 0,
    recurrence_frequency TEXT,
    recurrence_interval INTEGER,
    recurrence_schedule_type TEXT,
    recurrence_weekdays TEXT,
    recurrence_month_day INTEGER,
    recurrence_month_week INTEGER,
    recurrence_end_date INTEGER,
    recurrence_end_count INTEGER,
    recurrence_completed_count INTEGER NOT NULL DEFAULT 0,
    recurrence_skipped_count INTEGER NOT NULL DEFAULT 0,
    original_due_date INTEGER,
    recurring_parent_id TEXT,
    deadline INTEGER,
    parent_id TEXT,
    goal_id TEXT,
    version INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX tasks_user_parent ON tasks(user_id, parent_id);
CREATE INDEX tasks_user_project ON tasks(user_id, project_id);
CREATE INDEX tasks_user_completed ON tasks(user_id, completed_at);
CREATE INDEX tasks_user_recurring_parent ON tasks(user_id, recurring_parent_id);
)sql"},
    // Client-made ids: the key is (user_id, id), so one account's ids never collide with
    // another's. Areas and projects are detached or deleted by the routes, not by foreign keys,
    // because SET NULL on a composite key would clear user_id as well.
    Migration{4, R"sql(
CREATE TABLE areas (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    name TEXT NOT NULL,
    color TEXT,
    icon TEXT,
    sort_order INTEGER NOT NULL DEFAULT 0,
    default_tab TEXT NOT NULL DEFAULT 'tasks',
    archived_at INTEGER,
    is_system INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE TABLE projects (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    name TEXT NOT NULL,
    color TEXT,
    area_id TEXT,
    parent_project_id TEXT,
    view_mode TEXT NOT NULL DEFAULT 'list',
    sort_order INTEGER NOT NULL DEFAULT 0,
    default_tab TEXT NOT NULL DEFAULT 'tasks',
    archived_at INTEGER,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    version INTEGER NOT NULL DEFAULT 1,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX projects_area ON projects(user_id, area_id);
CREATE INDEX projects_parent ON projects(user_id, parent_project_id);
CREATE TABLE sections (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    project_id TEXT NOT NULL,
    name TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0,
    is_collapsed INTEGER NOT NULL DEFAULT 0,
    archived_at INTEGER,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX sections_project ON sections(user_id, project_id);
)sql"},
    // What a task looked like after each edit a person made, for its history and restore.
    Migration{5, R"sql(
CREATE TABLE task_versions (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    task_id TEXT NOT NULL,
    version INTEGER NOT NULL,
    title TEXT NOT NULL,
    description TEXT,
    description_delta TEXT,
    priority TEXT NOT NULL,
    due_date INTEGER,
    has_due_time INTEGER NOT NULL DEFAULT 0,
    deadline INTEGER,
    change_source TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX task_versions_task ON task_versions(user_id, task_id, version);
)sql"},
    // Google sign-in attempts between "/auth/google/start" and "/auth/google/complete": only
    // hashes of the state, the client's nonce and the code are kept, and each row is used once.
    Migration{6, R"sql(
CREATE TABLE google_sign_in_attempts (
    state_hash TEXT PRIMARY KEY,
    nonce_hash TEXT NOT NULL,
    code_hash TEXT,
    google_email TEXT,
    google_name TEXT,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL
);
CREATE INDEX google_sign_in_attempts_expiry ON google_sign_in_attempts(expires_at);
)sql"},
    // Notes keep their area and project as plain ids, detached by the area and project routes
    // like the tasks. The daily note's day is a date text ("2024-03-10"), one note per day.
    Migration{7, R"sql(
CREATE TABLE notes (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    title TEXT NOT NULL DEFAULT '',
    content TEXT,
    content_delta TEXT,
    area_id TEXT,
    project_id TEXT,
    is_pinned INTEGER NOT NULL DEFAULT 0,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    archived_at INTEGER,
    is_daily_note INTEGER NOT NULL DEFAULT 0,
    daily_note_date TEXT,
    is_scratch_pad INTEGER NOT NULL DEFAULT 0,
    version INTEGER NOT NULL DEFAULT 1,
    google_event_id TEXT,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX notes_user_area ON notes(user_id, area_id);
CREATE INDEX notes_user_project ON notes(user_id, project_id);
CREATE INDEX notes_user_archived ON notes(user_id, archived_at);
)sql"},
    // Links sent by mail (address verification, password reset): only the hash is kept, each
    // works once and until it expires.
    Migration{8, R"sql(
CREATE TABLE mail_tokens (
    token_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    purpose TEXT NOT NULL,
    email TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    used_at INTEGER
);
CREATE INDEX mail_tokens_user ON mail_tokens(user_id);
)sql"},
    // Account deletion codes for accounts without a password: one live code per user, only its
    // hash kept; wrong tries count down and a spent or expired code is refused.
    Migration{9, R"sql(
CREATE TABLE deletion_codes (
    user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    code_hash TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    tries_left INTEGER NOT NULL
);
)sql"},
    // Tags and what carries them. An item's tags keep the order its list was set in: each
    // PUT writes its rows afresh, so the row numbers follow the order of the sets.
    Migration{10, R"sql(
CREATE TABLE tags (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    name TEXT NOT NULL,
    color TEXT,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE TABLE entity_tags (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    entity_type TEXT NOT NULL,
    entity_id TEXT NOT NULL,
    tag_id TEXT NOT NULL,
    UNIQUE (user_id, entity_type, entity_id, tag_id)
);
CREATE INDEX entity_tags_tag ON entity_tags(user_id, tag_id);
)sql"},
    // Favourites: one per item (kind and entity id) and user, in the user's own order.
    Migration{11, R"sql(
CREATE TABLE favorites (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    entity_id TEXT NOT NULL,
    entity_type TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id),
    UNIQUE (user_id, entity_type, entity_id)
);
)sql"},
    // Saved filters, and which users were given the default ones (so they are given them once).
    Migration{12, R"sql(
CREATE TABLE filters (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    name TEXT NOT NULL,
    color TEXT,
    is_default INTEGER NOT NULL DEFAULT 0,
    criteria TEXT NOT NULL DEFAULT '{}',
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE TABLE filter_seeds (
    user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    seeded_at INTEGER NOT NULL
);
)sql"},
    // The saved versions of a note: a row per write of its content, newest by version.
    Migration{13, R"sql(
CREATE TABLE note_versions (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    note_id TEXT NOT NULL,
    version INTEGER NOT NULL,
    title TEXT NOT NULL,
    content TEXT,
    content_delta TEXT,
    change_source TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX note_versions_note ON note_versions(user_id, note_id, version);
)sql"},
    // A deleted note is kept, out of every list, so that its own id brings it back with its
    // versions and tags. A user has one scratch pad among the notes not deleted.
    Migration{14, R"sql(
ALTER TABLE notes ADD COLUMN deleted_at INTEGER;
CREATE UNIQUE INDEX notes_user_scratch_pad ON notes(user_id)
    WHERE is_scratch_pad = 1 AND deleted_at IS NULL;
CREATE INDEX notes_user_daily ON notes(user_id, daily_note_date) WHERE is_daily_note = 1;
)sql"},
    // The search index: one row per findable item, and two FTS5 tables over it, words (with the
    // owner, kind and state as tokens of their own column, so they filter inside the MATCH) and
    // trigrams of the folded name for infixes, and the words of the index. A reindex deletes and
    // inserts the row under a number below every other, so the newest row comes first in rowid
    // order, which FTS5 reads lazily. The index's version is kept apart: a new one rebuilds it.
    Migration{15, R"sql(
CREATE TABLE search_items (
    item INTEGER PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    kind TEXT NOT NULL,
    entity_id TEXT NOT NULL,
    name TEXT NOT NULL,
    aliases TEXT NOT NULL DEFAULT '',
    subtitle TEXT,
    body TEXT NOT NULL DEFAULT '',
    state TEXT NOT NULL,
    updated_at INTEGER NOT NULL,
    details TEXT NOT NULL DEFAULT '{}',
    flags TEXT NOT NULL,
    folded_name TEXT NOT NULL,
    UNIQUE (user_id, kind, entity_id)
);
CREATE INDEX search_items_recent ON search_items(user_id, state);
CREATE VIRTUAL TABLE search_words USING fts5(name, aliases, body, flags, content='search_items',
    content_rowid='item', tokenize='varnoset', prefix='1 2 3');
CREATE VIRTUAL TABLE search_trigrams USING fts5(folded_name, content='search_items',
    content_rowid='item', tokenize='trigram');
CREATE VIRTUAL TABLE search_vocabulary USING fts5vocab(search_words, row);
CREATE TRIGGER search_items_added AFTER INSERT ON search_items BEGIN
    INSERT INTO search_words(rowid, name, aliases, body, flags)
        VALUES (new.item, new.name, new.aliases, new.body, new.flags);
    INSERT INTO search_trigrams(rowid, folded_name) VALUES (new.item, new.folded_name);
END;
CREATE TRIGGER search_items_dropped AFTER DELETE ON search_items BEGIN
    INSERT INTO search_words(search_words, rowid, name, aliases, body, flags)
        VALUES ('delete', old.item, old.name, old.aliases, old.body, old.flags);
    INSERT INTO search_trigrams(search_trigrams, rowid, folded_name)
        VALUES ('delete', old.item, old.folded_name);
END;
CREATE TABLE search_index_state (version INTEGER NOT NULL);
)sql"},
    // Goals and their progress log. Target and start dates are calendar days ("2026-03-01"),
    // the same day in every zone. A deleted goal is kept, out of every list, so that its own id
    // brings it back with its log.
    Migration{16, R"sql(
CREATE TABLE goals (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    title TEXT NOT NULL,
    description TEXT,
    goal_type TEXT NOT NULL DEFAULT 'binary',
    status TEXT NOT NULL DEFAULT 'not_started',
    current_value REAL,
    target_value REAL,
    unit TEXT,
    target_date TEXT,
    start_date TEXT,
    parent_goal_id TEXT,
    color TEXT,
    cover_image_url TEXT,
    sort_order INTEGER NOT NULL DEFAULT 0,
    completed_at INTEGER,
    archived_at INTEGER,
    deleted_at INTEGER,
    version INTEGER NOT NULL DEFAULT 1,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX goals_user_parent ON goals(user_id, parent_goal_id);
CREATE INDEX tasks_user_goal ON tasks(user_id, goal_id);
CREATE TABLE goal_progress (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    goal_id TEXT NOT NULL,
    value REAL NOT NULL,
    note TEXT,
    recorded_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX goal_progress_goal ON goal_progress(user_id, goal_id, recorded_at);
)sql"},
    // Habits, their check-ins and reminders. A check-in keeps the local date it was made for
    // ("2024-03-31") and a habit the creator's local date, so no later zone or clock change moves
    // either. scheduled_weekdays is a JSON list; remind_at is "HH:MM:00"; checkins_version marks
    // each write of a habit's check-ins anew, for the server's memo of their day totals.
    Migration{17, R"sql(
CREATE TABLE habits (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    title TEXT NOT NULL,
    description TEXT,
    habit_kind TEXT NOT NULL DEFAULT 'boolean',
    schedule_type TEXT NOT NULL DEFAULT 'daily',
    schedule_interval INTEGER,
    scheduled_weekdays TEXT,
    period TEXT NOT NULL DEFAULT 'day',
    period_target REAL NOT NULL DEFAULT 1,
    goal_direction TEXT NOT NULL DEFAULT 'at_least',
    allow_multiple_per_day INTEGER NOT NULL DEFAULT 0,
    unit TEXT,
    week_start TEXT NOT NULL DEFAULT 'monday',
    color TEXT,
    icon TEXT,
    sort_order INTEGER NOT NULL DEFAULT 0,
    archived_at INTEGER,
    version INTEGER NOT NULL DEFAULT 1,
    checkins_version INTEGER NOT NULL DEFAULT 0,
    created_local_date TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE TABLE habit_checkins (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    habit_id TEXT NOT NULL,
    value REAL NOT NULL DEFAULT 1,
    note TEXT,
    skipped INTEGER NOT NULL DEFAULT 0,
    local_date TEXT NOT NULL,
    checked_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX habit_checkins_day ON habit_checkins(user_id, habit_id, local_date, skipped, value,
    checked_at);
CREATE TABLE habit_reminders (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    habit_id TEXT NOT NULL,
    remind_at TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id),
    UNIQUE (user_id, habit_id, remind_at)
);
)sql"},
    // Connected calendar accounts (kept when disconnected, so a reconnect finds its id and the
    // user's choices), the per-calendar choices, pending consents, each account's mirror of the
    // provider's events with its sync token, and the stand-in provider's own data by e-mail.
    Migration{18, R"sql(
CREATE TABLE calendar_accounts (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    email TEXT NOT NULL,
    read_only INTEGER NOT NULL DEFAULT 0,
    needs_reauth INTEGER NOT NULL DEFAULT 0,
    connected INTEGER NOT NULL DEFAULT 1,
    connected_at INTEGER NOT NULL,
    synced_at INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (user_id, id),
    UNIQUE (user_id, email)
);
CREATE TABLE calendar_preferences (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    account_id TEXT NOT NULL,
    calendar_id TEXT NOT NULL,
    visible INTEGER NOT NULL,
    color TEXT,
    PRIMARY KEY (user_id, account_id, calendar_id)
);
CREATE TABLE calendar_connect_attempts (
    state_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    read_only INTEGER NOT NULL,
    code_hash TEXT,
    email TEXT,
    expires_at INTEGER NOT NULL
);
CREATE TABLE calendar_mirror_calendars (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    account_id TEXT NOT NULL,
    calendar_id TEXT NOT NULL,
    sync_token TEXT NOT NULL,
    PRIMARY KEY (user_id, account_id, calendar_id)
);
CREATE TABLE calendar_mirror_events (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    account_id TEXT NOT NULL,
    calendar_id TEXT NOT NULL,
    uid TEXT NOT NULL,
    recurrence_id TEXT NOT NULL,
    ics TEXT NOT NULL,
    PRIMARY KEY (user_id, account_id, calendar_id, uid, recurrence_id)
);
CREATE TABLE calendar_stand_in_grants (
    email TEXT PRIMARY KEY,
    revoked INTEGER NOT NULL DEFAULT 0,
    seeded_at INTEGER NOT NULL
);
CREATE TABLE calendar_stand_in_calendars (
    email TEXT NOT NULL,
    id TEXT NOT NULL,
    summary TEXT NOT NULL,
    background_color TEXT NOT NULL,
    access_role TEXT NOT NULL,
    time_zone TEXT NOT NULL,
    is_primary INTEGER NOT NULL DEFAULT 0,
    position INTEGER NOT NULL,
    fail_status INTEGER,
    sequence INTEGER NOT NULL DEFAULT 0,
    reset_at INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (email, id)
);
CREATE TABLE calendar_stand_in_events (
    email TEXT NOT NULL,
    calendar_id TEXT NOT NULL,
    uid TEXT NOT NULL,
    recurrence_id TEXT NOT NULL,
    ics TEXT NOT NULL,
    cancelled INTEGER NOT NULL DEFAULT 0,
    sequence INTEGER NOT NULL,
    PRIMARY KEY (email, calendar_id, uid, recurrence_id)
);
CREATE INDEX calendar_stand_in_events_changes ON calendar_stand_in_events(email, calendar_id, sequence);
)sql"},
    // Files on notes and tasks (or on nothing: a picture pasted into the scratch pad). The bytes
    // live in the data folder's "attachments" folder under the id.
    Migration{19, R"sql(
CREATE TABLE attachments (
    user_id TEXT NOT NULL,
    id TEXT NOT NULL,
    entity_type TEXT,
    entity_id TEXT,
    filename TEXT NOT NULL,
    original_filename TEXT NOT NULL,
    mime_type TEXT NOT NULL,
    size_bytes INTEGER NOT NULL,
    width INTEGER,
    height INTEGER,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX attachments_entity ON attachments(user_id, entity_type, entity_id, created_at);
)sql"},
    // Links between items (typed by hand, kept from mentions, or suggested), the aliases of
    // people and organizations, and the knowledge base with the changes proposed to it.
    Migration{20, linksAndKnowledgeSql},
    // What the assistant may read of each user's data, kept apart from the preference map.
    Migration{21, R"sql(
ALTER TABLE users ADD COLUMN privacy_settings TEXT NOT NULL DEFAULT '{}';
)sql"},
    // A version that a refused write (a stale expected version) met takes no later save into it:
    // the overwrite that follows is another device's text, kept as a version of its own.
    Migration{22, R"sql(
ALTER TABLE task_versions ADD COLUMN merge_closed INTEGER NOT NULL DEFAULT 0;
ALTER TABLE note_versions ADD COLUMN merge_closed INTEGER NOT NULL DEFAULT 0;
)sql"},
    // The search index's names and aliases again, in an FTS5 table of their own: a probe of the
    // names reads only the lists of rows whose name or alias holds the word, never those of
    // every body that does. No table keeps column sizes, which no query reads and every write
    // paid for. The index's next version fills them all.
    Migration{23, R"sql(
DROP TRIGGER search_items_added;
DROP TRIGGER search_items_dropped;
DROP TABLE search_vocabulary;
DROP TABLE search_words;
DROP TABLE search_trigrams;
CREATE VIRTUAL TABLE search_words USING fts5(name, aliases, body, flags, content='search_items',
    content_rowid='item', tokenize='varnoset', prefix='1 2 3', columnsize=0);
CREATE VIRTUAL TABLE search_names USING fts5(name, aliases, flags, content='search_items',
    content_rowid='item', tokenize='varnoset', prefix='1 2 3', columnsize=0);
CREATE VIRTUAL TABLE search_trigrams USING fts5(folded_name, content='search_items',
    content_rowid='item', tokenize='trigram', columnsize=0);
CREATE VIRTUAL TABLE search_vocabulary USING fts5vocab(search_words, row);
CREATE TRIGGER search_items_added AFTER INSERT ON search_items BEGIN
    INSERT INTO search_words(rowid, name, aliases, body, flags)
        VALUES (new.item, new.name, new.aliases, new.body, new.flags);
    INSERT INTO search_names(rowid, name, aliases, flags)
        VALUES (new.item, new.name, new.aliases, new.flags);
    INSERT INTO search_trigrams(rowid, folded_name) VALUES (new.item, new.folded_name);
END;
CREATE TRIGGER search_items_dropped AFTER DELETE ON search_items BEGIN
    INSERT INTO search_words(search_words, rowid, name, aliases, body, flags)
        VALUES ('delete', old.item, old.name, old.aliases, old.body, old.flags);
    INSERT INTO search_names(search_names, rowid, name, aliases, flags)
        VALUES ('delete', old.item, old.name, old.aliases, old.flags);
    INSERT INTO search_trigrams(search_trigrams, rowid, folded_name)
        VALUES ('delete', old.item, old.folded_name);
END;
)sql"},
    // A reindex as one UPDATE, the new row (whose number is lower) before the old one's removal:
    // FTS5 writes its pending terms out as a segment at the end of every statement that touches
    // it and whenever a row number lower than the last one comes, so a delete and then an insert
    // made two segments of each index per write, and twice the merging.
    Migration{24, R"sql(
CREATE TRIGGER search_items_changed AFTER UPDATE OF item, name, aliases, body, flags, folded_name
    ON search_items BEGIN
    INSERT INTO search_words(rowid, name, aliases, body, flags)
        VALUES (new.item, new.name, new.aliases, new.body, new.flags);
    INSERT INTO search_words(search_words, rowid, name, aliases, body, flags)
        VALUES ('delete', old.item, old.name, old.aliases, old.body, old.flags);
    INSERT INTO search_names(rowid, name, aliases, flags)
        VALUES (new.item, new.name, new.aliases, new.flags);
    INSERT INTO search_names(search_names, rowid, name, aliases, flags)
        VALUES ('delete', old.item, old.name, old.aliases, old.flags);
    INSERT INTO search_trigrams(rowid, folded_name) VALUES (new.item, new.folded_name);
    INSERT INTO search_trigrams(search_trigrams, rowid, folded_name)
        VALUES ('delete', old.item, old.folded_name);
END;
)sql"},
    // What the assistant may do unasked, per action type: a row only for "always_allow" and
    // "always_deny", so a missing row is ask.
    Migration{25, R"sql(
CREATE TABLE action_permissions (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    action_type TEXT NOT NULL,
    permission TEXT NOT NULL CHECK (permission IN ('always_allow', 'always_deny')),
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, action_type)
);
)sql"},
    Migration{26, peopleSql},
    // What following a link in the graph adds to its relevance, 0.02 a click and 0.2 at most.
    Migration{27, R"sql(
ALTER TABLE links ADD COLUMN click_boost REAL NOT NULL DEFAULT 0;
)sql"},
    // The assistant's conversations: sessions with the rest of a paused reply, their messages
    // (an assistant message's tool calls as ordered JSON, and the arguments each call ran with,
    // for a retry), and the Idempotency-Keys of the requests that started a reply.
    Migration{28, R"sql(
CREATE TABLE chat_sessions (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    title TEXT,
    paused_plan TEXT,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id)
);
CREATE INDEX chat_sessions_recent ON chat_sessions(user_id, updated_at);
CREATE TABLE chat_messages (
    user_id TEXT NOT NULL,
    session_id TEXT NOT NULL,
    id TEXT NOT NULL,
    role TEXT NOT NULL CHECK (role IN ('user', 'assistant', 'system', 'tool')),
    content TEXT NOT NULL,
    tool_calls TEXT,
    call_arguments TEXT,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, id),
    FOREIGN KEY (user_id, session_id) REFERENCES chat_sessions(user_id, id) ON DELETE CASCADE
);
CREATE INDEX chat_messages_session ON chat_messages(user_id, session_id, created_at);
CREATE TABLE chat_request_keys (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    idempotency_key TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, idempotency_key)
);
)sql"},
    // What each import of another app's export made: per account, source and kind, the record an
    // outside id became, so a later run of the same file skips it.
    Migration{29, R"sql(
CREATE TABLE import_external_ids (
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    source TEXT NOT NULL,
    entity_type TEXT NOT NULL,
    external_id TEXT NOT NULL,
    record_id TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, source, entity_type, external_id)
);
)sql"},
    // The statistics read every task of a user once per change: this index holds all they read,
    // so the scan never visits the table.
    Migration{30, R"sql(
CREATE INDEX tasks_user_activity
    ON tasks(user_id, created_at, completed_at, due_date, has_due_time, project_id, area_id);
)sql"},
};

} // namespace

void applyMigrations(Database &database)
{
    database.execute("CREATE TABLE IF NOT EXISTS schema_migrations ("
                     "version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)");
    std::int64_t current = 0;
    {
        Statement query(database, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        if (query.step())
            current = query.int64(0);
    }
    for (const Migration &migration : migrations) {
        if (migration.version <= current)
            continue;
        database.execute("BEGIN IMMEDIATE");
        try {
            database.execute(migration.sql);
            Statement record(database,
                             "INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)");
            record.bind(1, migration.version).bind(2, QDateTime::currentMSecsSinceEpoch()).run();
            database.execute("COMMIT");
        } catch (...) {
            database.execute("ROLLBACK");
            throw;
        }
    }
}

} // namespace server
