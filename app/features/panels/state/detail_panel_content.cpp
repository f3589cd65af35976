#include "app/features/panels/state/detail_panel_content.h"

namespace panels {

namespace ts = toolkit::state;

const ts::NotifierUnit<DetailPanelContentNotifier> detailPanelContentProvider(
    QStringLiteral("detailPanelContentProvider"), ts::Life::Kept);

QString DetailPanelContent::switchKey() const
{
    switch (kind) {
    case DetailPanelKind::todaysNote: return QStringLiteral("daily-note");
    case DetailPanelKind::task: return id;
    case DetailPanelKind::note: return QStringLiteral("note-") + id;
    }
    return {};
}

DetailPanelContent DetailPanelContentNotifier::showTask(const QString &taskId)
{
    setState({DetailPanelKind::task, taskId});
    return state();
}

DetailPanelContent DetailPanelContentNotifier::showNote(const QString &noteId)
{
    setState({DetailPanelKind::note, noteId});
    return state();
}

DetailPanelContent DetailPanelContentNotifier::clear()
{
    setState({});
    return state();
}

DetailPanelHeaderTexts detailPanelHeaderTexts(DetailPanelKind kind, const QString &location)
{
    const bool onToday = location == QStringLiteral("/tasks/today") || location == QStringLiteral("/home");
    switch (kind) {
    case DetailPanelKind::todaysNote: return {{}, QStringLiteral("Today's note")};
    case DetailPanelKind::task:
        return {onToday ? QStringLiteral("Back to note") : QStringLiteral("Close task"),
                QStringLiteral("Task details")};
    case DetailPanelKind::note: return {QStringLiteral("Back to note"), QStringLiteral("Note")};
    }
    return {};
}

QString collapsePanelLabel()
{
    return QStringLiteral("Collapse panel (") + kDetailPanelShortcutLabel + QLatin1Char(')');
}

} // namespace panels
