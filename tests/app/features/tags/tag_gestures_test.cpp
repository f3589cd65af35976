// The tag views driven with the pointer and the keys over a real server: the merge dialog's
// painted candidates (nothing chosen at rest, a click picks, Enter on the picked row merges), the
// tags list with no row marked at rest, a row dragged by its handle on the window's drag layer,
// a long press that opens a row's menu, the tag page's chip ahead of its title, and an item's
// tags row with its glyph in its window's theme.

#include "tests/app/components/dragdrop/dragdrop_support.h"
#include "tests/app/features/tags/tags_test_support.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/tags/ui/item_tags_row.h"
#include "app/features/tags/ui/tag_chips.h"
#include "app/features/tags/ui/tag_contents_page.h"
#include "app/features/tags/ui/tag_dialogs.h"
#include "app/features/tags/ui/tags_screen.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/support/screen_shots.h"
#include "toolkit/time/clock.h"

#include "app/components/dragdrop/ui/row_drop_slots.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QLayout>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace tags_test;
using dragdrop_test::sendMouse;

// Adds a real shown window to the server fixture, because the gestures need laid-out rows, focus
// and an exposed surface. Tests place a screen with show() or a dialog with openMerge().
class TagGesturesOnServer : public TagsOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // A shown window holding `content`.
    QWidget *show(QWidget *content, QSize size = {900, 640})
    {
        // Assigning the new window deletes the one before with all its children, so pointers from
        // an earlier show() or openMerge() must not be used after a second call.
        m_shown = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_shown.get());
        layout->setContentsMargins(0, 0, 0, 0);
        if (content)
            layout->addWidget(content);
        m_shown->resize(size);
        m_shown->show();
        // A non-fatal check, since the fatal ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_shown.get()));
        return m_shown.get();
    }
    // The merge dialog of `source` open over a shown window.
    tags::MergeTagDialog *openMerge(const Tag &source)
    {
        QWidget *host = show(nullptr, {700, 640});
        // Filled from inside the builder, which is the only place the dialog is made. It stays
        // null if the builder has not run, so the tests check the result before using it.
        tags::MergeTagDialog *dialog = nullptr;
        overlay::openCardDialog(host, [&](overlay::Surface &surface) {
            dialog = new tags::MergeTagDialog(window(), source, surface);
            return dialog;
        }, 380);
        // Handles the events queued by opening the dialog, so that callers do not work on a
        // half-finished layout.
        QApplication::processEvents();
        return dialog;
    }
    // Takes the first tag with this name. If there is none, the test is marked as failed but goes
    // on with an empty tag.
    Tag tagNamed(const QString &name)
    {
        for (const Tag &tag : tagList())
            if (tag.name == name)
                return tag;
        ADD_FAILURE() << name.toStdString();
        return {};
    }
    // Sends a press and a release, then handles what they queued, so the next line can check the
    // effect.
    void key(QWidget *to, Qt::Key k)
    {
        QTest::keyClick(to, k);
        QApplication::processEvents();
    }

    // As a member of the derived class it is destroyed before the members of the base fixture, so
    // the widgets go before the state held there.
    std::unique_ptr<QWidget> m_shown;
};

TEST_F(TagGesturesOnServer, TheMergeSearchShowsAboveEightTags)
{
    // The limit counts the source as well: eight tags leave seven candidates and no search field,
    // and the ninth brings the field in.
    for (int i = 0; i < 8; ++i)
        (void)makeServerTag(QStringLiteral("Tag %1").arg(i));
    tags::MergeTagDialog *eight = openMerge(tagNamed("Tag 0"));
    ASSERT_TRUE(eight);
    EXPECT_FALSE(eight->searchField()) << "eight tags: no search";
    EXPECT_EQ(eight->candidates()->rowCount(), 7) << "every tag but the source";

    (void)makeServerTag("Tag 8");
    // The provider is refreshed before the second dialog is built, so that the dialog sees the tag
    // just made.
    ASSERT_TRUE(runTask(window().notifier(tags::tagsProvider).refreshSilently()));
    // This replaces the window that held the first dialog, so `eight` is no longer valid from here
    // on.
    tags::MergeTagDialog *nine = openMerge(tagNamed("Tag 0"));
    ASSERT_TRUE(nine && nine->searchField());
    EXPECT_FALSE(nine->searchField()->lineEdit()->hasFocus()) << "not focused at first";
    // Among "Tag 1" to "Tag 8", the candidates left without the source, only the last contains an
    // 8.
    nine->setQuery("8");
    EXPECT_EQ(nine->candidateIds(), QStringList{tagNamed("Tag 8").id});
    nine->setQuery("zzz");
    // isHidden() tells whether the widget itself was hidden, while isVisible() would also be false
    // because of a hidden parent.
    EXPECT_TRUE(nine->candidates()->isHidden());
    EXPECT_EQ(nine->emptyLabel()->text(), "No tags match \"zzz\".");
}

