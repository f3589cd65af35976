/*
 * Keeps a two-tab control in step with the tab held in the state container for one page key. New
 * inputs and provider changes lead to sync(), which hands the control a complete set of inputs. A
 * click travels the other way: it is written through the container's notifier, and the watch then
 * brings the new tab back to the control.
 */
#include "app/features/projects/ui/content_tab_bar.h"

#include "app/components/controls/ui/linked_items_tab_control.h"
#include "app/components/interaction/state/haptics.h"
#include "app/features/projects/state/list_view_units.h"

#include <QHBoxLayout>

namespace projects {

namespace {

controls::ContentTab toControl(models::ContentTab tab)
{
    return tab == models::ContentTab::notes ? controls::ContentTab::notes : controls::ContentTab::tasks;
}

models::ContentTab fromControl(controls::ContentTab tab)
{
    return tab == controls::ContentTab::notes ? models::ContentTab::notes : models::ContentTab::tasks;
}

} // namespace

ContentTabBar::ContentTabBar(toolkit::state::Container &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_container(container), m_inputs(std::move(inputs)), m_watch(container)
{
    setObjectName(QStringLiteral("contentTabBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 8, 20, 8);
    row->setSpacing(0);
    m_control = new controls::LinkedItemsTabControl({});
    row->addWidget(m_control); // the two tabs share the width
    watchTab();
}

ContentTabBar::~ContentTabBar() = default;

void ContentTabBar::setInputs(Inputs inputs)
{
    // Only these two values select the watched provider. A task count going from 3 to 4 refreshes
    // the control and keeps the existing watch.
    const bool keyChanged = inputs.pageKey != m_inputs.pageKey || inputs.defaultTab != m_inputs.defaultTab;
    m_inputs = std::move(inputs);
    if (keyChanged)
        watchTab();
    else
        sync();
}

void ContentTabBar::watchTab()
{
    // Without this, the watch on the previous key would stay and keep triggering sync() for a page
    // no longer shown.
    m_watch.clear();
    m_watch.on(contentTabProvider(m_inputs.pageKey, m_inputs.defaultTab), [this](models::ContentTab) { sync(); });
}

void ContentTabBar::sync()
{
    const models::ContentTab current = m_container.read(contentTabProvider(m_inputs.pageKey, m_inputs.defaultTab));
    controls::LinkedItemsTabControl::Inputs in;
    in.current = toControl(current);
    in.taskCount = m_inputs.taskCount;
    in.noteCount = m_inputs.noteCount;
    in.defaultTab = m_inputs.defaultTab;
    // The callback captures the container and copies of both keys instead of this, so it writes to
    // the page it was built for. The container has to outlive it.
    toolkit::state::Container *container = &m_container;
    const QString pageKey = m_inputs.pageKey;
    const QString defaultTab = m_inputs.defaultTab;
    in.onSelect = [container, pageKey, defaultTab](controls::ContentTab picked) {
        const models::ContentTab tab = fromControl(picked);
        // Picking the current tab again causes neither a haptic nor a write.
        if (tab == container->read(contentTabProvider(pageKey, defaultTab)))
            return;
        interaction::haptics::selectionClick();
        container->notifier(contentTabsProvider).choose(pageKey, tab);
    };
    in.onSetDefault = m_inputs.onSetDefault;
    m_control->setInputs(std::move(in));
}

} // namespace projects
