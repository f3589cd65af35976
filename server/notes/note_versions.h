#pragma once
// The saved versions of a note: one row after each editing session of the note's content, so
// that the history can show and restore them. Callers hold a transaction.

#include "server/store/version_history.h"
#include "toolkit/json/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Database;

using toolkit::json::Json;

struct NoteVersion final {
    std::string id;
    std::string noteId;
    std::int64_t version = 0;
    std::string title;
    std::optional<std::string> content;
    std::optional<std::string> contentDelta;
    std::string changeSource;
    std::int64_t createdAt = 0;
};

// Saves the note as it now is in the store under its current version number, over the newest
// version when the save folds into it.
void recordNoteVersion(Database &database, const std::string &userId, const std::string &noteId,
                       const std::string &changeSource, std::int64_t nowMs, VersionSave save);

// Newest first, `limit` from `offset`.
[[nodiscard]] VersionPage<NoteVersion> noteVersions(Database &database, const std::string &userId,
                                                    const std::string &noteId, std::int64_t limit,
                                                    std::int64_t offset);
[[nodiscard]] std::optional<NoteVersion> findNoteVersion(Database &database,
                                                         const std::string &userId,
                                                         const std::string &noteId,
                                                         const std::string &versionId);

// {"id","version","title","change_source","created_at"}, as the task versions list them.
[[nodiscard]] Json noteVersionSummaryJson(const NoteVersion &version);
// The summary's keys with "content_delta" after the title.
[[nodiscard]] Json noteVersionDetailJson(const NoteVersion &version);

// Puts the saved title and content back on the note, one version further.
void restoreNoteVersion(Database &database, const std::string &userId, const NoteVersion &version,
                        std::int64_t nowMs);

} // namespace server