TEST_F(TagGesturesOnServer, WithOneTagThereIsNothingToMergeInto)
{
    (void)makeServerTag("Only");
    tags::MergeTagDialog *dialog = openMerge(tagNamed("Only"));
    ASSERT_TRUE(dialog);
    // The source is never its own target, so a single tag leaves no candidates. The text differs
    // from the one for a search without a match.
    EXPECT_TRUE(dialog->candidates()->isHidden());
    EXPECT_EQ(dialog->emptyLabel()->text(), "You have no other tags to merge into.");
    EXPECT_FALSE(dialog->mergeButton()->isEnabled());
}

TEST_F(TagGesturesOnServer, AClickPicksTheTargetAndEnterOnItMerges)
{
    const QString from = makeServerTag("Draft");
    const QString into = makeServerTag("Writing");
    (void)makeServerTag("Home");
    // The task carries only the source tag, so finding just the target on it afterwards shows that
    // the merge moved the tagging.
    const QString task = makeServerTask("Outline").id;
    tagOnServer(task, {from});
    tags::MergeTagDialog *dialog = openMerge(tagNamed("Draft"));
    ASSERT_TRUE(dialog);
    pickers::PickerRowList *list = dialog->candidates();
    EXPECT_EQ(list->highlighted(), -1) << "no row marked at rest";
    EXPECT_FALSE(dialog->mergeButton()->isEnabled());

    // The row is looked up by id, so the test does not depend on the order of the candidates. A
    // missing id gives -1 and stops the test at the next line.
    const int writing = int(dialog->candidateIds().indexOf(into));
    ASSERT_GE(writing, 0);
    // Rows are painted, not widgets of their own, so the click goes to the viewport at the centre
    // of the row's rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(writing).center());
    EXPECT_TRUE(list->hasFocus()) << "the click takes the focus for the rows";
    EXPECT_EQ(list->highlighted(), writing);
    EXPECT_TRUE(dialog->mergeButton()->isEnabled());

    // The keys move the focused row; Space on another row picks it, not a merge.
    key(list, writing == 0 ? Qt::Key_Down : Qt::Key_Up);
    // With two candidates the step above always lands on "Home". If "Writing" is row 1, Up goes to
    // row 0 and Space picks it; Down and Space then pick "Writing" again, and only Return merges.
    key(list, Qt::Key_Space);
    EXPECT_EQ(serverTagNames().size(), 3) << "a row picked by the keys does not merge yet";
    key(list, writing == 0 ? Qt::Key_Up : Qt::Key_Down);
    key(list, Qt::Key_Space);
    key(list, Qt::Key_Return);
    // The merge finishes on the server some time after the key, so its result is waited for. The
    // task's tags are read only once "Draft" is gone.
    EXPECT_TRUE(waitUntil([&] { return !serverTagNames().contains("Draft"); }));
    EXPECT_EQ(serverTagsOf("task", task), QStringList{into}) << "merged into the row picked last";
}

