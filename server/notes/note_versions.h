#pragma once
// The saved versions of a note: one row after each editing session of the note's content, so
// that the history can show and restore them. Callers hold a transaction.

#include "server/store/version_history.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct NoteVersion final : SavedVersion {
    std::optional<std::string> content;
    std::optional<std::string> contentDelta;
};

// Its detail has "content_delta" after the title.
extern const VersionHistory<NoteVersion> noteHistory;

// Saves the note as it now is in the store under its current version number, over the newest
// version when the save folds into it.
void recordNoteVersion(Database &database, const std::string &userId, const std::string &noteId,
                       const std::string &changeSource, std::int64_t nowMs, VersionSave save);

// Puts the saved title and content back on the note, one version further.
void restoreNoteVersion(Database &database, const std::string &userId, const NoteVersion &version,
                        std::int64_t nowMs);

} // namespace server
