#pragma once
// "/settings/action-permissions": how the assistant handles each action it can take, in groups,
// one row per action with its level. The column is at most 720 px wide and centred; while the
// list loads (again) the page shows its loading rows, and "Could not load permissions." when the
// list cannot be read.

#include "toolkit/state/watch.h"

#include <QHash>
#include <QWidget>

class QStackedWidget;

namespace menus {
class ActionPermissionRow;
}

namespace structure {
class PageHeader;
}

namespace assistant {

class ActionPermissionsPage final : public QWidget {
public:
    explicit ActionPermissionsPage(toolkit::state::Container &container, QWidget *parent = nullptr);

    enum class Shown { loading, error, data };
    [[nodiscard]] Shown shown() const;
    [[nodiscard]] structure::PageHeader *header() const { return m_header; }
    [[nodiscard]] QWidget *column() const { return m_column; }
    // The row of an action of the catalogue, or null.
    [[nodiscard]] menus::ActionPermissionRow *row(const QString &actionType) const { return m_rows.value(actionType); }
    [[nodiscard]] QList<menus::ActionPermissionRow *> rows() const { return m_rows.values(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildList();

    toolkit::state::Container &m_container;
    structure::PageHeader *m_header = nullptr;
    QWidget *m_column = nullptr;
    QStackedWidget *m_stack = nullptr;
    QHash<QString, menus::ActionPermissionRow *> m_rows;
    toolkit::state::Watch m_watch;
};

} // namespace assistant
