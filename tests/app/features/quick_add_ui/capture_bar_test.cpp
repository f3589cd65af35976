// The capture bar as a person uses it: typing, the popups of its title field, Escape, submitting,
// note mode and the draft kept between openings.

#include "app/features/quick_add/state/composer_draft.h"
#include "app/components/pickers/ui/mention_card.h"
#include "app/components/pickers/ui/mention_popup.h"
#include "app/components/add_buttons/ui/floating_add_task_button.h"
#include "toolkit/async/detached.h"
#include "app/components/add_buttons/ui/show_composer.h"
#include "app/core/storage/list_units.h"
#include "app/features/tasks/state/list_selection.h"
#include "tests/app/features/quick_add_ui/quick_add_ui_test_support.h"
#include "toolkit/time/today.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

using namespace quick_add_ui_test;
using quick_add_ui::PopupKind;
using models::TaskPriority;
using toolkit::state::Container;

namespace {

// Drives the capture bar with simulated keys and clicks, then checks the bar's state, its title
// field and, in some tests, what the server stored. Text typed into the title is parsed into chips
// and highlights, while trigger characters open popups whose picks change the same state. open()
// puts the bar over m_page, and bar() searches m_host anew on each call, so it gives null once the
// surface has closed. type() sends keys without running the event loop afterwards, so a check that
// depends on a popup calls settle() first; press() settles by itself.
class CaptureBarTest : public QuickAddOnServer {};

// A priority can come from the text or from a pick, and priorityFromParse tells the two apart. The
// title keeps its "!1" throughout, so a parse that ignored the pick would set the priority back to
// high.
TEST_F(CaptureBarTest, APriorityPickedInTheTitleOutlivesLaterEdits)
{
    open();
    type(QStringLiteral("Pay rent every month !1"));
    EXPECT_EQ(bar()->state().chips().priority, TaskPriority::high);
    // "every month" is parsed in the same pass as "!1", so one title fills both chips.
    EXPECT_TRUE(bar()->state().chips().recurrence);

    // "!" opens the priority list under the field; Down and Enter pick "Medium".
    type(QStringLiteral(" !"));
    settle();
    ASSERT_EQ(bar()->titleField()->popupKind(), PopupKind::priority);
    EXPECT_EQ(bar()->titleField()->popup()->cardRect().width(), 240);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(bar()->titleField()->popupKind(), PopupKind::none);
    // The trigger left the text; the pick is the user's.
    EXPECT_EQ(bar()->titleField()->text(), QStringLiteral("Pay rent every month !1 "));
    EXPECT_EQ(bar()->state().chips().priority, TaskPriority::medium);
    EXPECT_FALSE(bar()->state().chips().priorityFromParse);

    // Further typing changes the title while "!1" still stands in it; the picked medium must hold
    // against that.
    type(QStringLiteral("soon"));
    EXPECT_EQ(bar()->state().chips().priority, TaskPriority::medium);
    EXPECT_EQ(bar()->composer()->chip(quick_add_ui::QuickAddAttribute::priority)->accessibleName(),
              QStringLiteral("Priority: Medium"));
}

// A pick from a footer chip hands the keyboard back to the title, so typing goes on there.
TEST_F(CaptureBarTest, TypingGoesOnInTheTitleAfterAChipPick)
{
    open();
    type(QStringLiteral("Call mom"));
    settle();
    QWidget *chip = bar()->composer()->chip(quick_add_ui::QuickAddAttribute::priority);
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    // The list's button is looked up across the whole window and inside the wait, since it appears
    // only after the click on the chip and need not be a child of the bar.
    QAbstractButton *high = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QAbstractButton *button : m_host->window()->findChildren<QAbstractButton *>())
            if (button->accessibleName() == QStringLiteral("High") && button->isVisible())
                high = button;
        return high != nullptr;
    }));
    QTest::mouseClick(high, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return bar()->state().chips().priority == TaskPriority::high; }));
    settle();
    EXPECT_TRUE(bar()->titleField()->hasFocus());
    // The keys go to whichever widget has the focus. type() would send them straight to the title
    // field and so pass even if the focus had stayed on the chip or in the list.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" today"));
    EXPECT_EQ(bar()->titleField()->text(), QStringLiteral("Call mom today"));
}

