// A project's board as a new user meets it: opened from the sidebar, the first Ctrl+F opens find
// and the board takes the page's width;
// a card nudged by a few pixels at the board's edge stays where it was while a real drag moves
// it to another column; and on the narrow window a wheel notch, a page dot and a swipe each turn
// the board by one column.

#include "tests/flows/flow_test.h"

#include "app/components/paging/ui/board_column_strip.h"
#include "app/components/paging/ui/column_page_dots.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <functional>

namespace flows {
namespace {

class BoardFlow : public FlowTest {
protected:
    // A project in an area (the narrow window's drawer lists the areas' projects), three sections
    // with a card or two each, shown as a board.
    void createProject()
    {
        createAccount();
        const QString area = create(QStringLiteral("/areas"), Json{{"name", "Work"}});
        m_project = create(QStringLiteral("/projects"), Json{{"name", "Launch"}, {"area_id", area.toStdString()}});
        put(QStringLiteral("/projects/") + m_project, Json{{"view_mode", "board"}});
        const std::pair<const char *, QStringList> sections[] = {
            {"Plan", {QStringLiteral("Draft the brief"), QStringLiteral("Pick a date")}},
            {"Build", {QStringLiteral("Write the code")}},
            {"Ship", {QStringLiteral("Tag the release"), QStringLiteral("Tell the team")}},
        };
        for (const auto &[name, cards] : sections) {
            const QString section = create(QStringLiteral("/sections"),
                                           Json{{"name", name}, {"project_id", m_project.toStdString()}});
            m_sections.insert(QString::fromUtf8(name), section);
            for (const QString &card : cards)
                m_cards.insert(card, createTask(card, Json{{"project_id", m_project.toStdString()},
                                                           {"section_id", section.toStdString()}}));
        }
    }

    // From the sidebar, or the narrow window's drawer.
    void openBoard()
    {
        QWidget *list = find(QStringLiteral("sidebarList"));
        if (!list) {
            click(QStringLiteral("Open navigation"));
            list = waitFor(QStringLiteral("navRowList"));
        }
        ASSERT_NE(list, nullptr);
        const std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Launch"));
        ASSERT_TRUE(row);
        click(list, row->rect.center());
        openedBoard();
    }
    void openedBoard()
    {
        ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/projects/") + m_project; }))
            << "at " << location().toStdString();
        ASSERT_TRUE(waitUntil([&] { return column(QStringLiteral("Ship")) != nullptr; })) << "no board";
        settle(std::chrono::milliseconds(300));
    }

    [[nodiscard]] QWidget *board() const { return find(QStringLiteral("boardStripScroll")); }
    [[nodiscard]] QWidget *boardView() const
    {
        auto *area = qobject_cast<QAbstractScrollArea *>(board());
        return area ? area->viewport() : nullptr;
    }
    // The column as a screen reader names it ("Ship column, 2 tasks").
    [[nodiscard]] QWidget *column(const QString &title) const
    {
        const QString name = title + QStringLiteral(" column");
        return findWhere([&name](QWidget *w) { return w->accessibleName().startsWith(name); });
    }
    [[nodiscard]] QWidget *cardsOf(const QString &title) const
    {
        QWidget *shown = column(title);
        return shown ? find(QStringLiteral("boardColumnCards"), shown) : nullptr;
    }
    // The part of the column that shows in the board, in the board's viewport.
    [[nodiscard]] QRect shownPart(const QString &title) const
    {
        QWidget *shown = column(title);
        QWidget *view = boardView();
        if (!shown || !view)
            return {};
        return QRect(shown->mapTo(view, QPoint(0, 0)), shown->size()) & view->rect();
    }
    // The rightmost column that shows, however little of it.
    [[nodiscard]] QString rightmostShownColumn() const
    {
        QString rightmost;
        int right = -1;
        for (const QString &title : m_sections.keys())
            if (const QRect part = shownPart(title); !part.isEmpty() && part.right() > right) {
                right = part.right();
                rightmost = title;
            }
        return rightmost;
    }
    [[nodiscard]] QString sectionOf(const QString &card)
    {
        const Json task = stored(QStringLiteral("/tasks/") + m_cards.value(card));
        return task.value("section_id", Json()).is_string()
                   ? m_sections.key(QString::fromStdString(task["section_id"].get<std::string>()))
                   : QString();
    }
    [[nodiscard]] QString pageDotsName() const
    {
        QWidget *dots = find(QStringLiteral("boardPageDots"));
        return dots ? dots->accessibleName() : QString();
    }

