// The tags screen over a real server: its subtitle and groups, search with the "Unused" group
// only without a query, a dragged row's order sent to the server, and the screen and the tag
// dialogs rendered light and dark.

#include "tests/app/features/tags/tags_test_support.h"

#include "app/components/dragdrop/ui/row_drop_slots.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/tags/state/tag_screen_rules.h"
#include "app/features/tags/ui/tag_dialogs.h"
#include "app/features/tags/ui/tags_screen.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/support/screen_shots.h"

#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>
#include <QTest>

namespace {

using namespace tags_test;

// Builds the tags screen on a window with tags from the server and reads the outcome from its
// model, labels, drop slots and overlays. Tests make their tags and choose the sort before they
// construct the screen. A move is not awaited by its caller, so the drag tests poll the server
// until the new order is there. Tests that need row geometry show the widget and wait for it to be
// exposed first, since they aim at rectangles of laid-out rows.
class TagsScreenOnServer : public TagsOnServer {
protected:
    // gtest runs this once, ahead of the first test of the suite and so before any of its widgets
    // is made.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // Work carries a task; Home and Errands carry nothing.
    void makeTags()
    {
        // Home is made before Errands, yet the screen test expects Errands first, so the order of
        // creation cannot pass for the sorted one.
        m_work = makeServerTag("Work");
        m_home = makeServerTag("Home");
        m_errands = makeServerTag("Errands");
        tagOnServer(makeServerTask("Plan").id, {m_work});
        (void)tagList();
    }
    // Group headings are rows of the model too, so "Unused" turns up among the tag names.
    static QStringList rowTexts(const tags::TagsScreen &screen)
    {
        QStringList texts;
        for (int row = 0; row < screen.model()->rowCount(); ++row)
            texts.append(screen.model()->index(row).data(Qt::DisplayRole).toString());
        return texts;
    }
    // The stored sort is the list preferences' own concern; the screen takes the unit's value.
    void useManualSort() { window().overrideValue(task_views::tagSortProvider, models::TagSort::manual); }

