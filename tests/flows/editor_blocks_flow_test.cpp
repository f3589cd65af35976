// A note's own blocks made as a person makes them on its page: a slash, a few letters of the
// block's name and Enter make a tip callout, whose text is then typed; a slash and "grid" with
// Tab make a table after it; the server keeps both blocks. Then typing beside a chip, in a table's
// cells and after an edit made while find and replace is open.

#include "runner/host_window.h"
#include "tests/flows/flow_test.h"

#include <QTest>

namespace flows {
namespace {

class EditorBlocksFlow : public FlowTest {
protected:
    // Signed in, the note's page open from the notes list and its title clicked.
    void openAtTitle(const QString &id)
    {
        signInThroughApi();
        go(QStringLiteral("/notes"));
        go(QStringLiteral("/notes/") + id);
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        QWidget *title = waitFor(QStringLiteral("Note title"));
        ASSERT_NE(title, nullptr);
        settle(std::chrono::milliseconds(600));
        click(title);
    }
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
    openAtTitle(id);
    if (HasFatalFailure())
        return;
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

// Typing where the text of a note used to go astray: just after a mention chip, in a table's cells,
// Tab on the line after the table, and Replace after an edit made while the bar was open. The
// server keeps every word where it was typed.
TEST_P(EditorBlocksFlow, TypingBesideAChipInATableAndReplacingAfterAnEditKeepEveryWord)
{
    createAccount();
    const Json ann{{"insert", "\xEF\xBF\xBC"},
                   {"attributes", Json{{"mention", Json{{"id", "p1"}, {"type", "person"}, {"name", "Ann"}, {"triggerType", "at"}}}}}};
    const auto paragraph = [](Json runs) { return Json{{"type", "paragraph"}, {"data", Json{{"delta", std::move(runs)}}}}; };
    const auto cell = [&](const char *text, int column) {
        return Json{{"type", "table/cell"},
                    {"children", Json::array({paragraph(Json::array({Json{{"insert", text}}}))})},
                    {"data", Json{{"colPosition", column}, {"rowPosition", 0}}}};
    };
    const Json page{{"document", Json{{"type", "page"},
                                      {"children", Json::array({paragraph(Json::array({Json{{"insert", "Ask "}}, ann})),
                                                                Json{{"type", "table"},
                                                                     {"children", Json::array({cell("a", 0), cell("b", 1)})},
                                                                     {"data", Json{{"rowsLen", 1}, {"colsLen", 2}}}},
                                                                paragraph(Json::array({Json{{"insert", "the cat sat"}}}))})}}}};
    const QString id = create(QStringLiteral("/notes"), Json{{"title", "Trip"}, {"content_delta", toolkit::json::dump(page)}});
    openAtTitle(id);
    if (HasFatalFailure())
        return;
    key(Qt::Key_Return); // on into the text, at its start
    key(Qt::Key_End);    // just after the chip
    type(QStringLiteral("x"));
    key(Qt::Key_Down); // into the first cell
    type(QStringLiteral("y"));
    key(Qt::Key_Tab); // the next cell, its text selected
    type(QStringLiteral("z"));
    key(Qt::Key_Down); // out of the table
    key(Qt::Key_Home);
    key(Qt::Key_Tab); // never under the table
    QWidget *editor = waitFor(QStringLiteral("blockEditorView"));
    ASSERT_NE(editor, nullptr);
    key(Qt::Key_H, Qt::ControlModifier);
    settle(std::chrono::milliseconds(100));
    type(QStringLiteral("cat"));
    editor->setFocus(Qt::MouseFocusReason); // back to the text, the bar still open
    key(Qt::Key_Home);
    type(QStringLiteral("big "));
    click(QStringLiteral("varnosetReplaceTextField"));
    type(QStringLiteral("dog"));
    key(Qt::Key_Return);

    // The top-level blocks as stored: "type:text", a chip as "@" and its name, a table as its cells.
    const auto storedBlocks = [&] {
        QStringList out;
        const Json note = stored(QStringLiteral("/notes/") + id);
        if (!note["content_delta"].is_string())
            return out;
        const auto document = toolkit::json::tryParse(QByteArray::fromStdString(note["content_delta"].get<std::string>()));
        if (!document || !document->contains("document"))
            return out;
        const auto textOf = [](const Json &block) {
            QString text;
            for (const Json &run : block["data"]["delta"]) {
                const QString insert = QString::fromStdString(run["insert"].get<std::string>());
                if (run.contains("attributes") && run["attributes"].contains("mention"))
                    text += (insert == QString(QChar(0xFFFC)) ? QStringLiteral("@") : QStringLiteral("@?"))
                            + QString::fromStdString(run["attributes"]["mention"]["name"].get<std::string>());
                else
                    text += insert;
            }
            return text;
        };
        for (const Json &block : (*document)["document"]["children"]) {
            QString line = QString::fromStdString(block["type"].get<std::string>()) + QLatin1Char(':');
            if (block["type"] == "table") {
                QStringList cells;
                for (const Json &c : block["children"])
                    for (const Json &inner : c["children"])
                        cells << textOf(inner);
                line += cells.join(QLatin1Char(','));
            } else {
                line += textOf(block) + (block.contains("children") && !block["children"].empty() ? QStringLiteral("+") : QString());
            }
            out << line;
        }
        return out;
    };
    const QStringList expected{QStringLiteral("paragraph:Ask @Annx"), QStringLiteral("table:ya,z"),
                               QStringLiteral("paragraph:big the dog sat")};
    EXPECT_TRUE(waitUntil([&] { return storedBlocks() == expected; }, std::chrono::seconds(10)))
        << storedBlocks().join(QLatin1String(" | ")).toStdString();
}

VARNOSET_FLOW_WIDTHS(EditorBlocksFlow);

} // namespace
} // namespace flows