// Each Escape takes back one kind of parsed phrase: first the three days, then the priority, and
// only with none left does it close the surface. The checks that bar() is not null come before the
// next press(), which dereferences it.
TEST_F(CaptureBarTest, EscapeStripsEachKindOfPhraseAndThenCloses)
{
    open();
    // "p2": a "!2" would also open the priority list, which Escape closes first.
    type(QStringLiteral("Call Ann mon, wed and fri p2"));
    EXPECT_EQ(submitLabel(), QStringLiteral("Add 3 tasks"));
    ASSERT_TRUE(bar()->composer()->notice()->isVisible());
    EXPECT_TRUE(bar()->composer()->notice()->lines().value(0).startsWith(QStringLiteral("Adds 3 tasks: ")));

    press(Qt::Key_Escape); // the days
    ASSERT_NE(bar(), nullptr);
    // Without the days the title makes a single task again, but "p2" is untouched and still gives
    // medium.
    EXPECT_EQ(submitLabel(), QStringLiteral("Add task"));
    EXPECT_FALSE(bar()->composer()->notice()->isVisible());
    EXPECT_EQ(bar()->state().chips().priority, TaskPriority::medium);

    press(Qt::Key_Escape); // the priority
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->state().chips().priority, TaskPriority::none);

    press(Qt::Key_Escape); // nothing left: the surface closes
    ASSERT_TRUE(waitUntil([&] { return bar() == nullptr; }));
}

// An Escape switches off the recognition of a phrase only as long as that text is there. Once the
// field has been cleared, the same word typed again has to be recognised.
TEST_F(CaptureBarTest, AnEscapeEndsWithTheWordsItWasFor)
{
    const toolkit::time::LocalDate today = toolkit::time::LocalDate::of(toolkit::time::clock().now().toLocal());
    open();
    type(QStringLiteral("Dentist tomorrow"));
    press(Qt::Key_Escape);
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->state().tokenHighlights().isEmpty());
    // Clearing the field ends what the Escape did to "tomorrow"; the next title uses the same word
    // on purpose.
    bar()->titleField()->clear();
    type(QStringLiteral("Dentist tomorrow 3pm"));
    ASSERT_TRUE(bar()->state().chips().dateSlot.dateTime);
    EXPECT_EQ(bar()->state().chips().dateSlot.dateTime->date, today.addDays(1));
    // "3pm" is read on the 24-hour clock, 3 + 12 = 15.
    EXPECT_EQ(bar()->state().chips().dateSlot.dateTime->hour, 15);
    EXPECT_FALSE(bar()->state().tokenHighlights().isEmpty());
}

TEST_F(CaptureBarTest, EnterTwiceQuicklyMakesOneTask)
{
    open();
    type(QStringLiteral("Water the plants"));
    // Both Enters are sent with keyClick, not press(), because press() runs the event loop after
    // its key and the second Enter would then no longer follow at once.
    QTest::keyClick(bar()->titleField(), Qt::Key_Return);
    QTest::keyClick(bar()->titleField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return bar() == nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !serverTasksTitled(QStringLiteral("Water the plants")).isEmpty(); }));
    // The wait above ends as soon as one task exists. Settling once more gives a second one a
    // chance to show up before the count.
    settle();
    EXPECT_EQ(serverTasksTitled(QStringLiteral("Water the plants")).size(), 1);
}

