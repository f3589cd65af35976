// The selection of a list: its operations, the click rule and the derived units, which must not
// wake rows whose own value did not change.

#include "app/features/tasks/state/list_selection.h"

#include <gtest/gtest.h>

namespace {

using tasks::listSelectionProvider;
using toolkit::state::Container;

const QString kList = QStringLiteral("inbox");
// The order matters: a Shift-click range and inDisplayOrder both follow it.
const QStringList kShown{"a", "b", "c", "d", "e"};

// Each instance owns its container, so no selection carries over from one case or test to the
// next.
struct Selecting {
    Container c;
    tasks::ListSelectionNotifier &notifier() { return c.notifier(listSelectionProvider); }
    // Empty when the list has no entry at all, which means it is not in selection mode. An entry
    // whose ids are empty is still selection mode, as after deselectAll.
    std::optional<tasks::ListSelection> entry()
    {
        const auto all = c.read(listSelectionProvider);
        const auto it = all.find(kList);
        if (it == all.end())
            return std::nullopt;
        return it->second;
    }
    // Gives an empty set both without an entry and with an empty one; a test that must tell the
    // two apart asks entry().
    QSet<QString> ids() { return entry() ? entry()->ids : QSet<QString>{}; }
    // Clicks in order: "+x" a Control-click, "^x" a Shift-click inside the list's own scope.
    void clicks(const QStringList &steps, const QStringList &shown = kShown)
    {
        // The first character picks the click and the rest is the id: "^d" is a Shift-click on
        // "d". The sign "+" is not checked, as whatever is not "^" counts as a click without
        // Shift.
        for (const QString &step : steps)
            tasks::selectionClick(notifier(), kList, QStringLiteral("task"), step.mid(1),
                                  step.startsWith('^'), tasks::SelectionScope{kList, shown});
    }
};

TEST(ListSelection, ClickRuleTable)
{
    struct Case {
        const char *name;
        QStringList steps;
        QStringList shown;
        QSet<QString> ids; // empty: not selecting
        QString anchor;
    };
    // In the row with "+a", "^d", "^b" the range a to d is selected first. The last Shift-click
    // spans only a to b, which is selected already, so c and d stay and the anchor is still a.
    const QList<Case> cases = {
        {"a first click starts with the item", {"+b"}, kShown, {"b"}, "b"},
        {"a shift click outside selection starts too", {"^d"}, kShown, {"d"}, "d"},
        {"shift extends from the anchor over the shown order", {"+a", "^d"}, kShown,
         {"a", "b", "c", "d"}, "a"},
        {"a later shift inside the range adds and removes nothing", {"+a", "^d", "^b"}, kShown,
         {"a", "b", "c", "d"}, "a"},
        {"extending upwards works the same", {"+d", "^b"}, kShown, {"b", "c", "d"}, "d"},
        {"toggling moves the anchor, also when it removes", {"+a", "+c", "+c"}, kShown, {"a"}, "c"},
        {"an anchor no longer shown adds only the clicked item", {"+x", "^c"}, kShown,
         {"x", "c"}, "c"},
        {"toggling the last one off ends selection mode", {"+a", "+a"}, kShown, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Selecting s;
        s.clicks(c.steps, c.shown);
        // An empty set in the table asks for more than no ids: the entry itself must be gone.
        if (c.ids.isEmpty()) {
            EXPECT_FALSE(s.entry().has_value());
            continue;
        }
        ASSERT_TRUE(s.entry().has_value());
        EXPECT_EQ(s.ids(), c.ids);
        EXPECT_EQ(s.entry()->anchorId, c.anchor);
        EXPECT_EQ(s.entry()->kind, "task");
    }
}

TEST(ListSelection, ShiftInAnotherListsScopeToggles)
{
    Selecting s;
    s.notifier().startSelection(kList, "task", "a");
    // Within the list's own scope this Shift-click would select a, b and c. The scope names
    // "today" instead, so c is only toggled and b stays out.
    tasks::selectionClick(s.notifier(), kList, "task", "c", true,
                          tasks::SelectionScope{QStringLiteral("today"), kShown});
    EXPECT_EQ(s.ids(), (QSet<QString>{"a", "c"}));
    EXPECT_EQ(s.entry()->anchorId, "c");
}

TEST(ListSelection, SelectAllDeselectAllAndClear)
{
    Selecting s;
    s.notifier().selectAll(kList, kShown);
    EXPECT_FALSE(s.entry()) << "select all needs selection mode";
    s.notifier().startSelection(kList, "note", "c");
    s.notifier().selectAll(kList, kShown);
    EXPECT_EQ(s.ids().size(), 5);
    // Selecting all adds the ids but leaves the anchor and the kind as startSelection set them.
    EXPECT_EQ(s.entry()->anchorId, "c");
    EXPECT_EQ(s.entry()->kind, "note");
    // Unlike toggling the last item off, which drops the entry, this leaves an entry with no ids,
    // so the count is 0 while the selection is still active.
    s.notifier().deselectAll(kList);
    ASSERT_TRUE(s.entry()) << "deselect all keeps the bar";
    EXPECT_TRUE(s.ids().isEmpty());
    EXPECT_EQ(s.c.read(tasks::selectedCountProvider(kList)), 0);
    EXPECT_TRUE(s.c.read(tasks::isSelectionActiveProvider(kList)));
    s.notifier().clearSelection(kList);
    EXPECT_FALSE(s.c.read(tasks::isSelectionActiveProvider(kList)));
    EXPECT_FALSE(s.c.read(tasks::anySelectionActiveProvider));
}

TEST(ListSelection, DerivedUnitsChangeOnlyWithTheirOwnValue)
{
    Selecting s;
    int aChanges = 0;
    int otherListChanges = 0;
    int anyChanges = 0;
    auto a = s.c.listen(tasks::isItemSelectedProvider(kList, QStringLiteral("a")),
                        [&](auto, auto) { ++aChanges; });
    auto other = s.c.listen(tasks::selectedIdsProvider(QStringLiteral("today")),
                            [&](auto, auto) { ++otherListChanges; });
    auto any = s.c.listen(tasks::anySelectionActiveProvider, [&](auto, auto) { ++anyChanges; });
    s.notifier().startSelection(kList, "task", "b");
    // Flushed after each step, so that the counters show what that step alone changed.
    s.c.flush();
    s.notifier().toggleSelected(kList, "c");
    s.c.flush();
    EXPECT_EQ(aChanges, 0);
    // Went from false to true with the first item; the second item left it true, so nothing more
    // was published.
    EXPECT_EQ(anyChanges, 1);
    s.notifier().toggleSelected(kList, "a");
    s.c.flush();
    // The steps selected b, then c, then a. Only the last one changed the value for "a".
    EXPECT_EQ(aChanges, 1);
    EXPECT_EQ(otherListChanges, 0);
    EXPECT_TRUE(s.c.read(tasks::isItemSelectedProvider(kList, QStringLiteral("a"))));
    EXPECT_EQ(s.c.read(tasks::selectedCountProvider(kList)), 3);
}

TEST(ListSelection, DisplayOrderOfSelectedIds)
{
    // The input is a set and has no order of its own: a and d follow the shown list, and z, which
    // is not shown, comes last.
    EXPECT_EQ(tasks::inDisplayOrder({"d", "a", "z"}, kShown), (QStringList{"a", "d", "z"}));
}

} // namespace
