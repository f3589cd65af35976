/*
 * Holds what the detail panel contains and derives from it the active task id, the key of the view
 * and the header texts. Each notifier method replaces the whole content value, so kind and id
 * change together, and the active task id follows because it watches that unit. Whether the panel
 * is asked for is a separate unit in panel_units: nothing here shows or hides it.
 */
#include "app/features/panels/state/detail_panel_content.h"

#include "app/features/panels/state/panel_units.h"

namespace panels {

namespace ts = toolkit::state;

const ts::NotifierUnit<DetailPanelContentNotifier> detailPanelContentProvider(
    QStringLiteral("detailPanelContentProvider"), ts::Life::Kept);

const ts::ComputedUnit<std::optional<QString>> activeDetailPanelTaskIdProvider(
    QStringLiteral("activeDetailPanelTaskIdProvider"), ts::Life::Dropped,
    [](ts::Ref ref) -> std::optional<QString> {
        // Both units are watched before the test, so a change of content is followed even while
        // the panel is hidden.
        const bool visible = ref.watch(detailPanelVisibleProvider);
        const DetailPanelContent content = ref.watch(detailPanelContentProvider);
        if (!visible || content.kind != DetailPanelKind::task || content.id.isEmpty())
            return std::nullopt;
        return content.id;
    });

QString DetailPanelContent::switchKey() const
{
    switch (kind) {
    case DetailPanelKind::todaysNote: return QStringLiteral("daily-note");
    // Task ids stay bare and note ids get a prefix: task "7" gives "7", note "7" gives "note-7",
    // so equal ids do not share a key.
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
    // Exact matches, used by the task kind alone: "/tasks/today/x" would read "Close task".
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
