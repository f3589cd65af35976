#pragma once
// The page scroll stack: every vertically scrolling page registers its scroll bar; the unit's
// top is the page registered last that is still registered. Page Up / Page Down / Home / End
// scroll it when no scrollable encloses the focused view.

#include "app/components/lifecycle/ui/departure.h"
#include "toolkit/state/units.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdint>

namespace toolkit::state {
class Container;
}

namespace lifecycle {

struct PageScrollEntry {
    std::uint64_t id = 0; // a page's registration; addresses of destroyed bars get reused
    QPointer<QScrollBar> bar;
    friend bool operator==(const PageScrollEntry &a, const PageScrollEntry &b)
    {
        return a.id == b.id && a.bar == b.bar;
    }
};

struct PageScrollStackState {
    QList<PageScrollEntry> entries; // in registration order
    // The scroll bar of the page on top, or none. A page whose window went first could not
    // leave the stack; its bar is gone and the page below it is the top.
    [[nodiscard]] QScrollBar *top() const
    {
        for (auto it = entries.crbegin(); it != entries.crend(); ++it)
            if (it->bar)
                return it->bar.data();
        return nullptr;
    }
    friend bool operator==(const PageScrollStackState &, const PageScrollStackState &) = default;
};

class PageScrollStack final : public toolkit::state::Notifier<PageScrollStackState> {
public:
    // Appends the bar and makes it the top; returns the registration to remove later.
    std::uint64_t add(QScrollBar *bar);
    // Removes the registration; the top becomes the last one left (none when empty).
    void remove(std::uint64_t id);
    // The registration's page now scrolls with another bar; its place in the stack stays.
    void replace(std::uint64_t id, QScrollBar *bar);

protected:
    PageScrollStackState build() override { return {}; }

private:
    std::uint64_t m_nextId = 1;
};

[[nodiscard]] const toolkit::state::NotifierUnit<PageScrollStack> &pageScrollStack();

// Makes a page's own scroll area (a painted list, say) take part in the stack as a
// PageScrollHost does: registered after its first frame while it is still there, removed after
// the frame that follows its removal. Owned by the area, or by the page whose scroll area it
// registers (which may change while the page is shown).
class PageScrollRegistration final : public QObject {
    Q_OBJECT
public:
    PageScrollRegistration(toolkit::state::Container &container, QAbstractScrollArea *area);
    // Registers after `page`'s first frame; `area` (none yet: nothing to scroll) may follow later.
    PageScrollRegistration(toolkit::state::Container &container, QWidget *page, QAbstractScrollArea *area);
    ~PageScrollRegistration() override;

    void setArea(QAbstractScrollArea *area);
    [[nodiscard]] QAbstractScrollArea *area() const { return m_area; }
    [[nodiscard]] std::uint64_t registration() const { return m_registration; }

private:
    void registerAfterFirstFrame(QWidget *shown);
    [[nodiscard]] QScrollBar *bar() const;

    toolkit::state::Container &m_container;
    QPointer<QAbstractScrollArea> m_area;
    QPointer<QObject> m_guard; // the window, which lives no longer than the container
    std::uint64_t m_registration = 0;
};

// A vertically scrolling page that takes part in the stack: it registers after its first frame
// and leaves the stack after the frame that follows its removal.
class PageScrollHost final : public QScrollArea {
    Q_OBJECT
public:
    // `guard` lives no longer than `container`.
    PageScrollHost(toolkit::state::Container &container, QObject *guard,
                   QWidget *parent = nullptr);
    ~PageScrollHost() override;

    [[nodiscard]] std::uint64_t registration() const { return m_registration; }

private:
    toolkit::state::Container &m_container;
    QPointer<QObject> m_guard;
    std::uint64_t m_registration = 0;
    Departure m_departure{QStringLiteral("PageScrollHost")}; // last
};

} // namespace lifecycle
