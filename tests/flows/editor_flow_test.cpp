// A task's description typed in the block editor as a person does: a word made italic halfway, a
// list started with "- ", an input rule taken back with one undo; the server keeps those blocks.

#include "tests/flows/flow_test.h"

namespace flows {
namespace {

class EditorFlow : public FlowTest {
protected:
    // The stored blocks as "type:text" with the italic runs in underscores.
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
                text += italic ? QLatin1Char('_') + insert + QLatin1Char('_') : insert;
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
    type(description, QStringLiteral("Buy "));
    key(Qt::Key_I, Qt::ControlModifier);
    type(QStringLiteral("fresh"));
    key(Qt::Key_I, Qt::ControlModifier);
    type(QStringLiteral(" food"));
    key(Qt::Key_Return);
    type(QStringLiteral("- milk"));
    key(Qt::Key_Return);
    type(QStringLiteral("bread"));
    key(Qt::Key_Return);
    key(Qt::Key_Return); // an empty item ends the list
    type(QStringLiteral("## "));
    key(Qt::Key_Z, Qt::ControlModifier); // the heading goes back to the typed text
    type(QStringLiteral("done"));
    EXPECT_EQ(editableText(description), QStringLiteral("Buy fresh food\nmilk\nbread\n## done"));
    const QStringList expected{QStringLiteral("paragraph:Buy _fresh_ food"), QStringLiteral("bulleted_list:milk"),
                               QStringLiteral("bulleted_list:bread"), QStringLiteral("paragraph:## done")};
    EXPECT_TRUE(waitUntil([&] { return storedBlocks(id) == expected; }, std::chrono::seconds(10)))
        << storedBlocks(id).join(QLatin1String(" | ")).toStdString();
}

VARNOSET_FLOW_WIDTHS(EditorFlow);

} // namespace
} // namespace flows
