// Item links in task titles and note previews stand as pills: where they are, what a click on
// one opens, the hover card over a painted list, and the plain rows that stay as they were.
#include "app/components/mention_text/ui/mention_rich_text.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/task_row_painter.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace title_pills_test {

using task_lists::ListItem;
using task_lists::RowGeometry;
using task_lists::RowPart;
using task_lists::TaskRowPainter;

// Lays out task rows and note cards whose text holds item links, and checks the geometry that
// comes back: which pills there are, where each link rectangle lies, which route it carries and
// what a hit on it returns. The painter tests need no widget, since the geometry from layOut or
// layOutNoteCard is handed back to hitAt, noteParts or paint together with the same item. The
// fixture at the end puts such a row into a TaskListView, sends it mouse moves and steps a fake
// clock, so the hover card's delays can be checked to the millisecond. The two ids are shared by
// the link texts and the expected routes.
const QString kAnn = QStringLiteral("6f1c2d3e-0000-4000-8000-00000000000a");
const QString kPlan = QStringLiteral("6f1c2d3e-0000-4000-8000-00000000000b");
const toolkit::time::LocalDate kToday(2026, 3, 2);

// The order of the links matters: the tests take links[0] as Ann and links[1] as Plan. The two are
// written in different forms, a plain mention and a wiki-style one, yet both are shown as "@" and
// the name.
QString twoLinks()
{
    return QStringLiteral("Call [@Ann](person:%1) about [[[Plan]]](note:%2)").arg(kAnn, kPlan);
}

// Completed sets only the row option; this helper leaves the task's own completion time alone, so
// a completed look must come from the option.
ListItem taskItem(const QString &title, bool completed = false)
{
    models::Task t = task_views_testing::task(QStringLiteral("t1"), 0);
    t.title = title;
    task_lists::RowOptions options;
    options.completedRow = completed;
    return ListItem::taskRow(t, options);
}

// Without a delta the preview can draw only on content. With one, the two may differ on purpose,
// to show which of them the preview uses.
ListItem noteItem(const QString &title, const QString &content, std::optional<QString> delta = std::nullopt)
{
    models::Note n;
    n.id = QStringLiteral("n1");
    n.title = title;
    n.content = content;
    n.contentDelta = std::move(delta);
    return ListItem::noteRow(n, {});
}

TEST(TaskTitlePills, EachLinkIsAPillThatOpensItsItemOnEitherLine)
{
    TaskRowPainter painter(theme::AppColors{});
    const ListItem item = taskItem(twoLinks());
    const RowGeometry g = painter.layOut(item, {}, 600, kToday);
    // Fatal, because the pills are dereferenced on the next line.
    ASSERT_TRUE(g.titlePills);
    EXPECT_EQ(g.titlePills->displayText(), QStringLiteral("Call @Ann about @Plan"));
    ASSERT_EQ(g.links.size(), 2);
    EXPECT_EQ(g.links[0].route, QStringLiteral("/people/") + kAnn);
    EXPECT_EQ(g.links[1].route, QStringLiteral("/notes/") + kPlan);
    // Link rectangles share the title rectangle's coordinates, so their centres go to hitAt
    // without an offset.
    for (const RowGeometry::Link &link : g.links) {
        const task_lists::RowHit hit = painter.hitAt(g, item, link.rect.center(), false);
        EXPECT_EQ(hit.part, RowPart::titleLink);
        EXPECT_EQ(hit.route, link.route);
        ASSERT_TRUE(hit.mention);
        EXPECT_TRUE(g.title.contains(link.rect.center()));
    }
    EXPECT_EQ(g.links[0].mention->title, QStringLiteral("Ann"));
    // Two pixels in from the left lies on "Call ", the text before the first pill, so it counts as
    // the row body although it is inside the title.
    EXPECT_EQ(painter.hitAt(g, item, g.title.topLeft() + QPointF(2, 10), false).part, RowPart::body);

    // Narrow: the second pill wraps onto the second line and still opens its note.
    const RowGeometry narrow = painter.layOut(item, {}, 200, kToday);
    ASSERT_TRUE(narrow.titlePills);
    EXPECT_EQ(narrow.titlePills->lineCount(), 2);
    // Two lines of 20 pixels each.
    EXPECT_DOUBLE_EQ(narrow.title.height(), 40);
    ASSERT_EQ(narrow.links.size(), 2);
    // The one pixel of slack lets the boxes on neighbouring lines touch; a second pill still on
    // the first line would fail.
    EXPECT_GT(narrow.links[1].rect.top(), narrow.links[0].rect.bottom() - 1);
    EXPECT_EQ(painter.hitAt(narrow, item, narrow.links[1].rect.center(), false).route, narrow.links[1].route);
}