// A draft is kept per place. The preset's day is only a default, so the day parsed from the
// draft's title has to win over it when the bar opens there again.
TEST_F(CaptureBarTest, ADraftComesBackOverTheDefaultDayOfItsPlace)
{
    const toolkit::time::LocalDate today = toolkit::time::LocalDate::of(toolkit::time::clock().now().toLocal());
    add_buttons::ComposerPreset todayPreset;
    todayPreset.initialDate = QDate(today.year(), today.month(), today.day());
    open(todayPreset);
    type(QStringLiteral("Call mom tomorrow"));
    ASSERT_TRUE(bar()->state().chips().dateSlot.dateTime);
    // The typed "tomorrow" already replaces the preset's day here, before any draft is involved.
    EXPECT_EQ(bar()->state().chips().dateSlot.dateTime->date, today.addDays(1));
    m_surface->dismiss();
    ASSERT_TRUE(waitUntil([&] { return bar() == nullptr; }));
    settle();
    // The draft of todayPreset is found under "||", so the preset's date is no part of the key.
    ASSERT_TRUE(window().notifier(quick_add::composerDraftStore).draftOf(QStringLiteral("||")));

    // Elsewhere nothing is restored; at the same place the title and its day come back.
    open(add_buttons::ComposerPreset{std::nullopt, QStringLiteral("elsewhere"), std::nullopt, std::nullopt,
                                     std::nullopt});
    EXPECT_TRUE(bar()->titleField()->text().isEmpty());
    m_surface->dismiss();
    ASSERT_TRUE(waitUntil([&] { return bar() == nullptr; }));
    open(todayPreset);
    EXPECT_EQ(bar()->titleField()->text(), QStringLiteral("Call mom tomorrow"));
    const quick_add::QuickAddDateSlot &slot = bar()->state().chips().dateSlot;
    // beforeNlp holds what the slot had before the parsed phrase took over. After the restore it
    // must be there too: the slot shows tomorrow, and under it lies today, still marked as a
    // default.
    ASSERT_TRUE(slot.dateTime && slot.beforeNlp);
    EXPECT_EQ(slot.dateTime->date, today.addDays(1));
    EXPECT_EQ(slot.beforeNlp->dateTime->date, today);
    EXPECT_TRUE(slot.beforeNlp->isDefault);

    // Adding removes the draft.
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return bar() == nullptr; }));
    settle();
    EXPECT_FALSE(window().notifier(quick_add::composerDraftStore).draftOf(QStringLiteral("||")));
}

TEST_F(CaptureBarTest, ATaskMadeFromATimeSlotKeepsItsTime)
{
    // Tomorrow at 14:30 lies ahead of the clock at whatever hour the test runs.
    const toolkit::time::LocalDate tomorrow =
        toolkit::time::LocalDate::of(toolkit::time::clock().now().toLocal()).addDays(1);
    add_buttons::ComposerPreset slot;
    slot.initialDate = QDate(tomorrow.year(), tomorrow.month(), tomorrow.day());
    slot.initialTime = QTime(14, 30);
    open(slot);
    // This reference points into the bar's state, so it is valid only while the bar is open. The
    // check after submitting builds its expected value from tomorrow again.
    const quick_add::QuickAddDateSlot &shown = bar()->state().chips().dateSlot;
    ASSERT_TRUE(shown.dateTime);
    EXPECT_EQ(*shown.dateTime, quick_add::LocalDateTime(tomorrow, 14, 30));
    EXPECT_TRUE(shown.hasTime);
    type(QStringLiteral("Dentist"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !serverTasksTitled(QStringLiteral("Dentist")).isEmpty(); }));
    settle();
    const Json stored = serverTasksTitled(QStringLiteral("Dentist")).first();
    EXPECT_EQ(stored["has_due_time"], true) << stored;
    // The server gives the due date as a timestamp string. It is converted to local time before
    // the comparison, because the slot was chosen as local wall-clock time.
    const auto due = toolkit::time::Timestamp::parse(QString::fromStdString(stored["due_date"].get<std::string>()));
    ASSERT_TRUE(due);
    EXPECT_EQ(toolkit::time::LocalDateTime::of(due->toLocal()), quick_add::LocalDateTime(tomorrow, 14, 30));
}

