#pragma once
// The user's one scratch pad note: fetched whenever no local edit is waiting (so two windows see
// each other's text when they gain the focus), saved single-flight with the version it was
// based on, a conflict answered by taking the server's version and sending the pad's text again
// (three times at most in a row), and a failed save tried again 5 s later, three times at most.
// Its saves never wait in the offline queue: offline they fail, and the pad keeps its text.

#include "app/models/note.h"
#include "toolkit/state/units.h"
#include "toolkit/time/clock.h"

#include <QCoroTask>

#include <optional>

namespace notes {

using models::Note;

class ScratchPadNotifier final : public toolkit::state::AsyncNotifier<std::optional<Note>> {
public:
    static constexpr int kMaxRetries = 3;
    static constexpr int kMaxConflicts = 3;

    // Fetches the pad unless local edits wait for a save or a fetch runs.
    QCoro::Task<> refresh();
    // Sends the held pad; true when the server took the current text.
    QCoro::Task<bool> save();
    // The held pad with this text, marked as not yet on the server; nothing without a pad.
    void updateLocal(QString content, QString contentDelta);
    void clearLocal() { updateLocal({}, {}); }

    [[nodiscard]] bool hasNote() const;
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] int retryCount() const { return m_retries; }
    [[nodiscard]] int conflictCount() const { return m_conflicts; }
    [[nodiscard]] bool retryPending() const { return m_retry.isActive(); }

protected:
    // Nothing at once, without a request: the body asks for the pad.
    QCoro::Task<std::optional<Note>> build() override;

private:
    [[nodiscard]] std::optional<Note> held() const;
    QCoro::Task<bool> adoptServerVersion();
    void scheduleRetry();

    bool m_loaded = false;
    bool m_dirty = false;
    bool m_fetching = false;
    bool m_saving = false;
    int m_retries = 0;
    int m_conflicts = 0;
    toolkit::time::Timer m_retry;
};

extern const toolkit::state::AsyncNotifierUnit<ScratchPadNotifier> scratchPadProvider;

// The proposed title of a pad turned into a note: its first line, or "Quick Note" for a single
// line or a first line over 50 characters.
[[nodiscard]] QString proposedScratchTitle(const QString &text);
// The stored document without its first block when that block only repeats the title and more
// blocks follow; unchanged otherwise.
[[nodiscard]] toolkit::json::Json stripRepeatedTitleBlock(const toolkit::json::Json &stored, const QString &title);

} // namespace notes
