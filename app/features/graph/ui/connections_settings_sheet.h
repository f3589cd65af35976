#pragma once
// "Connections settings": which item kinds the graph draws, whether items without visible links
// are hidden and whether weaker links are drawn. Every change applies at once to the graph
// behind it; closing it undoes nothing.

#include "toolkit/state/state.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QPushButton;

namespace overlay {
class Surface;
}

namespace theme {
class Switch;
}

namespace graph {

class ConnectionsSettingsSheet final : public QWidget {
public:
    // `surface` is closed by the close button and "Done"; none outside a surface.
    ConnectionsSettingsSheet(toolkit::state::Container &container, overlay::Surface *surface,
                             QWidget *parent = nullptr);

    [[nodiscard]] QCheckBox *kindBox(const QString &kind) const { return m_kinds.value(kind); }
    [[nodiscard]] theme::Switch *onlyConnectedSwitch() const { return m_onlyConnected; }
    [[nodiscard]] theme::Switch *weakSwitch() const { return m_weak; }
    [[nodiscard]] QPushButton *showAllButton() const { return m_showAll; }
    [[nodiscard]] QPushButton *hideAllButton() const { return m_hideAll; }
    [[nodiscard]] QPushButton *resetButton() const { return m_reset; }
    [[nodiscard]] QPushButton *doneButton() const { return m_done; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void close();

    toolkit::state::Container &m_container;
    overlay::Surface *m_surface;
    QHash<QString, QCheckBox *> m_kinds;
    theme::Switch *m_onlyConnected = nullptr;
    theme::Switch *m_weak = nullptr;
    QPushButton *m_showAll = nullptr;
    QPushButton *m_hideAll = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_done = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace graph