// The title holds both a date word and a "!", which in task mode would give a highlight and open
// the priority list. In note mode neither may happen, and of the chips checked here only the tags
// chip stays.
TEST_F(CaptureBarTest, NoteModeStopsParsingAndOffersOnlyTags)
{
    open();
    QTest::mouseClick(bar()->composer()->noteToggle(), Qt::LeftButton);
    settle();
    EXPECT_EQ(bar()->titleField()->placeholderText(), QStringLiteral("Note title"));
    EXPECT_EQ(bar()->composer()->descriptionField()->placeholderText(), QStringLiteral("Start writing…"));
    EXPECT_EQ(submitLabel(), QStringLiteral("Add note"));
    type(QStringLiteral("Ideas for tomorrow !"));
    settle();
    EXPECT_EQ(bar()->titleField()->popupKind(), PopupKind::none); // "!" types a plain character
    EXPECT_TRUE(bar()->state().tokenHighlights().isEmpty());
    using A = quick_add_ui::QuickAddAttribute;
    for (const A attribute : {A::schedule, A::deadline, A::priority, A::goal}) {
        const auto *chip = bar()->composer()->chip(attribute);
        // A chip that does not exist counts the same as a hidden one; either way the user is not
        // offered it.
        EXPECT_TRUE(!chip || !chip->isVisible());
    }
    ASSERT_NE(bar()->composer()->chip(A::tags), nullptr);
    EXPECT_TRUE(bar()->composer()->chip(A::tags)->isVisible());

    // Back to a task: the title is parsed at once.
    QTest::mouseClick(bar()->composer()->taskToggle(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(bar()->state().tokenHighlights().isEmpty());
}

TEST_F(CaptureBarTest, TheMentionPopupOpensAboveAFieldNearTheWindowsBottom)
{
    // In a window 360 high the field spans 310 to 340, which leaves 20 pixels below it. A card at
    // least 120 high can fit only above.
    m_host->resize(340, 360);
    settle();
    quick_add_ui::MentionTextField::Settings settings;
    settings.maxLines = 2;
    // The field stands alone, without a capture bar, and m_page owns it as its parent.
    auto *field = new quick_add_ui::MentionTextField(window(), settings, m_page);
    field->setGeometry(10, 310, 320, 30);
    field->show();
    field->setFocus();
    settle();
    QTest::keyClicks(field, QStringLiteral("Lunch with @an"));
    settle();
    ASSERT_EQ(field->popupKind(), PopupKind::mention);
    // The one mention popup the editor shows too.
    EXPECT_NE(qobject_cast<pickers::MentionPopup *>(field->popup()), nullptr);
    // cardRect() is in the popup's own coordinates. Both rectangles are mapped to the window, as
    // they could not be compared otherwise.
    const QRect popup = field->popup()->cardRect().translated(field->popup()->mapTo(field->window(), QPoint(0, 0)));
    const QRect at(field->mapTo(field->window(), QPoint(0, 0)), field->size());
    EXPECT_EQ(popup.width(), 308);
    // The card keeps a gap of at least 8 to the field: with the field's top at 310, its bottom may
    // be 302 at most.
    EXPECT_LE(popup.bottom(), at.top() - 8);
    EXPECT_GE(popup.height(), 120);
    // An "@" right after a letter opens nothing.
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::keyClicks(field, QStringLiteral(" x@y"));
    settle();
    EXPECT_EQ(field->popupKind(), PopupKind::none);
}

// A picked mention is one unit in the text: the pick replaces the typed "@ann" with the full
// title, and a single Backspace at its end removes all of it.
TEST_F(CaptureBarTest, AMentionPickedFromTheSearchGoesWithOneBackspace)
{
    // The task has to exist on the server before the query is typed, or the search has nothing to
    // suggest.
    makeServerTask(QStringLiteral("Anna's birthday"));
    open();
    type(QStringLiteral("Lunch with @ann"));
    m_time.advance(std::chrono::milliseconds(160)); // the search waits for the query to settle
    ASSERT_TRUE(waitUntil([&] { return !bar()->titleField()->mentionSearch().suggestions().isEmpty(); }));
    press(Qt::Key_Return);
    EXPECT_EQ(bar()->titleField()->text(), QStringLiteral("Lunch with @Anna's birthday"));
    ASSERT_EQ(bar()->state().titleMentions().size(), 1);
    EXPECT_EQ(bar()->state().titleMentions()[0].entityType, QStringLiteral("task"));
    // The caret stands right after the mention, so this one key takes out "@Anna's birthday" and
    // leaves the space before it.
    press(Qt::Key_Backspace);
    EXPECT_EQ(bar()->titleField()->text(), QStringLiteral("Lunch with "));
    EXPECT_TRUE(bar()->state().titleMentions().isEmpty());
}

// A mention is a range of positions beside the plain text, and each edit has to keep the two in
// step: text after it changes nothing, text before it shifts it, and text inside it ends the
// mention while the letters stay.
TEST_F(CaptureBarTest, AMentionMovesWithTypingBeforeItAndGoesOnceTypedInto)
{
    makeServerTask(QStringLiteral("Anna's birthday"));
    open();
    type(QStringLiteral("Lunch with @ann"));
    m_time.advance(std::chrono::milliseconds(160));
    ASSERT_TRUE(waitUntil([&] { return !bar()->titleField()->mentionSearch().suggestions().isEmpty(); }));
    press(Qt::Key_Return);
    quick_add_ui::MentionTextField *field = bar()->titleField();
    const auto caretAt = [&](int position) {
        // textCursor() returns a copy, so the moved cursor has to be set on the field again to
        // take effect.
        QTextCursor cursor = field->textCursor();
        cursor.setPosition(position);
        field->setTextCursor(cursor);
    };
    const auto spans = [&] {
        QList<std::pair<qsizetype, qsizetype>> out;
        for (const mention_text::MentionSpan &span : field->mentions())
            out.append({span.start, span.end});
        return out;
    };
    // "Lunch with " has 11 characters and "@Anna's birthday" has 16, so the range starts at 11 and
    // ends at 27, with the end not included.
    const QList<std::pair<qsizetype, qsizetype>> picked{{11, 27}};
    ASSERT_EQ(spans(), picked);
    // The letter lands at position 27, just outside the range, which must not grow to take it in.
    QTest::keyClicks(field, QStringLiteral("s")); // right after its end
    EXPECT_EQ(spans(), picked);
    caretAt(0);
    QTest::keyClicks(field, QStringLiteral("A")); // before it
    // One letter inserted at 0 moves both ends by one, from 11 and 27 to 12 and 28.
    const QList<std::pair<qsizetype, qsizetype>> moved{{12, 28}};
    EXPECT_EQ(spans(), moved);
    // Position 15 is three characters into the range that now starts at 12, after "@An", so the
    // text becomes "@Anxna's".
    caretAt(15);
    QTest::keyClicks(field, QStringLiteral("x")); // inside it
    EXPECT_TRUE(spans().isEmpty());
    EXPECT_EQ(field->text(), QStringLiteral("ALunch with @Anxna's birthdays"));
    EXPECT_TRUE(waitUntil([&] { return bar()->state().titleMentions().isEmpty(); })) << "the bar hears of it";
}

TEST_F(CaptureBarTest, TheTagAndPlaceCardsGiveTheirChoiceAndTakeTheTriggerOut)
{
    const QString home = makeServerTag(QStringLiteral("home"));
    const QString area = newId();
    send("POST", "/areas", Json{{"id", text(area)}, {"name", "Personal"}});
    (void)tagList();
    (void)window().notifier(storage::areasWithProjectsProvider);
    // The areas are loaded before the bar opens, so that "/pers" has something to match when it is
    // typed.
    waitUntil([&] { return window().read(storage::areasWithProjectsProvider).isData(); });
    open();

    // "#ho": the tag card's best match is "home"; Enter takes it.
    type(QStringLiteral("Fix the tap #ho"));
    settle();
    ASSERT_EQ(bar()->titleField()->popupKind(), PopupKind::tag);
    ASSERT_NE(bar()->titleField()->popup(), nullptr);
    press(Qt::Key_Return);
    EXPECT_EQ(bar()->titleField()->popupKind(), PopupKind::none);
    EXPECT_EQ(bar()->titleField()->text(), QStringLiteral("Fix the tap "));
    // The list must be exactly this one tag: "#ho" picks the existing tag and does not create one
    // named "ho".
    ASSERT_TRUE(waitUntil([&] { return bar()->state().values().tagIds == QList<QString>{home}; }));

    // A name no tag has: the create row makes the tag and the bar holds it.
    type(QStringLiteral("#garden"));
    settle();
    press(Qt::Key_Return);
    // The created tag joins "home" and does not replace it.
    ASSERT_TRUE(waitUntil([&] { return bar()->state().values().tagIds.size() == 2; }));
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &tag : tagList())
            if (tag.name == QStringLiteral("garden"))
                return true;
        return false;
    }));

    // "/pers" lists the area. Escape closes the card and keeps the text; it stays closed while
    // that trigger is typed on, and comes back for a new one.
    type(QStringLiteral("/pers"));
    settle();
    ASSERT_EQ(bar()->titleField()->popupKind(), PopupKind::location);
    press(Qt::Key_Escape);
    EXPECT_EQ(bar()->titleField()->popupKind(), PopupKind::none);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->titleField()->text(), QStringLiteral("Fix the tap /pers"));
    type(QStringLiteral("o"));
    settle();
    EXPECT_EQ(bar()->titleField()->popupKind(), PopupKind::none);
    // "/perso" has six characters, so six Backspaces remove the whole trigger and leave "Fix the
    // tap " for a new one.
    for (int i = 0; i < 6; ++i)
        press(Qt::Key_Backspace);
    type(QStringLiteral("/pers"));
    settle();
    ASSERT_EQ(bar()->titleField()->popupKind(), PopupKind::location);
    press(Qt::Key_Return);
    EXPECT_EQ(bar()->titleField()->text(), QStringLiteral("Fix the tap "));
    EXPECT_EQ(bar()->state().values().areaId, area);
}

