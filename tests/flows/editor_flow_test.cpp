// A task's description typed in the block editor as a person does: a word made bold and one italic
// halfway (Ctrl+B is bold in here, not the sidebar), a list started with "- ", an input rule taken back with one undo; the server keeps those blocks.

#include "app/components/structure/state/sidebar_state.h"
#include "tests/flows/flow_test.h"

namespace flows {
namespace {

class EditorFlow : public FlowTest {
protected:
    // The stored blocks as "type:text" with the bold runs in asterisks and the italic ones in underscores.
    [[nodiscard]] QStringList storedBlocks(const QString &id)
    {
        const Json task = stored(QStringLiteral("/tasks/") + id);
        if (!task.contains("description_delta") || !task["description_delta"].is_string())
            return {};
        const auto document = toolkit::json::tryParse(QByteArray::fromStdString(task["description_delta"].get<std::string>()));
        QStringList blocks;
        if (!document || !document->contains("document"))
            return blocks;
        for (const Json &block : (*document)["document"]["children"]) {
            QString text;
            for (const Json &run : block["data"]["delta"]) {
                const QString insert = QString::fromStdString(run["insert"].get<std::string>());
                const bool italic = run.contains("attributes") && run["attributes"].contains("italic");
                const bool bold = run.contains("attributes") && run["attributes"].contains("bold");
                const QString mark = bold ? QStringLiteral("*") : italic ? QStringLiteral("_") : QString();
                text += mark + insert + mark;
            }
            blocks << QString::fromStdString(block["type"].get<std::string>()) + QLatin1Char(':') + text;
        }
        return blocks;
    }
};

TEST_P(EditorFlow, TypingFormattingAListAndAnUndoAreWhatTheServerStores)
{
    signInThroughApi();
    const QString id = createTask(QStringLiteral("Shopping"));
    go(QStringLiteral("/tasks/") + id);
    QWidget *description = waitFor(QStringLiteral("pageDescription"));
    ASSERT_NE(description, nullptr);
    const bool sidebarFolded = container().read(structure::sidebarStateProvider);
    type(description, QStringLiteral("Buy "));
    key(Qt::Key_B, Qt::ControlModifier);
    type(QStringLiteral("two"));
    key(Qt::Key_B, Qt::ControlModifier);
    type(QStringLiteral(" "));
    key(Qt::Key_I, Qt::ControlModifier);
    type(QStringLiteral("fresh"));
    key(Qt::Key_I, Qt::ControlModifier);
    type(QStringLiteral(" food"));
    EXPECT_EQ(container().read(structure::sidebarStateProvider), sidebarFolded);
    key(Qt::Key_Return);
    type(QStringLiteral("- milk"));
    key(Qt::Key_Return);
    type(QStringLiteral("bread"));
    key(Qt::Key_Return);
    key(Qt::Key_Return); // an empty item ends the list
    type(QStringLiteral("## "));
    key(Qt::Key_Z, Qt::ControlModifier); // the heading goes back to the typed text
    type(QStringLiteral("done"));
    EXPECT_EQ(editableText(description), QStringLiteral("Buy two fresh food\nmilk\nbread\n## done"));
    const QStringList expected{QStringLiteral("paragraph:Buy *two* _fresh_ food"), QStringLiteral("bulleted_list:milk"),
                               QStringLiteral("bulleted_list:bread"), QStringLiteral("paragraph:## done")};
    EXPECT_TRUE(waitUntil([&] { return storedBlocks(id) == expected; }, std::chrono::seconds(10)))
        << storedBlocks(id).join(QLatin1String(" | ")).toStdString();
}

VARNOSET_FLOW_WIDTHS(EditorFlow);

} // namespace
} // namespace flows
