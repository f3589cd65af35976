// "@" and "[[" in a note's text as a person uses them: the one mention popup opens at the caret,
// finds the task being typed, and Enter puts the mention into the note, which is saved with it
// and shows as a pill on the note's card.

#include "tests/flows/flow_test.h"

#include "runner/host_window.h"

#include "app/components/mention_text/ui/mention_rich_text.h"
#include "app/components/pickers/ui/mention_popup.h"
#include "app/features/task_lists/ui/task_list_view.h"

#include <QTest>

namespace flows {
namespace {

// Types a mention trigger into a fresh note, takes the popup's first result with Enter and then
// reads the note back from the server. The setup helper leaves the caret in the note's text, and
// the popup helper hands over the popup only once it has rows, so Enter has something to choose.
// Both tests type one more word after the mention and wait for it in the stored content, which
// shows that editing went on past the mention and that the save covers both.
class MentionFlow : public FlowTest {
protected:
    // Signed in with a task "Lisbon hotel" and a note "Trip" whose text has the caret.
    void typeIntoANewNote()
    {
        createAccount();
        m_task = createTask(QStringLiteral("Lisbon hotel"));
        m_note = create(QStringLiteral("/notes"), Json{{"title", "Trip"}});
        signInThroughApi();
        go(QStringLiteral("/notes/") + m_note);
        window()->activateWindow();
        // The typed keys depend on focus, which the window system gives only to an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        QWidget *title = waitFor(QStringLiteral("Note title"));
        ASSERT_NE(title, nullptr);
        settle(std::chrono::milliseconds(600));
        click(title);
        key(Qt::Key_Return); // on into the text
    }
    // Looks the popup up anew on each poll, since it may not exist until the trigger is typed. The
    // pointer is good only while the popup is open: after Enter it must not be used again.
    [[nodiscard]] pickers::MentionPopup *popupWithRows()
    {
        pickers::MentionPopup *popup = nullptr;
        (void)waitUntil([&] {
            popup = window()->findChild<pickers::MentionPopup *>();
            return popup && popup->isVisible() && popup->showsRows();
        });
        // The result of the wait is dropped above, so this check decides: after a timeout the
        // popup may be missing or still without rows, and both come back as null.
        return popup && popup->showsRows() ? popup : nullptr;
    }

    QString m_task;
    QString m_note;
};

TEST_P(MentionFlow, AnAtInTheNoteFindsATaskAndEnterMentionsIt)
{
    typeIntoANewNote();
    // A failed ASSERT in the helper returns from the helper alone; without this check the test
    // would type on with no note open.
    if (HasFatalFailure())
        return;
    const QString task = m_task;
    const QString note = m_note;
    type(QStringLiteral("Book @lis"));
    pickers::MentionPopup *popup = popupWithRows();
    ASSERT_NE(popup, nullptr) << "the popup lists the task 150 ms after the typing stops";
    // value(0) gives a default entry for an empty list, so a missing result fails the comparison
    // and doesn't crash.
    EXPECT_EQ(popup->inputs().results.value(0).id, task);
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return window()->findChild<pickers::MentionPopup *>() == nullptr; }));
    type(QStringLiteral(" soon"));
    EXPECT_TRUE(waitUntil([&] {
        // The local variable hides the fixture's method of the same name, hence "this->".
        const Json stored = this->stored(QStringLiteral("/notes/") + note);
        // The type is checked first because get<std::string>() throws on a null.
        return stored["content"].is_string()
               && stored["content"].get<std::string>().find("Lisbon hotel") != std::string::npos
               && stored["content"].get<std::string>().find("soon") != std::string::npos;
    }, std::chrono::seconds(10))) << "saved with the mention";
    // The plain content holds just the task's title; the delta is where the kind of trigger is
    // kept, "at" here and "wikiLink" for the brackets.
    const Json saved = stored(QStringLiteral("/notes/") + note);
    EXPECT_NE(saved["content_delta"].get<std::string>().find("\"triggerType\":\"at\""), std::string::npos);
}

TEST_P(MentionFlow, DoubleBracketsLinkATaskThatTheNotesCardShowsAsAPill)
{
    typeIntoANewNote();
    if (HasFatalFailure())
        return;
    const QString task = m_task;
    const QString note = m_note;
    type(QStringLiteral("See [[lis"));
    pickers::MentionPopup *popup = popupWithRows();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->inputs().results.value(0).id, task);
    key(Qt::Key_Return);
    type(QStringLiteral(" first"));
    ASSERT_TRUE(waitUntil([&] {
        const Json stored = this->stored(QStringLiteral("/notes/") + note);
        return stored["content_delta"].is_string()
               && stored["content_delta"].get<std::string>().find("\"triggerType\":\"wikiLink\"") != std::string::npos
               && stored["content"].get<std::string>().find("first") != std::string::npos;
    }, std::chrono::seconds(10))) << "saved with the link";

    go(QStringLiteral("/notes"));
    task_lists::TaskListView *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Hidden lists are skipped by the loop condition, and rows that are not notes yield a null
        // geometry, which ends the test of that row before it is dereferenced. A row counts only
        // when its description has at least one pill.
        for (task_lists::TaskListView *found : window()->findChildren<task_lists::TaskListView *>())
            for (int i = 0; found->isVisible() && i < found->items().size(); ++i)
                if (const task_lists::RowGeometry *g = found->items()[i].note ? found->geometryOf(i) : nullptr;
                    g && g->descriptionPills && !g->descriptionPills->pills().isEmpty())
                    list = found;
        return list != nullptr;
    }, std::chrono::seconds(10))) << "the card's preview shows the task as a pill";
}

VARNOSET_FLOW_WIDTHS(MentionFlow);

} // namespace
} // namespace flows
