// A note's own blocks made as a person makes them on its page: a slash, a few letters of the
// block's name and Enter make a tip callout, whose text is then typed; a slash and "grid" with
// Tab make a table after it; the server keeps both blocks.

#include "runner/host_window.h"
#include "tests/flows/flow_test.h"

#include <QTest>

namespace flows {
namespace {

class EditorBlocksFlow : public FlowTest {
protected:
    // "type" for each stored top-level block, a callout with its type and text.
    [[nodiscard]] QStringList storedKinds(const QString &id)
    {
        const Json note = stored(QStringLiteral("/notes/") + id);
        if (!note.contains("content_delta") || !note["content_delta"].is_string())
            return {};
        const auto document = toolkit::json::tryParse(QByteArray::fromStdString(note["content_delta"].get<std::string>()));
        QStringList kinds;
        if (!document || !document->contains("document"))
            return kinds;
        for (const Json &block : (*document)["document"]["children"]) {
            QString kind = QString::fromStdString(block["type"].get<std::string>());
            if (kind == QLatin1String("callout")) {
                kind += QLatin1Char(':') + QString::fromStdString(block["data"].value("calloutType", std::string()));
                for (const Json &run : block["data"]["delta"])
                    kind += QLatin1Char(':') + QString::fromStdString(run["insert"].get<std::string>());
            }
            kinds << kind;
        }
        return kinds;
    }
};

TEST_P(EditorBlocksFlow, TheSlashMenuMakesATipCalloutAndATableTheServerKeeps)
{
    createAccount();
    const QString id = create(QStringLiteral("/notes"), Json{{"title", "Launch"}});
    signInThroughApi();
    go(QStringLiteral("/notes"));
    go(QStringLiteral("/notes/") + id);
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));

    QWidget *title = waitFor(QStringLiteral("Note title"));
    ASSERT_NE(title, nullptr);
    settle(std::chrono::milliseconds(600));
    click(title);
    key(Qt::Key_End);
    key(Qt::Key_Return); // on into the text
    type(QStringLiteral("/tip callout"));
    settle(std::chrono::milliseconds(100));
    key(Qt::Key_Return);
    type(QStringLiteral("Book the room"));
    key(Qt::Key_Return);
    type(QStringLiteral("/grid"));
    settle(std::chrono::milliseconds(100));
    key(Qt::Key_Tab);
    EXPECT_TRUE(waitUntil([&] {
        const QStringList kinds = storedKinds(id);
        return kinds.size() >= 2 && kinds[0] == QStringLiteral("callout:tip:Book the room")
               && kinds.contains(QStringLiteral("table"));
    }, std::chrono::seconds(10))) << storedKinds(id).join(QLatin1String(" | ")).toStdString();
}

VARNOSET_FLOW_WIDTHS(EditorBlocksFlow);

} // namespace
} // namespace flows