// The button itself knows nothing of the capture bar: its tap handler calls showComposer(), and
// the bar appears through the opener registered in composerOpenerProvider.
TEST_F(CaptureBarTest, TheRoundAddButtonShrinksWhileHeldAndOpensTheBar)
{
    // The opener is kept in the provider and runs later, so it captures a pointer to the container
    // and not a reference to a local name.
    Container *state = &window();
    window().notifier(add_buttons::composerOpenerProvider)
        .set([state](QWidget *context, add_buttons::ComposerPreset preset) {
            return CaptureBar::openUntilClosed(context, state, std::move(preset));
        });
    auto *button = new add_buttons::FloatingAddTaskButton(m_page);
    button->setOnTap([this] {
        // The tap handler cannot wait for an asynchronous call, so the composer's task is run
        // detached.
        toolkit::async::runDetached(add_buttons::showComposer(m_page, window(), {}), QStringLiteral("test"));
    });
    button->show();
    settle();
    const QPoint middle = button->rect().center();
    // Press and release are sent separately, as mouseClick would leave no moment to read the scale
    // while the button is held.
    QTest::mousePress(button, Qt::LeftButton, {}, middle);
    EXPECT_DOUBLE_EQ(button->pressScale(), add_buttons::FloatingAddTaskButton::kPressedScale);
    QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
    EXPECT_DOUBLE_EQ(button->pressScale(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return bar() != nullptr; }));
}

} // namespace
