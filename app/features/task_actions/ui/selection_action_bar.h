#pragma once
// The bar that stands in for a list's header while the list is in selection mode: "Exit
// selection", the count with "Select all" or "Deselect all", and one icon button per bulk
// action. While an action runs the bar shows "Processing…" instead, so one action runs at a time.

#include "toolkit/state/watch.h"

#include <QColor>
#include <QCoroTask>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace controls {
class GlyphButton;
}
namespace loading {
class LoadingSpinner;
}

namespace task_actions {

struct BulkAction {
    char32_t icon = 0;
    QString label;
    std::optional<QColor> color; // the ordinary text colour when none
    // Given the pressed button (window coordinates, an anchor for popovers) and the selected
    // ids in the list's display order.
    std::function<QCoro::Task<>(QRectF anchor, QStringList ids)> handler;
};

class SelectionActionBar final : public QWidget {
public:
    SelectionActionBar(toolkit::state::Container &container, QString listKey,
                       QList<BulkAction> actions, QWidget *parent = nullptr);

    // The list's item ids in display order ("Select all" selects these).
    void setAllIds(QStringList ids);
    [[nodiscard]] bool isProcessing() const { return m_processing; }

    // Runs the action over the selected ids; nothing when none is selected.
    QCoro::Task<> runAction(int actionIndex);

    QSize sizeHint() const override;

private:
    void refresh();
    void setProcessing(bool processing);

    toolkit::state::Container &m_container;
    QString m_listKey;
    QList<BulkAction> m_actions;
    QStringList m_allIds;
    int m_count = 0;
    bool m_processing = false;
    QLabel *m_countLabel = nullptr;
    QPushButton *m_selectAll = nullptr;
    loading::LoadingSpinner *m_spinner = nullptr;
    QLabel *m_processingLabel = nullptr;
    QList<controls::GlyphButton *> m_buttons;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace task_actions
