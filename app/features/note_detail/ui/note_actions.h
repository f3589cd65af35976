#pragma once
// The note page's menu and what its entries and header buttons do. Every action checks the page
// is still there after each wait; graph, version history, move and delete save the editor first
// and do nothing while a save keeps failing.

#include "app/features/note_detail/state/note_page_rules.h"
#include "app/models/note.h"

#include <QCoroTask>
#include <QRectF>

#include <optional>

class QWidget;

namespace note_detail {

class NoteDetailScreen;

// The menu's content at 260 px: one row per entry, a rule before archive, 8 px at the end.
// Choosing closes it with the entry's key.
[[nodiscard]] QWidget *noteActionsMenuContent(const QList<NoteMenuEntry> &entries, std::function<void(QString)> chosen);

// Opens the menu under "More options" and runs what was chosen.
QCoro::Task<> runNoteMenuAction(NoteDetailScreen *page, models::Note note, bool wide);
QCoro::Task<> runNoteAction(NoteDetailScreen *page, models::Note note, QString key);

QCoro::Task<> togglePinFromDetail(NoteDetailScreen *page, models::Note note);
QCoro::Task<> openNoteInGraph(NoteDetailScreen *page, models::Note note);

} // namespace note_detail
