// What a submitted capture bar makes on a real server: several tasks one by one with the notice
// that says how many went in, tags assigned after each item (and again from the notice's Retry
// when that failed), and a note with its tags.

#include "app/components/feedback/state/toast_notifier.h"
#include "tests/app/features/quick_add_ui/quick_add_ui_test_support.h"

#include <gtest/gtest.h>

using namespace quick_add_ui_test;

namespace {

// Submits the capture bar and checks the outcome on both sides: the records on the server and the
// toast the user sees. A test opens the bar, types a title, arms a refusal with refuse() where a
// failure is wanted, and then calls submitAndClose(). The refusal has to be armed before
// submitting, because it counts requests from that moment on. Toasts and server records arrive
// asynchronously, so they are polled with waitUntil().
class QuickAddCreateTest : public QuickAddOnServer {
protected:
    // Empty while no toast is current, so the waits test it before they read the message.
    std::optional<feedback::ToastMessage> toast() { return window().read(feedback::currentToastProvider); }
    // Submits with Ctrl+Enter. A failed ASSERT in here leaves only this helper, and the calling
    // test runs on.
    void submitAndClose()
    {
        press(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return bar() == nullptr; }));
        settle();
    }
};

TEST_F(QuickAddCreateTest, AFailingThirdTaskIsReportedAsTwoOfThree)
{
    open();
    type(QStringLiteral("Yoga mon, wed and fri at 7am"));
    ASSERT_EQ(submitLabel(), QStringLiteral("Add 3 tasks"));
    // With a skip of 2 the posts for Monday and Wednesday go through, and the third is answered
    // with 400.
    refuse("POST", QStringLiteral("/tasks"), 2, 400);
    submitAndClose();
    ASSERT_TRUE(waitUntil([&] {
        return toast() && toast()->message() == QStringLiteral("Added 2 of 3 tasks. Add the rest again.");
    }));
    // The first two exist; the third was refused.
    ASSERT_TRUE(waitUntil([&] { return serverTasksTitled(QStringLiteral("Yoga")).size() == 2; }));
    // The count is taken again after settling, so that a late third task would be noticed.
    settle();
    EXPECT_EQ(serverTasksTitled(QStringLiteral("Yoga")).size(), 2);
}

TEST_F(QuickAddCreateTest, ThreeDaysMakeThreeTasksAndOneNotice)
{
    open();
    type(QStringLiteral("Yoga mon, wed, fri"));
    submitAndClose();
    ASSERT_TRUE(waitUntil([&] { return serverTasksTitled(QStringLiteral("Yoga")).size() == 3; }));
    ASSERT_TRUE(waitUntil([&] {
        return toast() && toast()->message() == QStringLiteral("3 tasks added to Inbox");
    }));
    EXPECT_EQ(toast()->action().label(), QStringLiteral("View"));
}

TEST_F(QuickAddCreateTest, AFailedTagAssignmentIsOfferedAgainAndRetrySavesIt)
{
    const QString home = makeServerTag(QStringLiteral("home"));
    (void)tagList();
    open();
    type(QStringLiteral("Fix the tap"));
    // The tag is set on the state directly; the tag popup plays no part in this test.
    bar()->state().setTagIds({home});
    // With a skip of 0 the very first assignment fails. Only that one request is refused, so the
    // later Retry can succeed.
    refuse("PUT", QStringLiteral("/tags/task/"), 0, 400);
    submitAndClose();
    ASSERT_TRUE(waitUntil([&] {
        return toast() && toast()->message() == QStringLiteral("Task added, but its tags were not saved.");
    }));
    const QList<Json> created = serverTasksTitled(QStringLiteral("Fix the tap"));
    ASSERT_EQ(created.size(), 1);
    const QString id = QString::fromStdString(created[0]["id"].get<std::string>());
    EXPECT_TRUE(serverTagsOf(QStringLiteral("task"), id).isEmpty());

    ASSERT_EQ(toast()->action().label(), QStringLiteral("Retry"));
    toast()->action().callback();
    // The id was read before the Retry, so this proves that the tags reach the task already
    // created.
    ASSERT_TRUE(waitUntil([&] { return serverTagsOf(QStringLiteral("task"), id) == QStringList{home}; }));
}

TEST_F(QuickAddCreateTest, ANoteIsMadeWithItsTags)
{
    const QString idea = makeServerTag(QStringLiteral("idea"));
    (void)tagList();
    open();
    QTest::mouseClick(bar()->composer()->noteToggle(), Qt::LeftButton);
    settle();
    type(QStringLiteral("Garden plan for tomorrow"));
    bar()->state().setTagIds({idea});
    submitAndClose();
    ASSERT_TRUE(waitUntil([&] {
        return toast() && toast()->message() == QStringLiteral("Note added to Inbox");
    }));
    const Json notes = send("GET", "/notes");
    // The reply is accepted either as a bare array or as an object with a "notes" list.
    const Json list = notes.is_array() ? notes : notes.value("notes", Json::array());
    QString noteId;
    for (const Json &note : list)
        if (note.value("title", std::string()) == "Garden plan for tomorrow") // not parsed in note mode
            noteId = QString::fromStdString(note["id"].get<std::string>());
    ASSERT_FALSE(noteId.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return serverTagsOf(QStringLiteral("note"), noteId) == QStringList{idea}; }));
}

} // namespace