    QString m_project;
    QMap<QString, QString> m_sections; // title -> id
    QMap<QString, QString> m_cards;    // title -> id
};

TEST_P(BoardFlow, TheBoardFillsThePageANudgeMovesNothingADragMovesTheCardAndEveryColumnIsReachable)
{
    createProject();
    signInThroughApi();
    openBoard();
    // The first Ctrl+F, with the keyboard where the click on the project's row left it, opens find.
    key(Qt::Key_F, Qt::ControlModifier);
    QWidget *findField = waitFor(QStringLiteral("listFindField"), nullptr, std::chrono::seconds(2));
    ASSERT_NE(findField, nullptr) << "Ctrl+F opened no find";
    EXPECT_TRUE(findField->hasFocus());
    key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !find(QStringLiteral("listFindField")); }));
    QWidget *view = boardView();
    ASSERT_NE(view, nullptr);

    if (width() >= 1000) {
        // The columns spread over the page, not a reading column in its middle.
        QWidget *page = find(QStringLiteral("projectScreen"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(find(QStringLiteral("boardColumnStrip"))->width(), page->width());
        const QRect plan = shownPart(QStringLiteral("Plan"));
        const QRect ship = shownPart(QStringLiteral("Ship"));
        EXPECT_LT(plan.left(), view->width() / 8) << "the first column starts at " << plan.left();
        EXPECT_GT(ship.right(), view->width() * 3 / 4)
            << "the last column ends at " << ship.right() << " of " << view->width();
    }

    // A card of the rightmost column that shows, picked up by the board's edge.
    const QString edge = rightmostShownColumn();
    ASSERT_FALSE(edge.isEmpty());
    QWidget *cards = cardsOf(edge);
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !accessibleItems(cards).isEmpty(); }));
    const std::optional<AccessibleItem> row = accessibleItems(cards).front();
    const QString card = row->name;
    const QRect shown = QRect(cards->mapTo(view, row->rect.topLeft()), row->rect.size()) & view->rect();
    ASSERT_FALSE(shown.isEmpty());
    // In the board's viewport, as near its right edge as the card lets it be.
    const QPoint grip(std::min(shown.right() - 8, view->width() - 20), shown.center().y());
    QScrollBar *across = qobject_cast<QAbstractScrollArea *>(board())->horizontalScrollBar();
    const int before = across->value();

    // A 4 px nudge, then held there a moment, as still as a hand keeps it (a pixel to and fro),
    // and let go.
    press(view, grip);
    for (const int dx : {1, 2, 3, 4, 3, 4, 3, 4}) {
        moveTo(view, grip - QPoint(dx, 0));
        settle(std::chrono::milliseconds(50));
    }
    settle(std::chrono::milliseconds(100));
    EXPECT_EQ(across->value(), before) << "the board moved under a still pointer";
    release(view, grip - QPoint(4, 0));
    ASSERT_EQ(sectionOf(card).toStdString(), edge.toStdString()) << "the nudge moved the card";
    // Within the slop the press was a click: the card opened.
    if (location() != QStringLiteral("/projects/") + m_project) {
        click(QStringLiteral("Back"));
        openedBoard();
    }
    view = boardView();
    ASSERT_NE(view, nullptr);

    // A real drag onto the column to its left.
    const QString other = edge == QStringLiteral("Ship") ? QStringLiteral("Build") : QStringLiteral("Plan");
    const QRect into = shownPart(other);
    ASSERT_FALSE(into.isEmpty()) << other.toStdString() << " does not show beside " << edge.toStdString();
    drag(view, grip, QPoint(into.center().x(), grip.y()));
    EXPECT_TRUE(waitUntil([&] { return sectionOf(card) == other; }))
        << "the card dropped on " << other.toStdString() << " is in " << sectionOf(card).toStdString();

    if (width() >= 1000)
        return;
    // The narrow window shows a column at a time, with dots below.
    ASSERT_TRUE(waitUntil([&] { return pageDotsName() == QStringLiteral("Column 1 of 4"); }))
        << "the dots read \"" << pageDotsName().toStdString() << "\"";
    // The dots name the column the board turns to; the next turn waits until it rests there.
    auto *strip = qobject_cast<paging::BoardColumnStrip *>(find(QStringLiteral("boardColumnStrip")));
    auto *dots = qobject_cast<paging::ColumnPageDots *>(find(QStringLiteral("boardPageDots")));
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(dots, nullptr);
    const auto turnedTo = [&](int page) {
        const QString name = QStringLiteral("Column %1 of 4").arg(page + 1);
        return waitUntil([&] { return pageDotsName() == name && !strip->isSettling(); }, std::chrono::seconds(2));
    };
    const struct {
        const char *name;
        std::function<void()> turn;
    } turns[] = {
        {"a wheel notch over the column", [&] { wheel(view, view->rect().center(), QPoint(0, -120)); }},
        {"a click on the next dot",
         [&] {
             int x = 0;
             while (x < dots->width() && dots->pageForClick(x) != dots->currentPage() + 1)
                 ++x;
             click(dots, QPoint(x + 2, 3));
         }},
        {"a finger swiped to the left below the columns",
         [&] {
             const QPoint start(view->width() / 2, view->height() - 4);
             swipe(view, start, start - QPoint(120, 0));
         }},
    };
    for (const auto &turn : turns) {
        SCOPED_TRACE(turn.name);
        const int from = dots->currentPage();
        turn.turn();
        EXPECT_TRUE(turnedTo(from + 1)) << "the dots read \"" << pageDotsName().toStdString() << "\"";
    }
}

VARNOSET_FLOW_WIDTHS(BoardFlow);

} // namespace
} // namespace flows
