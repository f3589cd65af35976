#pragma once
// The Tasks and Notes tabs of an area's or a project's page: the tab picked for the page in this
// run (else the page's default), the counts in the labels, and, when the page lets it, dragging a
// tab sideways to make the other one the default. Picking a tab lasts until the end of the run;
// nothing is stored.

#include "toolkit/state/watch.h"

#include <QWidget>

#include <functional>

namespace controls {
class LinkedItemsTabControl;
}

namespace projects {

class ContentTabBar final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QString pageKey;
        int taskCount = 0;
        int noteCount = 0;
        QString defaultTab = QStringLiteral("tasks");
        // Given "tasks" or "notes"; none: the default cannot be changed here.
        std::function<void(const QString &)> onSetDefault;
    };

    ContentTabBar(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~ContentTabBar() override;

    void setInputs(Inputs inputs);
    [[nodiscard]] controls::LinkedItemsTabControl *control() const { return m_control; }

private:
    void watchTab();
    void sync();

    toolkit::state::Container &m_container;
    Inputs m_inputs;
    controls::LinkedItemsTabControl *m_control = nullptr;
    toolkit::state::Watch m_watch; // last
};

} // namespace projects
