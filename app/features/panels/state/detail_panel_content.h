#pragma once
// What the detail panel shows: today's note (the empty content, which carries nothing), one task
// or one note. Going back in the panel returns to today's note; the panel never shows nothing.

#include "toolkit/state/state.h"

#include <QString>

#include <optional>

namespace panels {

enum class DetailPanelKind { todaysNote, task, note };

struct DetailPanelContent {
    DetailPanelKind kind = DetailPanelKind::todaysNote;
    QString id; // the task's or the note's; empty for today's note

    [[nodiscard]] bool isEmpty() const { return kind == DetailPanelKind::todaysNote; }
    // "daily-note", the task id, or "note-" and the note id: a view keeps its state while its
    // key stays the same.
    [[nodiscard]] QString switchKey() const;

    friend bool operator==(const DetailPanelContent &, const DetailPanelContent &) = default;
};

class DetailPanelContentNotifier final : public toolkit::state::Notifier<DetailPanelContent> {
public:
    DetailPanelContent showTask(const QString &taskId);
    DetailPanelContent showNote(const QString &noteId);
    // Back to today's note.
    DetailPanelContent clear();

protected:
    DetailPanelContent build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<DetailPanelContentNotifier> detailPanelContentProvider;

// The task open in the detail panel: its id while the panel is shown and holds a task, none
// otherwise. List rows of that task mark themselves.
extern const toolkit::state::ComputedUnit<std::optional<QString>> activeDetailPanelTaskIdProvider;

// The shortcut that shows and hides the panel, as the labels write it.
inline const QString kDetailPanelShortcutLabel = QStringLiteral("Ctrl+\\");

struct DetailPanelHeaderTexts {
    QString back; // empty: no back control
    QString title;
};

// The header of a kind; a task reads "Back to note" on today's view ("/tasks/today", "/home").
[[nodiscard]] DetailPanelHeaderTexts detailPanelHeaderTexts(DetailPanelKind kind, const QString &location);
[[nodiscard]] QString collapsePanelLabel();

} // namespace panels