TEST(TaskTitlePills, PlainTitlesAndUnsafeIdsStayAsTheyWere)
{
    TaskRowPainter painter(theme::AppColors{});
    const RowGeometry plain = painter.layOut(taskItem(QStringLiteral("Buy milk (2 l)")), {}, 600, kToday);
    EXPECT_FALSE(plain.titlePills);
    // A title without links is kept as text lines, with no pills object at all.
    EXPECT_EQ(plain.titleLines, QStringList{QStringLiteral("Buy milk (2 l)")});
    EXPECT_TRUE(plain.links.isEmpty());

    // An id that would lead elsewhere as a route is drawn as a pill but opens nothing.
    const RowGeometry unsafe =
        painter.layOut(taskItem(QStringLiteral("See [@Ann](person:x/../../settings)")), {}, 600, kToday);
    ASSERT_TRUE(unsafe.titlePills);
    // Pills and links are separate lists: pills holds what is drawn, links only what can be
    // opened. Put after "/people/", this id would give "/people/x/../../settings", which resolves
    // to "/settings".
    EXPECT_EQ(unsafe.titlePills->pills().size(), 1);
    EXPECT_TRUE(unsafe.links.isEmpty());
}

// Paints the same title open and completed and compares, for each, the darkest pixel row inside
// the pill. The name has a space in it, so letters alone leave gaps in a row that a strike line
// fills.
TEST(TaskTitlePills, ACompletedRowStrikesThroughTheTextAndThePills)
{
    TaskRowPainter painter(theme::AppColors{});
    const auto inkAcross = [&](bool completed) {
        const ListItem item = taskItem(QStringLiteral("[@Ann Lee](person:%1) plans").arg(kAnn), completed);
        const RowGeometry g = painter.layOut(item, {}, 500, kToday);
        QImage image(500, int(g.height), QImage::Format_ARGB32_Premultiplied);
        // Pixels the painter leaves untouched must count as light.
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is read.
            QPainter p(&image);
            painter.paint(p, item, {}, g, {}, {});
        }
        // Across the label, space included, only a strike line darkens one pixel row end to end.
        const QRectF pill = g.titlePills->pills().first().box.translated(g.title.topLeft());
        // Holds the largest number of dark pixels found in one row of the pill.
        int most = 0;
        for (int y = int(pill.top()) + 2; y < int(pill.bottom()) - 1; ++y) {
            int dark = 0;
            // Seven pixels are left out at each side, which is why the second value returned is
            // the pill's width less 14: a pill 64 wide gives 50 columns to fill.
            for (int x = int(pill.left()) + 7; x < int(pill.right()) - 7; ++x)
                dark += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
            most = std::max(most, dark);
        }
        return std::pair(most, int(pill.width()) - 14);
    };
    const auto [openDark, width] = inkAcross(false);
    const auto [doneDark, doneWidth] = inkAcross(true);
    // With 60 columns, an open row must stay under 45 dark pixels in its darkest line, and a
    // completed one must reach at least 58.
    EXPECT_LT(openDark, width * 3 / 4);
    EXPECT_GE(doneDark, doneWidth - 2);
}

