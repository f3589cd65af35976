// Find and replace on a note's page as a person uses it: Ctrl+H opens the bar with its replace
// row, the typed word is counted, Replace all changes every match, Escape closes the bar, and the
// server keeps the replaced text.

#include "tests/flows/flow_test.h"

#include "runner/host_window.h"

#include <QLineEdit>
#include <QTest>

namespace flows {
namespace {

class NoteFindFlow : public FlowTest {};

TEST_P(NoteFindFlow, ReplaceAllOnANotePageIsWhatTheServerStores)
{
    createAccount();
    const QString id = create(QStringLiteral("/notes"), Json{{"title", "Trip"}});
    signInThroughApi();
    go(QStringLiteral("/notes/") + id);
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    QWidget *title = waitFor(QStringLiteral("Note title"));
    ASSERT_NE(title, nullptr);
    settle(std::chrono::milliseconds(600));
    click(title);
    key(Qt::Key_Return); // on into the text
    type(QStringLiteral("ferry at nine, ferry back at six"));

    key(Qt::Key_H, Qt::ControlModifier);
    auto *query = qobject_cast<QLineEdit *>(waitFor(QStringLiteral("varnosetFindTextField")));
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(waitUntil([&] { return query->hasFocus(); }));
    type(QStringLiteral("ferry"));
    QWidget *label = waitFor(QStringLiteral("varnosetFindMatchLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), "1 of 2");
    click(waitFor(QStringLiteral("varnosetReplaceTextField")));
    type(QStringLiteral("boat"));
    click(QStringLiteral("varnosetReplaceAll"));
    settle(std::chrono::milliseconds(100)); // the keys go back to the replacement
    key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !query->isVisible(); }));
    EXPECT_TRUE(waitUntil([&] {
        const Json note = stored(QStringLiteral("/notes/") + id);
        return note["content"].is_string() && note["content"].get<std::string>().find("boat at nine, boat back") != std::string::npos;
    }, std::chrono::seconds(10))) << stored(QStringLiteral("/notes/") + id).dump();
}

VARNOSET_FLOW_WIDTHS(NoteFindFlow);

} // namespace
} // namespace flows
