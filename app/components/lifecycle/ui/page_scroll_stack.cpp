/*
 * Keeps an ordered stack of scroll bars and the two ways a page joins it. Both wait for the first
 * show and the frame after it, then add their vertical bar through the container's notifier and
 * hold on to the returned id. Leaving is a removal by that id, deferred until after a frame, so
 * the stack is not written while widgets are being torn down. The window or guard object is held
 * weakly and handed to the deferred write.
 */
#include "app/components/lifecycle/ui/page_scroll_stack.h"

#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/lifecycle/ui/deferred_write.h"
#include "app/components/lifecycle/ui/first_show.h"

#include <algorithm>

namespace lifecycle {

std::uint64_t PageScrollStack::add(QScrollBar *bar)
{
    // Ids start at 1 and are not reused, so a registration of 0 can mean "not registered".
    const std::uint64_t id = m_nextId++;
    PageScrollStackState next = state();
    next.entries.append(PageScrollEntry{id, bar});
    setState(std::move(next));
    return id;
}

void PageScrollStack::remove(std::uint64_t id)
{
    // Works on a copy, like the other changes, so the new state is set in one go. An unknown id
    // removes nothing; with 1, 2, 3 registered, removing 2 leaves 3 on top.
    PageScrollStackState next = state();
    next.entries.removeIf([id](const PageScrollEntry &e) { return e.id == id; });
    setState(std::move(next));
}

void PageScrollStack::replace(std::uint64_t id, QScrollBar *bar)
{
    PageScrollStackState next = state();
    for (PageScrollEntry &entry : next.entries)
        if (entry.id == id)
            entry.bar = bar;
    setState(std::move(next));
}

const toolkit::state::NotifierUnit<PageScrollStack> &pageScrollStack()
{
    // One object for the whole program, built on the first call, so adding and removing address
    // the same unit.
    static const toolkit::state::NotifierUnit<PageScrollStack> unit(std::nullopt,
                                                                    toolkit::state::Life::Kept);
    return unit;
}

PageScrollHost::PageScrollHost(toolkit::state::Container &container, QObject *guard,
                               QWidget *parent)
    : QScrollArea(parent), m_container(container), m_guard(guard)
{
    setWidgetResizable(true);
    // The stack is written after the next frame, never during the removal.
    m_departure.onStop(QStringLiteral("page scroll stack"), [this] {
        if (m_registration == 0)
            return false;
        // Copied by value, because the write runs later, when this host may no longer exist.
        const std::uint64_t id = m_registration;
        deferUnitWrite(DeferTo::AfterFrame, m_container, m_guard.data(), pageScrollStack(),
                       [id](PageScrollStack &stack) { stack.remove(id); });
        return true;
    });
    onFirstShow(this, [this] {
        afterFrame(this, [this] {
            if (m_guard)
                m_registration = m_container.notifier(pageScrollStack()).add(verticalScrollBar());
        });
    });
}

PageScrollHost::~PageScrollHost() = default;

PageScrollRegistration::PageScrollRegistration(toolkit::state::Container &container, QAbstractScrollArea *area)
    : QObject(area), m_container(container), m_area(area)
{
    registerAfterFirstFrame(area);
}

PageScrollRegistration::PageScrollRegistration(toolkit::state::Container &container, QWidget *page,
                                               QAbstractScrollArea *area)
    : QObject(page), m_container(container), m_area(area)
{
    registerAfterFirstFrame(page);
}

void PageScrollRegistration::registerAfterFirstFrame(QWidget *shown)
{
    onFirstShow(shown, [this, shown] {
        afterFrame(this, [this, shown] {
            // Gone from the screen before its first frame: it never registers.
            if (!shown->isVisible())
                return;
            // Set even when there is no bar yet: from here on setArea may touch the stack itself.
            m_guard = shown->window();
            // Without a scroll area yet it registers once one is set.
            if (bar())
                m_registration = m_container.notifier(pageScrollStack()).add(bar());
        });
    });
}

QScrollBar *PageScrollRegistration::bar() const
{
    return m_area ? m_area->verticalScrollBar() : nullptr;
}

void PageScrollRegistration::setArea(QAbstractScrollArea *area)
{
    if (area == m_area)
        return;
    // Before the first frame storing the area is enough, as the pending callback reads it through
    // bar().
    m_area = area;
    if (!m_guard)
        return;
    // Replacing keeps the page's position; adding again would lift it above pages opened later.
    // With no area the entry stays with an empty bar, which top() skips.
    if (m_registration != 0)
        m_container.notifier(pageScrollStack()).replace(m_registration, bar());
    else if (bar())
        m_registration = m_container.notifier(pageScrollStack()).add(bar());
}

PageScrollRegistration::~PageScrollRegistration()
{
    if (m_registration == 0)
        return;
    const std::uint64_t id = m_registration;
    deferUnitWrite(DeferTo::AfterFrame, m_container, m_guard.data(), pageScrollStack(),
                   [id](PageScrollStack &stack) { stack.remove(id); });
}

} // namespace lifecycle