TEST(NoteCardPills, TheTitleAndThePreviewShowTheirLinksAsPills)
{
    TaskRowPainter painter(theme::AppColors{});
    const ListItem item =
        noteItem(QStringLiteral("Week with [@Ann](person:%1)").arg(kAnn),
                 QStringLiteral("Read [[[Plan]]](note:%1) first, then everything else in the folder").arg(kPlan));
    const RowGeometry g = painter.layOutNoteCard(item, {}, 420, toolkit::time::Timestamp::utc(2026, 1, 1));
    ASSERT_TRUE(g.titlePills);
    ASSERT_TRUE(g.descriptionPills);
    EXPECT_EQ(g.descriptionPills->displayText(),
              QStringLiteral("Read @Plan first, then everything else in the folder"));
    // The title's links come before the preview's in the one shared list, so index 1 is the note
    // named in the preview.
    ASSERT_EQ(g.links.size(), 2);
    EXPECT_EQ(g.links[1].route, QStringLiteral("/notes/") + kPlan);
    EXPECT_TRUE(g.descriptionRect.contains(g.links[1].rect.center()));
    bool found = false;
    // A link in the preview is also reported as titleLink, so the route is what tells the two
    // links of this card apart.
    for (const task_lists::RowHit &hit : painter.noteParts(g, item, false))
        found = found || (hit.part == RowPart::titleLink && hit.route == g.links[1].route && hit.mention);
    EXPECT_TRUE(found);
    // The meta line stays under the preview.
    EXPECT_GE(g.meta.top(), g.descriptionRect.bottom());

    // A stored document's mention names its item: the preview shows it as a pill, in the form typed.
    const ListItem stored = noteItem(
        QStringLiteral("Week"), QStringLiteral("Ask Ann"),
        QStringLiteral(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[)"
                       R"({"insert":"Ask "},{"insert":"\uFFFC","attributes":{"mention":{"id":"%1","type":"person",)"
                       R"("name":"Ann","triggerType":"wikiLink"}}},{"insert":" today"}]}}]}})")
            .arg(kAnn));
    // The stored content says only "Ask Ann", while the delta adds " today" and a mention. The
    // text expected below therefore shows that the preview was built from the delta.
    const RowGeometry fromDelta = painter.layOutNoteCard(stored, {}, 420, toolkit::time::Timestamp::utc(2026, 1, 1));
    ASSERT_TRUE(fromDelta.descriptionPills);
    EXPECT_EQ(fromDelta.descriptionPills->displayText(), QStringLiteral("Ask @Ann today"));
    ASSERT_EQ(fromDelta.descriptionPills->pills().size(), 1);
    // The form follows the mention's triggerType, not its type: this one names a person but was
    // typed as a wiki link.
    EXPECT_EQ(fromDelta.descriptionPills->pills()[0].span.form, mention_text::MentionTriggerType::wikiLink);
    // The title "Week" has no link, so the single entry belongs to the preview.
    ASSERT_EQ(fromDelta.links.size(), 1);
    EXPECT_EQ(fromDelta.links[0].route, QStringLiteral("/people/") + kAnn);

    const RowGeometry plain = painter.layOutNoteCard(noteItem(QStringLiteral("Week"), QStringLiteral("Plain text")),
                                                     {}, 420, toolkit::time::Timestamp::utc(2026, 1, 1));
    EXPECT_FALSE(plain.titlePills);
    EXPECT_FALSE(plain.descriptionPills);
}

