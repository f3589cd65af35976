// The slash menu: groups filtered by the query with a running index over shown items only, the
// empty-state text in place of empty groups, clicks through the runner, and the highlighted item
// scrolled into view after the frame.

#include "app/components/editor_overlays/state/slash_menu_groups.h"
#include "app/components/editor_overlays/ui/slash_menu_panel.h"

#include "toolkit/router/motion.h"

#include "tests/support/release_log.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

#include <memory>

namespace {

using editor_overlays::SlashMenuGroup;
using editor_overlays::SlashMenuItem;
using editor_overlays::SlashMenuPanel;

// The first field is the name in lower case, so "Heading 1" gets "heading 1". Keywords are extra
// words that a query can match without their being shown.
SlashMenuItem item(const char *name, QStringList keywords = {})
{
    return {QString::fromLatin1(name).toLower(), QString::fromLatin1(name), std::move(keywords), 0, {}};
}

QList<SlashMenuGroup> sampleGroups()
{
    return {
        {QStringLiteral("Basic blocks"), {item("Text"), item("Heading 1", {QStringLiteral("title")}), item("Heading 2")}},
        {QStringLiteral("Lists"), {item("Bulleted list", {QStringLiteral("ul")}), item("Numbered list", {QStringLiteral("ol")})}},
        {QStringLiteral("Media"), {item("Code block", {QStringLiteral("snippet")}), item("Quote")}},
    };
}

// Flattens the groups to entries such as "Bulleted list@3", so one list comparison covers the
// items, their order and the index at which each group starts.
QStringList shownNames(const QList<editor_overlays::ShownSlashGroup> &groups)
{
    QStringList out;
    for (const auto &group : groups) {
        for (const auto &shown : group.items)
            out.append(QStringLiteral("%1@%2").arg(shown.name).arg(group.firstIndex));
    }
    return out;
}

TEST(SlashMenuGroups, FilteredWithARunningIndexOverShownItems)
{
    struct Case {
        const char *query;
        QStringList shown; // name@first index of its group
    };
    // The query is trimmed and matched without regard to case, so "  LIST " finds both lists. For
    // "t", "Heading 1" is kept through its keyword "title" and "Code block" through "snippet",
    // while "Heading 2" drops out. The groups then hold two items each and start at 0, 2 and 4.
    const Case cases[] = {
        {"", {"Text@0", "Heading 1@0", "Heading 2@0", "Bulleted list@3", "Numbered list@3", "Code block@5", "Quote@5"}},
        {"  LIST ", {"Bulleted list@0", "Numbered list@0"}},
        {"head", {"Heading 1@0", "Heading 2@0"}},
        {"snip", {"Code block@0"}},
        {"t", {"Text@0", "Heading 1@0", "Bulleted list@2", "Numbered list@2", "Code block@4", "Quote@4"}},
        {"zzz", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const auto groups = editor_overlays::filterSlashGroups(sampleGroups(), QString::fromLatin1(c.query));
        EXPECT_EQ(shownNames(groups), c.shown);
        EXPECT_EQ(editor_overlays::shownItemCount(groups), c.shown.size());
    }
}

TEST(SlashMenuGroups, PanelRowsAreTitlesThenItems)
{
    // "Numbered list" matches "o" through its keyword "ol". The title "Basic blocks" also contains
    // an o, yet its group is missing, so titles are not searched. Title rows take no index: five
    // rows, but items 0 to 2.
    const auto rows = editor_overlays::slashPanelRows(editor_overlays::filterSlashGroups(sampleGroups(), QStringLiteral("o")));
    QStringList out;
    for (const auto &row : rows)
        out.append(row.kind == editor_overlays::SlashPanelRow::Kind::title ? QStringLiteral("# ") + row.title
                                                                            : QString::number(row.index) + QStringLiteral(" ") + row.item.name);
    EXPECT_EQ(out, (QStringList{QStringLiteral("# Lists"), QStringLiteral("0 Numbered list"), QStringLiteral("# Media"),
                                QStringLiteral("1 Code block"), QStringLiteral("2 Quote")}));
}

// Member order matters: reduced motion is in force before the panel is created, and the window
// exists before the panel is parented to it. The list of run items is constructed after the panel,
// so the callback must not be called during the panel's construction.
struct PanelStage {
    toolkit::motion::ReducedMotionScope noMotion{true};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    SlashMenuPanel *panel;
    QStringList ran;

    explicit PanelStage(QList<SlashMenuGroup> groups, QString query = {})
        : panel(new SlashMenuPanel({std::move(groups), std::move(query), 0, QStringLiteral("No matching blocks"),
                                    [this](const SlashMenuItem &chosen) { ran.append(chosen.name); }},
                                   window.get()))
    {
        window->resize(400, 500);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Passes the groups of manyGroups() with an empty query, so a stage built from the same groups
    // sees only the index change. The reveal is made later from the event loop; processing events
    // here lets callers read item positions at once.
    void setHighlight(int index)
    {
        panel->setInputs({manyGroups(), {}, index, QStringLiteral("No matching blocks"),
                          [this](const SlashMenuItem &chosen) { ran.append(chosen.name); }});
        QApplication::processEvents(); // after the frame
        QApplication::processEvents();
    }

    // Makes 24 items, where item i of group g has the running index 6 * g + i: index 20 is "Item
    // 3-2" and 23 is the last.
    static QList<SlashMenuGroup> manyGroups()
    {
        QList<SlashMenuGroup> groups;
        for (int g = 0; g < 4; ++g) {
            SlashMenuGroup group{QStringLiteral("Group %1").arg(g), {}};
            for (int i = 0; i < 6; ++i)
                group.items.append(item(QStringLiteral("Item %1-%2").arg(g).arg(i).toLatin1().constData()));
            groups.append(group);
        }
        return groups;
    }
};

TEST(SlashMenuPanel, ClosedMidEntryItLetsItsTickerGoAndHighlightsNoMore)
{
    PanelStage stage(PanelStage::manyGroups());
    // Turns motion back on over the stage's own setting, as the panel has to be closed while its
    // entry fade is running. Being declared later, this scope ends before the stage's.
    toolkit::motion::ReducedMotionScope moving{false};
    stage.panel->setInputs({PanelStage::manyGroups(), {}, 20, QStringLiteral("No matching blocks"), {}});
    stage.panel->show(); // the entry fade runs
    release_log::ReleaseLog log;
    // The stage's pointer is cleared before the delete, so it never points to the destroyed panel.
    delete std::exchange(stage.panel, nullptr);
    EXPECT_TRUE(log.follows({QStringLiteral("slash menu panel"), {}, {}, true}));
    QApplication::processEvents(); // the pending reveal of item 20 finds no panel
    QApplication::processEvents();
}

TEST(SlashMenuPanel, NothingMatchingShowsTheEmptyText)
{
    PanelStage stage(sampleGroups(), QStringLiteral("zzz"));
    EXPECT_TRUE(stage.panel->showsEmptyText());
    EXPECT_FALSE(stage.panel->list()->isVisible()) << "no group titles without items";
    EXPECT_EQ(stage.panel->cardRect().width(), SlashMenuPanel::kWidth);
}

TEST(SlashMenuPanel, ATapRunsTheItem)
{
    PanelStage stage(sampleGroups(), QStringLiteral("list"));
    editor_overlays::SlashMenuList *list = stage.panel->list();
    // With this query the two list items have the indexes 0 and 1. The rectangle is in viewport
    // coordinates, so the click goes to the viewport.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visibleItemRect(1).center());
    EXPECT_EQ(stage.ran, QStringList{QStringLiteral("Numbered list")});
    // Near the top left corner lies the first row, which is the title "Lists".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(stage.ran.size(), 1) << "a group title runs nothing";
}

TEST(SlashMenuPanel, TheHighlightedItemIsScrolledIntoViewAfterTheFrame)
{
    PanelStage stage(PanelStage::manyGroups());
    editor_overlays::SlashMenuList *list = stage.panel->list();
    EXPECT_EQ(stage.panel->cardRect().height(), SlashMenuPanel::kMaxHeight);
    // Without a scroll range the position checks below would say nothing about scrolling.
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);

    stage.setHighlight(20);
    const QRect grown = list->visibleItemRect(20);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to compare it with the
    // viewport's height.
    EXPECT_EQ(grown.bottom() + 1, list->viewport()->height()) << "kept at the end when the index grew";

    // The index shrinks by one, but item 19 is already in full view. Item 20 staying at the bottom
    // edge shows that the list did not move.
    stage.setHighlight(19);
    EXPECT_EQ(list->visibleItemRect(20).bottom() + 1, list->viewport()->height()) << "still visible: no scroll";

    stage.setHighlight(2);
    EXPECT_EQ(list->visibleItemRect(2).top(), 0) << "kept at the start when it shrank";

    stage.setHighlight(23);
    EXPECT_EQ(list->visibleItemRect(23).bottom() + 1, list->viewport()->height()) << "the last item at the end";
}

} // namespace
