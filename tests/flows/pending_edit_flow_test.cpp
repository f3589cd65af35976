// An edit typed just before the program goes: closing the window, SIGTERM and signing out save
// it first, and it is there after a restart.

#include "tests/flows/flow_test.h"

#include "runner/host_window.h"

#include <QPlainTextEdit>

#include <csignal>

namespace flows {
namespace {

const std::string kTyped = "Call the plumber first";

class PendingEditFlow : public FlowTest {
protected:
    // Signs in, opens a task's page and types into its description; the autosave delay has not
    // passed when it returns.
    void openTaskAndType()
    {
        signInThroughApi();
        m_task = createTask(QStringLiteral("Fix the sink"));
        go(QStringLiteral("/tasks/") + m_task);
        type(waitFor(QStringLiteral("pageDescription")), QString::fromStdString(kTyped));
    }
    [[nodiscard]] std::string storedDescription()
    {
        const Json task = stored(QStringLiteral("/tasks/") + m_task);
        return task["description"].is_string() ? task["description"].get<std::string>() : std::string();
    }
    [[nodiscard]] std::string shownDescription()
    {
        return editableText(waitFor(QStringLiteral("pageDescription"))).toStdString();
    }

    QString m_task;
};

TEST_P(PendingEditFlow, ClosingTheWindowRightAfterTypingSavesTheEditAndARestartShowsIt)
{
    openTaskAndType();
    // The window system's close (its button, Alt+F4): the window's own close button asks for
    // the same.
    closeWindow();
    EXPECT_EQ(storedDescription(), kTyped) << "the edit reached the server before the window went";

    restart();
    go(QStringLiteral("/tasks/") + m_task);
    EXPECT_TRUE(waitUntil([&] { return shownDescription() == kTyped; })) << shownDescription();
}

TEST_P(PendingEditFlow, SigtermRightAfterTypingSavesTheEditBeforeTheWindowGoes)
{
    openTaskAndType();
    struct sigaction current {};
    ::sigaction(SIGTERM, nullptr, &current);
    ASSERT_NE(current.sa_handler, SIG_DFL) << "SIGTERM would end the program at once, the edit unsaved";
    ::raise(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return !window()->isVisible(); })) << "SIGTERM did not close the window";
    EXPECT_EQ(storedDescription(), kTyped);
}

TEST_P(PendingEditFlow, SigningOutRightAfterTypingSavesTheEditFirst)
{
    openTaskAndType();
    if (!find(QStringLiteral("Account")))
        click(QStringLiteral("Open navigation")); // the narrow layout keeps the account in its drawer
    click(QStringLiteral("Account"));
    click(QStringLiteral("Sign out"));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/login"); })) << location().toStdString();
    EXPECT_EQ(storedDescription(), kTyped) << "the edit went out under the session that made it";
}

VARNOSET_FLOW_WIDTHS(PendingEditFlow);

} // namespace
} // namespace flows