// Holds a shown list with one row of two pills, and turns the opening of a route into an entry in
// a string list. The clock is declared before the container and the view, so it outlives both.
class TaskListPillHover : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<task_lists::TaskListView>(container);
        view->resize(600, 400);
        task_lists::TaskListHooks hooks;
        hooks.openRoute = [this](const QString &route) { opened.append(route); };
        view->setHooks(std::move(hooks));
        // Covers the first fill and show only, as the scope ends with SetUp.
        toolkit::motion::ReducedMotionScope still(true);
        view->setItems({taskItem(twoLinks())});
        view->show();
        // Lets pending events run, so that row 0 has its geometry before a test asks for it.
        QApplication::processEvents();
    }
    // Ends the view while everything it refers to still exists. Left to member destruction, opened
    // would go first, as it is declared last, and the route hook writes to it.
    void TearDown() override { view.reset(); }

    // Takes a position in the viewport. The event is sent, not posted, so it has been handled by
    // the time this returns, and the real cursor plays no part.
    void moveTo(QPoint pos)
    {
        QMouseEvent event(QEvent::MouseMove, pos, view->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier, QPointingDevice::primaryPointingDevice());
        QApplication::sendEvent(view->viewport(), &event);
    }
    // Searches by object name below the view, and gives null while there is no card. A card that
    // is hidden but not yet deleted can still be found.
    [[nodiscard]] QWidget *card() const { return view->findChild<QWidget *>(QStringLiteral("mentionHoverCard")); }
    // Link rectangles are relative to their row, so the row's own corner is added. Row 0 must have
    // geometry and the index must be in range; nothing here checks it.
    [[nodiscard]] QPoint pillCenter(int link) const
    {
        const RowGeometry *g = view->geometryOf(0);
        return (g->links[link].rect.center() + view->itemRect(0).topLeft()).toPoint();
    }

    toolkit::time::FakeTime time;
    toolkit::state::Container container;
    std::unique_ptr<task_lists::TaskListView> view;
    QStringList opened;
};

TEST_F(TaskListPillHover, RestingOnAPillShowsItsCardWhoseClickOpensTheItem)
{
    ASSERT_NE(view->geometryOf(0), nullptr);
    ASSERT_EQ(view->geometryOf(0)->links.size(), 2);
    moveTo(pillCenter(0));
    // The card is due at 300 ms: nothing at 299, shown one step later.
    time.advance(std::chrono::milliseconds(299));
    EXPECT_EQ(card(), nullptr);
    time.advance(std::chrono::milliseconds(1));
    QWidget *shown = card();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->accessibleName(), QStringLiteral("Ann"));

    // Off the pill: the card waits 150 ms for the pointer, then goes.
    moveTo(view->itemRect(0).topLeft() + QPoint(300, 30));
    time.advance(std::chrono::milliseconds(100));
    EXPECT_NE(card(), nullptr);
    // 100 and 60 make 160 ms, just past the wait.
    time.advance(std::chrono::milliseconds(60));
    QApplication::processEvents();
    EXPECT_TRUE(card() == nullptr || !card()->isVisible());

    // The other pill's card takes the click and opens its note.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deferred deletes were flushed first, so that the lookup by name cannot return the first
    // pill's old card.
    moveTo(pillCenter(1));
    time.advance(std::chrono::milliseconds(300));
    ASSERT_NE(card(), nullptr);
    EXPECT_EQ(card()->accessibleName(), QStringLiteral("Plan"));
    QTest::mouseClick(card(), Qt::LeftButton, {}, QPoint(20, 20));
    // The exact list also shows that resting on pills opened nothing by itself.
    EXPECT_EQ(opened, QStringList{QStringLiteral("/notes/") + kPlan});

    // A scroll takes the pill away from under the card: the card goes with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<ListItem> many{taskItem(twoLinks())};
    // Thirty more rows make the list taller than the 400 pixel view, so the scroll bar has room to
    // move.
    for (int i = 0; i < 30; ++i) {
        models::Task t = task_views_testing::task(QStringLiteral("more%1").arg(i), i + 1);
        t.title = QStringLiteral("Task %1").arg(i);
        many.append(ListItem::taskRow(t, {}));
    }
    view->setItems(many);
    QApplication::processEvents();
    moveTo(pillCenter(0));
    time.advance(std::chrono::milliseconds(300));
    ASSERT_NE(card(), nullptr);
    // Neither the pointer nor the clock moves after this, so the card must go because of the
    // scroll and not because its wait ran out.
    view->verticalScrollBar()->setValue(40);
    QApplication::processEvents();
    EXPECT_TRUE(card() == nullptr || !card()->isVisible());
}

} // namespace title_pills_test
