// A note on its own page as a person uses it: the title typed, Back saving it before the page
// goes, and the menu's width entry saved with the document.

#include "tests/flows/flow_test.h"

#include "runner/host_window.h"

#include <QTest>

namespace flows {
namespace {

class NotePageFlow : public FlowTest {};

TEST_P(NotePageFlow, TheTitleTypedIsSavedByBackAndTheMenuWidensThePage)
{
    createAccount();
    const QString id = create(QStringLiteral("/notes"), Json{{"title", "Trip"}});
    signInThroughApi();
    go(QStringLiteral("/notes"));
    go(QStringLiteral("/notes/") + id);
    // The sign-in left no window active; a person's click on the window makes it so.
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));

    QWidget *title = waitFor(QStringLiteral("Note title"));
    ASSERT_NE(title, nullptr);
    settle(std::chrono::milliseconds(600));
    click(title);
    key(Qt::Key_End);
    type(QStringLiteral(" to Lisbon"));
    key(Qt::Key_Return); // on into the text
    type(QStringLiteral("Flights first"));

    click(QStringLiteral("More options"));
    click(waitFor(QStringLiteral("Wide page")));
    EXPECT_TRUE(waitUntil([&] {
        const Json note = stored(QStringLiteral("/notes/") + id);
        return note["content_delta"].is_string()
               && note["content_delta"].get<std::string>().find("\"pageWidth\":\"wide\"") != std::string::npos;
    }, std::chrono::seconds(10))) << "saved 1.5 s after the change";

    click(waitFor(QStringLiteral("Note title")));
    key(Qt::Key_End);
    type(QStringLiteral("!"));
    click(QStringLiteral("Back"));
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/notes"); }));
    const Json note = stored(QStringLiteral("/notes/") + id);
    EXPECT_EQ(note["title"], "Trip to Lisbon!") << "Back saved what was typed just before";
    EXPECT_NE(note["content"].get<std::string>().find("Flights first"), std::string::npos);
}

VARNOSET_FLOW_WIDTHS(NotePageFlow);

} // namespace
} // namespace flows