TEST_F(TagGesturesOnServer, TheTagsListMarksNoRowAtRest)
{
    (void)makeServerTag("Alpha");
    (void)makeServerTag("Beta");
    (void)tagList();
    auto *screen = new tags::TagsScreen(window());
    show(screen);
    // The list gets both the focus and a current row, the two states in which a mark would be
    // painted if there were one.
    screen->list()->setFocus(Qt::OtherFocusReason);
    screen->list()->setCurrentIndex(screen->model()->index(0));
    QApplication::processEvents();
    // The image has the size of the viewport, so the rectangles from visualRect() can be used as
    // pixel positions in it.
    QImage image(screen->list()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    screen->list()->viewport()->render(&image);
    // A spot of each row left of its dot: the current row is painted as the other.
    const QRect first = screen->list()->visualRect(screen->model()->index(0));
    const QRect second = screen->list()->visualRect(screen->model()->index(1));
    // Six pixels in from the left edge and halfway down is the same spot in both rows, so a mark
    // behind the current row would make the colours differ.
    EXPECT_EQ(image.pixel(first.left() + 6, first.center().y()), image.pixel(second.left() + 6, second.center().y()));
}

TEST_F(TagGesturesOnServer, ARowDraggedByItsHandleToTheEndSendsTheNewOrder)
{
    const QString one = makeServerTag("One");
    const QString two = makeServerTag("Two");
    const QString three = makeServerTag("Three");
    // Set before the screen is built, so that the screen starts in the manual order, the one a
    // drag changes.
    window().overrideValue(task_views::tagSortProvider, models::TagSort::manual);
    ASSERT_EQ(tagList().size(), 3);
    auto *screen = new tags::TagsScreen(window());
    show(screen);
    QWidget *viewport = screen->list()->viewport();
    const QRect first = screen->list()->visualRect(screen->model()->index(0));
    // The delegate paints the handle, so its place is worked out from the row's rectangle. The
    // press, the move and the drag layer all take global positions.
    const QPoint handle = viewport->mapToGlobal(tags::TagRowDelegate::handleRect(first).center());
    sendMouse(viewport, QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    // A move reports no button of its own, only the left one still held. These 12 pixels are
    // enough to start the drag, which the test then steers through the layer.
    sendMouse(viewport, QEvent::MouseMove, handle + QPoint(0, 12), Qt::NoButton, Qt::LeftButton);
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(viewport);
    ASSERT_TRUE(layer && layer->isDragging());
    const QRect last = screen->list()->visualRect(screen->model()->index(2));
    // Four pixels above the bottom of the last row is in its lower part, which means the place
    // after it. Three rows have places 0 to 3, so that is 3.
    const QPoint target = viewport->mapToGlobal(QPoint(last.center().x(), last.bottom() - 4));
    layer->moveTo(target);
    EXPECT_EQ(screen->dropSlots()->hoveredPosition(), 3) << "below the last row";
    layer->release(target);
    // The model has the new order as soon as the row is released, with "One" moved from first to
    // last; the server's order follows later and is waited for.
    EXPECT_EQ(screen->model()->mainIds(), (QStringList{two, three, one})) << "at once";
    EXPECT_TRUE(waitUntil([&] { return serverTagNames() == QStringList{"Two", "Three", "One"}; }));
}

TEST_F(TagGesturesOnServer, ALongPressOpensTheRowsMenuAndOpensNothing)
{
    (void)makeServerTag("Alpha");
    (void)tagList();
    // The fake time is in place before the screen is made, so the long press runs on it and
    // advance() decides when it is due, without real waiting.
    toolkit::time::FakeTime time;
    QStringList opened;
    entities::EntityNavigator navigator;
    navigator.push = [&](const QString &location) { opened.append(location); };
    window().notifier(entities::entityNavigatorProvider).set(std::move(navigator));
    auto *screen = new tags::TagsScreen(window());
    QWidget *host = show(screen);
    QWidget *viewport = screen->list()->viewport();
    // Row 0 is the "Unused" header.
    ASSERT_TRUE(screen->model()->tagAt(1));
    const QPoint at = screen->list()->visualRect(screen->model()->index(1)).center();
    // The button stays down while the time moves. Nothing may open at 499 ms and the menu must be
    // there at 501 ms, which puts the limit between the two.
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    time.advance(std::chrono::milliseconds(499));
    QApplication::processEvents();
    EXPECT_TRUE(host->findChildren<overlay::Surface *>().isEmpty());
    time.advance(std::chrono::milliseconds(2));
    QApplication::processEvents();
    EXPECT_FALSE(host->findChildren<overlay::Surface *>().isEmpty()) << "the menu is open";
    // This release ends the long press. Were it also taken as a click, the tag's page would open
    // along with the menu.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty()) << "the release after a long press opens no page";
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    EXPECT_EQ(opened, QStringList{"/tags/" + screen->model()->tagAt(1)->id}) << "a plain click does";
}

TEST_F(TagGesturesOnServer, DeleteMovesTheFocusToANeighbourThenAsks)
{
    (void)makeServerTag("Alpha");
    (void)makeServerTag("Beta");
    (void)tagList();
    auto *screen = new tags::TagsScreen(window());
    QWidget *host = show(screen);
    QListView *list = screen->list();
    // Rows: "Unused", Alpha, Beta.
    ASSERT_EQ(screen->model()->tagAt(2)->name, "Beta");
    list->setFocus();
    // Delete acts on the current row, so it is set to "Beta", the last one, which has no row after
    // it to take the focus.
    list->setCurrentIndex(screen->model()->index(2));
    key(list, Qt::Key_Delete);
    EXPECT_EQ(list->currentIndex().row(), 1) << "the last row gives the focus to the one before";
    EXPECT_TRUE(waitUntil([&] { return !host->findChildren<overlay::Surface *>().isEmpty(); })) << "it asks first";
    // Both tags must still be there, since the key has only opened the question.
    EXPECT_EQ(serverTagNames().size(), 2) << "nothing deleted before the answer";
}

TEST_F(TagGesturesOnServer, TheTagPageShowsTheChipOnlyForAKnownTag)
{
    const QString id = makeServerTag("Garden");
    (void)tagList();
    tags::TagContentsPage known(window(), id);
    // The chip may not be there right after the page is built, so it is waited for before it is
    // used.
    ASSERT_TRUE(waitUntil([&] { return known.chip() != nullptr; }));
    EXPECT_EQ(known.chip()->tag().name, "Garden");
    EXPECT_EQ(known.chip()->accessibleName(), "Tag: Garden");
    EXPECT_EQ(known.header()->titleLabel()->text(), "#Garden");

    tags::TagContentsPage unknown(window(), newId());
    // That something does not appear cannot be waited for, so a fixed pause gives a wrong chip the
    // time to show up.
    QTest::qWait(100);
    EXPECT_FALSE(unknown.chip()) << "no tag, no chip";
}

TEST_F(TagGesturesOnServer, AnItemsTagsRowSaysAddTagsOrNamesTheTagsAndOpensThePicker)
{
    const QString a = makeServerTag("a");
    const QString b = makeServerTag("b");
    (void)tagList();
    settleEntityTags();
    // A fresh id has no tags yet, which gives the row its empty state.
    const tags::TaggedItem item{models::TaggableEntityType::person, newId()};
    auto *row = new tags::ItemTagsRow(window(), item);
    QWidget *host = show(row, {480, 200});
    EXPECT_EQ(row->accessibleName(), "Add tags");
    EXPECT_FALSE(row->addLabel()->isHidden());
    // chips() is null while the item has no tags, so it must be checked before use.
    EXPECT_FALSE(row->chips());

    // The tags are set in the app's state by id. The row must follow that change by itself and
    // find the names, here "a, b", in the tag list.
    entityTags().setTagIds(item, {a, b});
    QApplication::processEvents();
    EXPECT_EQ(row->accessibleName(), "Tags: a, b");
    EXPECT_TRUE(row->addLabel()->isHidden());
    ASSERT_TRUE(row->chips());
    EXPECT_EQ(row->chips()->tags().size(), 2);

    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_TRUE(waitUntil([&] { return !host->findChildren<overlay::Surface *>().isEmpty(); }))
        << "the tags popover opens";
}

// A page makes its rows before it joins its window: the row's glyph takes the window's theme once
// shown, not the one it was made under.
TEST_F(TagGesturesOnServer, AnItemsTagsRowsGlyphTakesTheThemeOfItsWindow)
{
    // Made before the dark window exists and without a parent, so it cannot have that window's
    // theme yet.
    auto *row = new tags::ItemTagsRow(window(), tags::TaggedItem{models::TaggableEntityType::goal, newId()});
    m_shown = std::make_unique<QWidget>();
    theme::applyTheme(m_shown.get(), std::make_shared<const theme::Theme>(theme::buildDarkTheme()));
    auto *layout = new QVBoxLayout(m_shown.get());
    layout->addWidget(row);
    m_shown->resize(480, 120);
    m_shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_shown.get()));
    const QImage shot = m_shown->grab().toImage();
    const QPoint origin = row->mapTo(m_shown.get(), QPoint(0, 0));
    // Reads a pixel at a point of the row. The point is moved by the row's place in the window and
    // scaled to the image: with the row at (9, 9) and a ratio of 2, (1, 1) becomes (10, 10) and
    // then pixel (20, 20).
    const auto at = [&](int x, int y) { return shot.pixelColor((QPointF(origin + QPoint(x, y)) * shot.devicePixelRatio()).toPoint()); };
    const QColor background = at(1, 1);
    // Adds up the differences of the three channels, from 0 for equal colours to 765 for black
    // against white.
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // The glyph's strongest ink, in its 18 px square at the row's start.
    QColor ink = background;
    for (int y = 0; y < row->height(); ++y)
        for (int x = 0; x < 24; ++x) {
            const QColor c = at(x, y);
            if (distance(c, background) > distance(ink, background))
                ink = c;
        }
    const QColor muted = theme::appColorsOf(row).textMuted;
    // The limit of 40 over three channels, about 13 each, leaves room for thin strokes that do not
    // quite reach the full colour.
    EXPECT_LT(distance(ink, muted), 40) << ink.name().toStdString() << " vs " << muted.name().toStdString();
}

} // namespace