    // Ids given by the server, empty until makeTags() has run.
    QString m_work, m_home, m_errands;
};

TEST_F(TagsScreenOnServer, TheSubtitleGroupsAndSearchFollowTheTags)
{
    makeTags();
    tags::TagsScreen screen(window());
    EXPECT_EQ(screen.header()->subtitleLabel()->text(), "3 tags · 2 unused");
    EXPECT_EQ(rowTexts(screen), (QStringList{"Work", "Unused", "Errands", "Home"}));
    EXPECT_EQ(screen.shown(), tags::TagsScreen::Shown::list);

    screen.setSearching(true);
    EXPECT_FALSE(screen.searchField()->isHidden());
    // "o" is in Work and Home but not in Errands. Home is unused and still follows Work directly,
    // as the heading is left out.
    screen.setQuery("o");
    EXPECT_EQ(rowTexts(screen), (QStringList{"Work", "Home"})) << "no Unused group with a query";
    screen.setQuery("## ");
    EXPECT_EQ(rowTexts(screen), (QStringList{"Work", "Unused", "Errands", "Home"})) << "marks alone are no query";
    screen.setQuery("zzz");
    EXPECT_EQ(screen.shown(), tags::TagsScreen::Shown::noMatch);
    EXPECT_EQ(screen.noMatchLabel()->text(), "No tags match \"zzz\"");
    // The query is still "zzz" here. If closing left it in place, the screen would go on showing
    // the no-match text with no field to change it in.
    screen.setSearching(false);
    EXPECT_TRUE(screen.searchField()->isHidden());
    EXPECT_EQ(screen.shown(), tags::TagsScreen::Shown::list) << "closing the search clears the query";
}

TEST_F(TagsScreenOnServer, WithoutTagsTheScreenSaysNoneYet)
{
    tags::TagsScreen screen(window());
    EXPECT_EQ(screen.header()->subtitleLabel()->text(), "None yet");
    EXPECT_EQ(screen.shown(), tags::TagsScreen::Shown::empty);
}

TEST_F(TagsScreenOnServer, DraggingTheFirstOfThreeRowsToTheEndSendsTheNewOrder)
{
    const QString one = makeServerTag("One");
    const QString two = makeServerTag("Two");
    const QString three = makeServerTag("Three");
    useManualSort();
    ASSERT_EQ(tagList().size(), 3);
    tags::TagsScreen screen(window());
    ASSERT_TRUE(screen.model()->groups().reorderable);
    // None of these tags is on an item, yet all three are main rows: under the manual sort the
    // unused ones are not set apart.
    ASSERT_EQ(screen.model()->mainIds(), (QStringList{one, two, three}));
    // The second number is a gap between rows, counted before the row is taken out. Three rows
    // have gaps 0 to 3, so 3 is behind the last and {one, two, three} becomes {two, three, one}.
    screen.moveRow(0, 3);
    EXPECT_TRUE(waitUntil([&] { return serverTagNames() == QStringList{"Two", "Three", "One"}; }));
    EXPECT_EQ(screen.model()->mainIds(), (QStringList{two, three, one}));
}

TEST_F(TagsScreenOnServer, ARowsMoreButtonOpensItsMenuAtTheButtonAndNotThePage)
{
    makeTags();
    QStringList pushed;
    entities::EntityNavigator navigator;
    // Replaces the real navigation with a record, so that a click which also opens the tag's page
    // shows up as an entry in pushed.
    navigator.push = [&](const QString &location) { pushed << location; };
    window().notifier(entities::entityNavigatorProvider).set(navigator);
    QWidget host;
    host.resize(1000, 640);
    auto *layout = new QVBoxLayout(&host);
    auto *screen = new tags::TagsScreen(window(), &host);
    layout->addWidget(screen);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QListView *list = screen->findChild<QListView *>(QStringLiteral("tagsList"));
    ASSERT_TRUE(list);
    // The button is drawn by the row delegate and is no widget of its own, so its place is worked
    // out from the row's rectangle, in viewport coordinates.
    const QRect more = tags::TagRowDelegate::actionsRect(list->visualRect(screen->model()->index(0)));
    // mouseClick() sends events without moving the system cursor. The cursor is put there too, so
    // that code reading QCursor::pos() sees the same point as the click.
    QCursor::setPos(list->viewport()->mapToGlobal(more.center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, more.center());
    overlay::OverlayStack *stack = overlay::OverlayStack::existing(screen);
    ASSERT_TRUE(stack && stack->top()) << "the menu";
    // The card and the button have different parents, so both are mapped to the host before they
    // are compared.
    const QRect card(stack->top()->card()->mapTo(&host, QPoint(0, 0)), stack->top()->card()->size());
    const QRect button(list->viewport()->mapTo(&host, more.topLeft()), more.size());
    const QPoint at = button.center();
    // Distance from the button's centre to the card along one axis, and 0 when the centre lies
    // within the card's span. With the card from 900 to 1100 and the centre at 880, dx is 20.
    const int dx = std::max({card.left() - at.x(), 0, at.x() - card.right()});
    const int dy = std::max({card.top() - at.y(), 0, at.y() - card.bottom()});
    EXPECT_LT(dx + dy, 40) << "beside the button, not in the middle of the page";
    // Pending events run first, because a page opened through a queued call would otherwise come
    // too late for the check.
    testing_support::processEvents();
    EXPECT_TRUE(pushed.isEmpty()) << pushed.join(u',').toStdString();
    stack->top()->dismiss();
}

TEST_F(TagsScreenOnServer, ARowDroppedBelowTheLastGoesToTheEnd)
{
    const QString one = makeServerTag("One");
    (void)makeServerTag("Two");
    (void)makeServerTag("Three");
    useManualSort();
    ASSERT_EQ(tagList().size(), 3);
    tags::TagsScreen screen(window());
    screen.resize(1000, 640);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    ASSERT_TRUE(screen.model()->groups().reorderable);
    QListView *list = screen.findChild<QListView *>(QStringLiteral("tagsList"));
    ASSERT_TRUE(list);
    const QRect last = list->visualRect(screen.model()->index(screen.model()->rowCount() - 1));
    ASSERT_LT(last.bottom() + 40, list->viewport()->height()) << "room under the rows";
    // The payload carries the dragged tag's id and 0, the row it starts from.
    const dragdrop::Payload payload = tags::TagRowDrag{one, 0};
    // The point is 30 pixels below the last row, within the 40 that the assertion above found
    // free, so it lies on no row and still inside the list.
    const std::optional<dragdrop::DropHit> hit =
        screen.dropSlots()->resolveAt(payload, QPoint(last.center().x(), last.bottom() + 30));
    ASSERT_TRUE(hit) << "the empty space under the order takes the drop";
    screen.dropSlots()->dropped(payload, *hit);
    EXPECT_TRUE(waitUntil([&] { return serverTagNames() == QStringList{"Two", "Three", "One"}; }));
}

TEST_F(TagsScreenOnServer, TheScreenAndTheDialogsRenderLightAndDark)
{
    makeTags();
    // qWait() keeps the event loop running, so queued work and animations can go on before the
    // picture is taken.
    const auto settle = [] { QTest::qWait(500); };
    screen_shots::renderInBothThemes(
        "tags_screen_groups", QSize(1000, 640),
        [&](QWidget *w) { w->layout()->addWidget(new tags::TagsScreen(window(), w)); }, settle);
    screen_shots::renderInBothThemes(
        "tags_screen_no_match", QSize(560, 520),
        [&](QWidget *w) {
            auto *screen = new tags::TagsScreen(window(), w);
            w->layout()->addWidget(screen);
            screen->setSearching(true);
            // The query alone decides what the screen shows. The field gets the same text so that
            // the picture has both in agreement.
            screen->searchField()->setText("zzz");
            screen->setQuery("zzz");
        },
        settle);
    screen_shots::renderInBothThemes(
        "tags_screen_empty", QSize(1000, 560),
        [&](QWidget *w) {
            // Empties the window's list alone; the tags stay on the server.
            window().notifier(tags::tagsProvider).setTags({});
            w->layout()->addWidget(new tags::TagsScreen(window(), w));
        },
        settle);
    // Brings back the tags that the empty picture took out of the list. Without this there would
    // be no first tag to open the dialogs on.
    ASSERT_TRUE(runTask(window().notifier(tags::tagsProvider).refreshSilently()));
    const Tag work = tagList()[0];
    const auto dialog = [&](const QString &name, const std::function<void(QWidget *)> &open) {
        screen_shots::renderInBothThemes(
            name, QSize(560, 620),
            [&](QWidget *w) {
                // A blank page fills the layout, and the dialog opens over it instead of being
                // laid out itself.
                w->layout()->addWidget(new QWidget(w));
                open(w);
            },
            settle);
    };
    dialog("tags_dialog_editor", [&](QWidget *w) {
        overlay::openCardDialog(w, [&](overlay::Surface &surface) {
            return new tags::TagEditorDialog(window(), work, surface);
        });
    });
    dialog("tags_dialog_delete", [&](QWidget *w) {
        overlay::openConfirmDialog(w, "Delete tag", tags::deleteImpactText(work), "Delete", true);
    });
    dialog("tags_dialog_merge", [&](QWidget *w) {
        overlay::openCardDialog(
            w, [&](overlay::Surface &surface) { return new tags::MergeTagDialog(window(), work, surface); }, 380);
    });
    // A target picked: its row filled with the check mark.
    dialog("tags_dialog_merge_picked", [&](QWidget *w) {
        overlay::openCardDialog(
            w,
            [&](overlay::Surface &surface) {
                auto *merge = new tags::MergeTagDialog(window(), work, surface);
                // Picked before the dialog is handed over, so it is already selected when first
                // shown. value(0) gives an empty id if there is no candidate, where at(0) would be
                // out of range.
                merge->selectTarget(merge->candidateIds().value(0));
                return merge;
            },
            380);
    });
}

TEST_F(TagsScreenOnServer, TheCustomOrderRendersWithHandles)
{
    // The drag tests show that rows can be reordered under this sort, so it is set before the
    // screen is built.
    useManualSort();
    makeTags();
    screen_shots::renderInBothThemes(
        "tags_screen_custom_order", QSize(1000, 560),
        [&](QWidget *w) { w->layout()->addWidget(new tags::TagsScreen(window(), w)); },
        [] { QTest::qWait(500); });
}

} // namespace
