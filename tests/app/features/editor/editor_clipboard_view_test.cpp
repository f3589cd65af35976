// The editor's clipboard, links, context menu and find bar on real views, offscreen: blocks
// copied in one editor paste into another as they were, a partial copy gives HTML and text only,
// a cut whose write fails changes nothing, the menus' entries and places, and find and replace.

#include "app/core/services/external_link.h"
#include "app/core/services/system_clipboard.h"
#include "app/features/editor/state/clipboard/blocks_format.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/editor_context_menu.h"
#include "app/features/editor/ui/link_dialog.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "app/features/editor/ui/note_find_bar.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsEffect>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <stdexcept>

namespace editor_clipboard_view_test {
namespace {

using editor::BlockEditorView;
using editor::UnifiedEditorController;
using editor::document::Position;
using editor::document::Selection;
using toolkit::json::Json;

// Wraps a JSON array of blocks in the stored page form. The text is joined in unchecked, so the
// caller must pass a complete array, brackets included.
QString storedPage(const char *children)
{
    return QString::fromUtf8(R"({"document":{"type":"page","children":)") + QString::fromUtf8(children) + QStringLiteral("}}");
}

const char *kBlocks = R"([
  {"type":"heading","data":{"level":2,"delta":[{"insert":"Plan"}]}},
  {"type":"todo_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"inner "},{"insert":"\uFFFC","attributes":{"mention":{"id":"p1","type":"person","name":"Ann"}}}]}}],"data":{"checked":true,"delta":[{"insert":"Buy "},{"insert":"milk","attributes":{"bold":true,"href":"https://shop.example"}}]}},
  {"type":"paragraph","data":{"delta":[{"insert":"tail"}]}}])";

class EditorClipboard : public testing::Test {
protected:
    // The view is declared after the controller, so it is destroyed first and never outlives the
    // state it shows.
    struct Open {
        std::shared_ptr<UnifiedEditorController> controller;
        std::unique_ptr<BlockEditorView> view;
    };

    // Gives back a shown, focused editor of 800 by 600; the menu tests count on that size for
    // their corner points. Since it returns a value it can't use ASSERT, which needs a void
    // function, so a window that isn't exposed fails the test but lets it run on.
    Open open(const QString &stored, bool readOnly = false)
    {
        Open out;
        out.controller = std::make_shared<UnifiedEditorController>(std::nullopt, stored);
        BlockEditorView::Options options;
        options.readOnly = readOnly;
        options.pagePadding = QMarginsF(24, 16, 24, 16);
        // The callbacks write into the fixture, so all editors opened in one test share the same
        // picture record and list of toasts.
        options.onImagePasted = [this](const QByteArray &bytes, const QString &name) {
            m_pastedImage = name;
            m_pastedBytes = bytes.size();
        };
        options.errorToast = [this](const QString &text, std::chrono::milliseconds) { m_toasts << text; };
        out.view = std::make_unique<BlockEditorView>(out.controller, options);
        out.view->resize(800, 600);
        out.view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(out.view.get()));
        out.view->setFocus();
        QApplication::setActiveWindow(out.view.get());
        // Key clicks go straight to the view, but focus and activation only take effect once their
        // events have run.
        testing_support::processEvents();
        return out;
    }
    // Dumps just the blocks of the live document as compact JSON, so a test can compare structure,
    // attributes and nesting in one string. A page without children gives an empty array.
    static std::string children(const Open &o)
    {
        Json page = o.controller->state().document().toJson()["document"];
        return toolkit::json::dump(page.value("children", Json::array()));
    }

    // Empty until the picture callback runs, which lets a test tell "never called" from "called
    // with an empty name".
    std::optional<QString> m_pastedImage;
    qsizetype m_pastedBytes = 0;
    QStringList m_toasts;
};

TEST_F(EditorClipboard, WholeBlocksPasteIntoAnotherEditorAsTheyWere)
{
    auto from = open(storedPage(kBlocks));
    // Runs from the heading's start to the end of the nested paragraph, so both top-level blocks
    // are covered whole. That is what puts the block format on the clipboard; a part of one block
    // doesn't.
    from.controller->setSelection(Selection{{{0}, 0}, {{1, 0}, 7}});
    QTest::keyClick(from.view.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(editor::clipboard::kBlocksMimeType));
    EXPECT_EQ(data->text(), "Plan\nBuy milk") << "plain text has the top-level lines";
    EXPECT_TRUE(data->html().contains(u"<a href=\"https://shop.example\"><strong>milk</strong></a>"));
    EXPECT_TRUE(data->html().contains(u"inner @Ann")) << "a mention leaves as its name in HTML";

    auto to = open(storedPage(R"([{"type":"paragraph","data":{"delta":[]}}])"));
    to.controller->setSelection(Selection::caret({{0}, 0}));
    QTest::keyClick(to.view.get(), Qt::Key_V, Qt::ControlModifier);
    // The expected value is the source without its last block, "tail", which lay outside the
    // selection. Parsing and dumping it again drops the line breaks in kBlocks, so both sides have
    // the same compact form. The empty target paragraph must be gone too, or the strings would
    // differ.
    Json copied = Json::parse(kBlocks);
    copied.erase(copied.end() - 1);
    EXPECT_EQ(children(to), toolkit::json::dump(copied)) << "the payload keeps the mention and the to-do";
}

TEST_F(EditorClipboard, APartialCopyGivesHtmlAndTextOnly)
{
    auto from = open(storedPage(kBlocks));
    // Offsets 1 to 4 of "Plan" are "lan". The HTML still keeps the heading level, though the block
    // format is left out.
    from.controller->setSelection(Selection{{{0}, 1}, {{0}, 4}});
    QTest::keyClick(from.view.get(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    EXPECT_FALSE(data->hasFormat(editor::clipboard::kBlocksMimeType));
    EXPECT_EQ(data->text(), "lan");
    EXPECT_EQ(data->html(), "<h2>lan</h2>");
    from.controller->setSelection(Selection::caret({{0}, 1}));
    // A known marker text: if the copy wrote anything at all, even an empty string, the marker
    // would be lost.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(from.view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept") << "Ctrl+C with a caret is passed on";
}

TEST_F(EditorClipboard, ACutWhoseWriteFailsChangesNothing)
{
    auto view = open(storedPage(kBlocks));
    const std::string before = children(view);
    toolkit::log::Capture log;
    {
        // The first member supplies the clipboard and is left empty here; the second does the
        // write and throws. The inner braces end the override, so the later cut of "only" reaches
        // the real clipboard.
        services::ClipboardAccessOverride refusing({{}, [](QClipboard &, std::unique_ptr<QMimeData>) {
                                                        throw std::runtime_error("clipboard busy");
                                                    }});
        view.controller->setSelection(Selection{{{0}, 0}, {{0}, 2}});
        QTest::keyClick(view.view.get(), Qt::Key_X, Qt::ControlModifier);
        // Second way to cut: with only a caret, Ctrl+X takes the whole block. Both ways must write
        // first and delete afterwards, or a failed write would lose the text.
        view.controller->setSelection(Selection::caret({{2}, 1}));
        QTest::keyClick(view.view.get(), Qt::Key_X, Qt::ControlModifier);
    }
    EXPECT_EQ(children(view), before);
    // The log line names the exception's type, not its message, so "clipboard busy" isn't what to
    // look for.
    EXPECT_TRUE(log.contains("EditorCopyHandler: clipboard write failed: runtime_error"));
    // The only block cut at its caret leaves one empty paragraph.
    auto single = open(storedPage(R"([{"type":"quote","data":{"delta":[{"insert":"only"}]}}])"));
    single.controller->setSelection(Selection::caret({{0}, 2}));
    QTest::keyClick(single.view.get(), Qt::Key_X, Qt::ControlModifier);
    // The quote doesn't stay behind as an empty quote: the document always keeps a block to type
    // in here, and it is a plain paragraph.
    EXPECT_EQ(children(single), R"([{"type":"paragraph","data":{"delta":[]}}])");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "only");
}

TEST_F(EditorClipboard, ACopyThatCannotBeWrittenAsHtmlIsLoggedAndWritesNothing)
{
    // A table that lacks the cell of one of its positions.
    auto view = open(storedPage(R"([{"type":"table","children":[{"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}],"data":{"colPosition":0,"rowPosition":0}}],"data":{"rowsLen":1,"colsLen":2}},
      {"type":"paragraph","data":{"delta":[{"insert":"after"}]}}])"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    toolkit::log::Capture log;
    // Takes in the table and all 5 characters of "after". The table claims 1 row and 2 columns but
    // holds only the cell at column 0, so writing it as HTML throws invalid_argument.
    view.controller->setSelection(Selection{{{0}, 0}, {{1}, 5}});
    QTest::keyClick(view.view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(log.contains("EditorCopyHandler: copy failed: invalid_argument"));
    // One block that can't be written stops the whole copy. Not even the plain text of the
    // paragraph after it gets through, and the earlier clipboard content stays.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
}

TEST_F(EditorClipboard, WithoutASystemClipboardOnlyPlainTextTravels)
{
    // The clipboard lookup returns null for the whole test. The override has to span both the copy
    // and the paste, as the text then passes between the editors without the system clipboard.
    services::ClipboardAccessOverride none({[]() -> QClipboard * { return nullptr; }, {}});
    auto from = open(storedPage(kBlocks));
    from.controller->setSelection(Selection{{{0}, 0}, {{0}, 4}});
    QTest::keyClick(from.view.get(), Qt::Key_C, Qt::ControlModifier);
    auto to = open(storedPage(R"([{"type":"paragraph","data":{"delta":[{"insert":"x"}]}}])"));
    to.controller->setSelection(Selection::caret({{0}, 1}));
    QTest::keyClick(to.view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(children(to), R"([{"type":"paragraph","data":{"delta":[{"insert":"xPlan"}]}}])")
        << "the heading came as its text, not as a block";
    QTest::keyClick(to.view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(m_pastedImage) << "no picture without a clipboard";
}

TEST_F(EditorClipboard, PasteTakesHtmlThenTextThenAPicture)
{
    auto view = open(storedPage(R"([{"type":"paragraph","data":{"delta":[{"insert":"ab"}]}}])"));
    // The caret between "a" and "b" shows that a paste splits the text around it: the result
    // begins with "a" and ends with "b".
    view.controller->setSelection(Selection::caret({{0}, 1}));
    auto data = std::make_unique<QMimeData>();
    data->setHtml(QStringLiteral("<p><b>X</b> <a href=\"javascript:alert(1)\">y</a></p>"));
    data->setText(QStringLiteral("ignored"));
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(data.release());
    QTest::keyClick(view.view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(children(view),
              R"([{"type":"paragraph","data":{"delta":[{"insert":"a"},{"insert":"X","attributes":{"bold":true}},{"insert":" yb"}]}}])")
        << "the script link lost its link";

    // The clipboard still holds both forms, so the modifier alone makes the difference. The first
    // paste left the caret behind " y", which is why "ignored" lands between it and "b".
    QTest::keyClick(view.view.get(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.controller->state().document().page().children.front()->delta->plainText(), "aX yignoredb")
        << "Ctrl+Shift+V pastes the plain text";

    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // Replaces the earlier content, leaving no HTML or text that would be taken before the
    // picture.
    QGuiApplication::clipboard()->setImage(image);
    QTest::keyClick(view.view.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(m_pastedImage);
    EXPECT_TRUE(QRegularExpression(u"^pasted_\\d{13}\\.png$"_qs).match(*m_pastedImage).hasMatch()) << m_pastedImage->toStdString();
    EXPECT_GT(m_pastedBytes, 0);
}

TEST_F(EditorClipboard, LinksOpenFromTheKeysAndTheMenu)
{
    QList<QUrl> opened;
    // Records each address in place of launching it, and returns true to report success. It stays
    // in force until the test ends, covering the menu steps too.
    services::UrlLauncherOverride launcher([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // Offsets: "go " is 0 to 3, "here" 3 to 7, " or " 7 to 11 and "there" 11 to 16.
    auto view = open(storedPage(R"([{"type":"paragraph","data":{"delta":[{"insert":"go "},{"insert":"here","attributes":{"href":"https://a.example"}},{"insert":" or "},{"insert":"there","attributes":{"href":"file:///etc/passwd"}}]}}])"));
    view.controller->setSelection(Selection::caret({{0}, 4}));
    QTest::keyClick(view.view.get(), Qt::Key_Return, Qt::AltModifier);
    view.controller->setSelection(Selection{{{0}, 3}, {{0}, 5}});
    QTest::keyClick(view.view.get(), Qt::Key_Return, Qt::AltModifier);
    // Two presses came before this, one with a caret and one with a range inside "here", yet the
    // wait is for exactly one opened address.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1; }, 1000));
    // The range holds only "g", which has no link. The toast comes from the file link at 11 to 16,
    // so with Shift the command reaches past the selected text. The web link is opened as well,
    // giving the second entry in the list, while the file link never gets to the launcher.
    view.controller->setSelection(Selection{{{0}, 0}, {{0}, 1}});
    QTest::keyClick(view.view.get(), Qt::Key_Return, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_toasts.contains("This link type can't be opened."); }, 1000));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://a.example"), QUrl("https://a.example")}));

    // A tap on the link's text opens its menu; Remove takes the link off exactly its characters.
    view.controller->setSelection(Selection::caret({{0}, 5}));
    // Offset 5 is inside "here", so a click at the middle of its caret rectangle hits the link's
    // text.
    const QRect caret = view.view->positionRect({{0}, 5});
    QTest::mouseClick(view.view->viewport(), Qt::LeftButton, {}, caret.center());
    auto *layer = view.view->window()->findChild<editor::EditorMenuLayer *>(QStringLiteral("linkMenuLayer"));
    ASSERT_TRUE(layer);
    auto *remove = layer->findChild<QToolButton *>(QStringLiteral("linkMenuRemove"));
    ASSERT_TRUE(remove);
    // With its link gone, "here" has the same attributes as the text on both sides, so the three
    // pieces join into one insert. The other link is untouched.
    remove->click();
    EXPECT_EQ(children(view),
              R"([{"type":"paragraph","data":{"delta":[{"insert":"go here or "},{"insert":"there","attributes":{"href":"file:///etc/passwd"}}]}}])");
}

TEST_F(EditorClipboard, TheLinkMenuGoesWhenTheFocusLeavesTheEditorForAnotherWidget)
{
    auto view = open(storedPage(R"([{"type":"paragraph","data":{"delta":[{"insert":"go "},{"insert":"here","attributes":{"href":"https://a.example"}}]}}])"));
    view.controller->setSelection(Selection::caret({{0}, 5}));
    QTest::mouseClick(view.view->viewport(), Qt::LeftButton, {}, view.view->positionRect({{0}, 5}).center());
    // A guarded pointer, because the layer may be deleted once it closes; it then reads as null
    // and the later checks stay valid.
    QPointer<editor::EditorMenuLayer> layer =
        view.view->window()->findChild<editor::EditorMenuLayer *>(QStringLiteral("linkMenuLayer"));
    ASSERT_TRUE(layer);
    // Focus does leave the editor here, but only for a button inside the menu, which must not
    // close it or its buttons couldn't be used from the keyboard.
    layer->findChild<QToolButton *>(QStringLiteral("linkMenuOpen"))->setFocus();
    testing_support::processEvents();
    EXPECT_TRUE(layer && layer->isVisible()) << "the menu's own buttons keep it";

    // A separate top-level window, so both the focus and the active window move away from the
    // editor.
    QLineEdit elsewhere;
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere));
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !layer || !layer->isVisible(); }, 1000));
    EXPECT_TRUE(elsewhere.hasFocus()) << "closing gives the focus back to the editor only from inside the menu";
}

TEST_F(EditorClipboard, BothMenusFadeInRisingToTheirPlaceAndAppearAtOnceWithoutMotion)
{
    for (const bool animated : {true, false}) {
        // The scope has to be set before a menu opens, as each menu's entrance starts on opening.
        // It ends with the pass, so the second pass starts from its own setting.
        const toolkit::motion::ReducedMotionScope motion(!animated);
        auto view = open(storedPage(kBlocks));
        view.controller->setSelection(Selection{{{0}, 0}, {{0}, 2}});
        // Both menus share the same layer type, so one set of checks serves them both.
        const std::function<editor::EditorMenuLayer *()> openers[] = {
            [&] { return editor::showEditorContextMenu(*view.view, view.view->mapToGlobal(QPoint(200, 200))); },
            [&] {
                // In block {1}, "Buy " takes 4 characters, so start 4 and length 4 mark the linked
                // word "milk".
                return editor::showLinkMenu(*view.view, view.view->mapToGlobal(QPoint(200, 200)), {1}, {4, 4},
                                            QStringLiteral("https://shop.example"));
            },
        };
        for (const auto &openMenu : openers) {
            QPointer<editor::EditorMenuLayer> layer = openMenu();
            ASSERT_TRUE(layer);
            QWidget *card = layer->card();
            if (animated) {
                // Checked right after opening with no events run in between, so the entrance can't
                // have finished yet. A larger y is lower on the screen: the card starts at most
                // kRise below its resting place and moves up.
                EXPECT_LT(layer->entrance(), 1);
                EXPECT_GT(card->pos().y(), layer->cardRest().y()) << "it starts below its place";
                EXPECT_LE(card->pos().y(), layer->cardRest().y() + editor::EditorMenuLayer::kRise);
                ASSERT_TRUE(card->graphicsEffect());
                EXPECT_TRUE(QTest::qWaitFor([&] { return layer->entrance() == 1; }, 1000));
            }
            EXPECT_EQ(layer->entrance(), 1);
            EXPECT_EQ(card->pos(), layer->cardRest());
            // The effect is only there for the fade. It must be removed at the end, and with
            // motion reduced there is none at this point either.
            EXPECT_FALSE(card->graphicsEffect()) << "opaque, it paints directly";
            // Closes this menu and runs the events that follow, so the next one opens on an editor
            // without a layer.
            layer->close();
            testing_support::processEvents();
        }
    }
}

TEST_F(EditorClipboard, TheLinkDialogRefusesWhatCannotBeSaved)
{
    // An answer of nullopt with an error text means that the dialog must not finish. Blank input
    // is different: it does finish, with an empty string as its answer.
    const struct {
        QString typed;
        std::optional<QString> answer;
        QString error;
    } cases[] = {
        {"example.com", "https://example.com", ""},
        {"ftp://files.example", std::nullopt, "That link type can't be saved."},
        {"   ", "", ""},
    };
    for (const auto &c : cases) {
        editor::LinkDialog dialog(QStringLiteral("https://old.example"));
        // The outer optional tells whether onDone ran, the inner one holds what it passed. A call
        // with nullopt would still fill the outer one, so it can't be mistaken for no call.
        std::optional<std::optional<QString>> done;
        dialog.onDone = [&done](std::optional<QString> answer) { done = answer; };
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("linkDialogField"));
        field->setText(c.typed);
        dialog.submit();
        // Exactly one of the two happens: the dialog finishes or it shows an error. For the ftp
        // address done stays empty, so the answer is not compared.
        EXPECT_EQ(done.has_value(), c.error.isEmpty()) << c.typed.toStdString();
        if (done)
            EXPECT_EQ(*done, c.answer) << c.typed.toStdString();
        EXPECT_EQ(dialog.errorText(), c.error);
    }
}

TEST_F(EditorClipboard, TheContextMenuShowsWhatApplies)
{
    const struct {
        const char *name;
        bool readOnly;
        bool range;
        // A point in the 800 by 600 view. {795, 595} and {1, 1} lie closer to the edges than the
        // margin of 8, so the card can't simply be put where the click was.
        QPoint at;
        bool shown;
    } cases[] = {
        {"editable with a range", false, true, {400, 300}, true},
        {"editable with a caret", false, false, {795, 595}, true},
        {"read-only with a range", true, true, {1, 1}, true},
        {"read-only with a caret", true, false, {400, 300}, false},
    };
    for (const auto &c : cases) {
        auto view = open(storedPage(kBlocks), c.readOnly);
        // The range covers "Pl" of the heading. A read-only editor with only a caret gets no menu
        // at all, and the call returns null.
        view.controller->setSelection(c.range ? Selection{{{0}, 0}, {{0}, 2}} : Selection::caret({{0}, 1}));
        editor::EditorMenuLayer *layer = editor::showEditorContextMenu(*view.view, view.view->mapToGlobal(c.at));
        EXPECT_EQ(layer != nullptr, c.shown) << c.name;
        if (!layer)
            continue;
        // The card may still be rising, so its current position could be lower than where it ends
        // up; the margins hold for the resting place.
        const QRect card(layer->cardRest(), layer->card()->size()); // where it settles once risen
        EXPECT_GE(card.left(), 8) << c.name;
        EXPECT_GE(card.top(), 8) << c.name;
        // QRect::right() is left + width - 1, so 1 is added to get the true edge before comparing
        // it with the margin; bottom() works the same way.
        EXPECT_LE(card.right() + 1, layer->width() - 8) << c.name;
        EXPECT_LE(card.bottom() + 1, layer->height() - 8) << c.name;
        QTest::keyClick(layer, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !layer->isVisible(); }, 500)) << c.name;
    }
}

class NoteFind : public testing::Test {
protected:
    // May be called repeatedly in one test. Each call replaces the controller and the view, so bar
    // and field pointers taken earlier must be fetched again. A failed ASSERT in here returns from
    // this helper only, not from the test.
    void open(const char *children)
    {
        m_controller = std::make_shared<UnifiedEditorController>(std::nullopt, storedPage(children));
        editor::NoteEditorView::Inputs inputs;
        inputs.controller = m_controller;
        m_view = std::make_unique<editor::NoteEditorView>(std::move(inputs));
        m_view->resize(800, 600);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->editor()->setFocus();
        QApplication::setActiveWindow(m_view.get());
        testing_support::processEvents();
    }
    // Returns null for a name that isn't found, and the callers use the result without a check, so
    // the object names must match the bar's exactly.
    QLineEdit *field(const char *name) const { return m_view->findChild<QLineEdit *>(QString::fromLatin1(name)); }
    // The path must lead to an existing block that has text of its own.
    QString text(std::vector<int> path) const { return m_controller->state().document().nodeAt(path)->delta->plainText(); }

    std::shared_ptr<UnifiedEditorController> m_controller;
    std::unique_ptr<editor::NoteEditorView> m_view;
};

TEST_F(NoteFind, FindsSwapsGroupsAndClosesClean)
{
    open(R"([{"type":"paragraph","data":{"delta":[{"insert":"John Smith met Jane Doe"}]}},
             {"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"Ada Lovelace"}]}}],"data":{"delta":[{"insert":"list"}]}}])");
    editor::NoteFindBar *bar = m_view->findBar();
    ASSERT_TRUE(bar);
    QTest::keyClick(m_view->editor(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->replaceRowShown());
    EXPECT_EQ(bar->matchLabel(), "") << "no label for an empty query";
    // The count shows that case is ignored: one "a" in "Jane", two in "Ada" counting the capital,
    // and one in "Lovelace", 4 in all. Matching case would give 3.
    field("varnosetFindTextField")->setText("a");
    EXPECT_EQ(bar->matchLabel(), "1 of 4");
    bar->goTo(false);
    EXPECT_EQ(bar->matchLabel(), "4 of 4") << "previous on the first wraps";
    // The fourth match is the "a" of "Lovelace", in the paragraph nested under the list item.
    EXPECT_EQ(m_controller->state().selection()->head.path, (std::vector<int>{1, 0})) << "matches in nested blocks";

    m_view->findChild<QToolButton *>(QStringLiteral("varnosetFindRegex"))->click();
    // An open group is no valid pattern, as happens halfway through typing one. The selection
    // stays in "Ada Lovelace", so the next valid query starts from there and not from the top.
    field("varnosetFindTextField")->setText("(");
    EXPECT_EQ(bar->matchLabel(), "No results");
    EXPECT_TRUE(m_controller->state().selection()) << "an unfinished group keeps the selection";

    // The bar is already open; Ctrl+H only adds the replace row to it.
    QTest::keyClick(m_view->editor(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(bar->replaceRowShown());
    // Three matches: "John Smith", "met Jane" and "Ada Lovelace". "Doe" is left over without a
    // partner, and "list" is a single word.
    field("varnosetFindTextField")->setText("(\\w+) (\\w+)");
    bar->goTo(true); // from the last of three round to the first
    // The groups are put back in reverse order, so "John Smith" becomes "Smith John".
    field("varnosetReplaceTextField")->setText("\\2 \\1");
    bar->replaceCurrent();
    EXPECT_EQ(text({0}), "Smith John met Jane Doe");

    QTest::keyClick(field("varnosetFindTextField"), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    // Both no selection and a bare caret pass; only a range left over from the search fails.
    EXPECT_FALSE(m_controller->state().selection() && !m_controller->state().selection()->isCollapsed())
        << "closing clears the search selection";
    // The query and the regex setting both survive closing. The swapped text still has three word
    // pairs, and the count begins again at the first.
    QTest::keyClick(m_view->editor(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(bar->matchLabel(), "1 of 3") << "reopening shows the kept query's first match";
}

TEST_F(NoteFind, ReplaceAllOfThreeMatchesInOneBlock)
{
    open(R"([{"type":"paragraph","data":{"delta":[{"insert":"cat, cat and cat"}]}}])");
    editor::NoteFindBar *bar = m_view->findBar();
    QTest::keyClick(m_view->editor(), Qt::Key_H, Qt::ControlModifier);
    field("varnosetFindTextField")->setText("cat");
    EXPECT_EQ(bar->matchLabel(), "1 of 3");
    field("varnosetReplaceTextField")->setText("dog");
    bar->replaceAll();
    EXPECT_EQ(text({0}), "dog, dog and dog");
    // The label is worked out again after the replacements, and no "cat" is left to count.
    EXPECT_EQ(bar->matchLabel(), "No results");
    // Taking back a replace-all of three matches therefore needs three undos.
    EXPECT_EQ(m_controller->state().undoDepth(), 3u) << "each replacement is its own change";
}

// The matches follow the text while the bar is open: an edit before a match, one that shortens
// its block, or one that removes it, and Replace still changes the word the bar shows.
TEST_F(NoteFind, ReplaceAfterAnEditChangesTheWordFound)
{
    struct Case {
        const char *name;
        std::function<void(UnifiedEditorController &)> edit;
        const char *after;
        const char *label;
    };
    using editor::document::Operation;
    using editor::document::Transaction;
    // The match "cat" starts at 4 to 7. Inserting "big " moves it to 8, deleting "the " moves it
    // to 0, and deleting 3 characters at 4 removes it. A range remembered from before the edit
    // would replace the wrong letters in the first two cases.
    const Case cases[] = {
        {"typed before the match",
         [](UnifiedEditorController &c) { c.apply(Transaction{}.add(Operation::insertText({0}, 0, "big "))); },
         "big the dog sat", "1 of 1"},
        {"the block shortened",
         [](UnifiedEditorController &c) { c.apply(Transaction{}.add(Operation::deleteText({0}, 0, 4))); }, "dog sat",
         "1 of 1"},
        {"the match deleted",
         [](UnifiedEditorController &c) { c.apply(Transaction{}.add(Operation::deleteText({0}, 4, 3))); }, "the  sat",
         "No results"},
    };
    for (const Case &c : cases) {
        open(R"([{"type":"paragraph","data":{"delta":[{"insert":"the cat sat"}]}}])");
        editor::NoteFindBar *bar = m_view->findBar();
        QTest::keyClick(m_view->editor(), Qt::Key_H, Qt::ControlModifier);
        field("varnosetFindTextField")->setText("cat");
        field("varnosetReplaceTextField")->setText("dog");
        // Applied straight to the controller, past the bar, so the bar has to notice the change by
        // itself.
        c.edit(*m_controller);
        EXPECT_EQ(bar->matchLabel(), c.label) << c.name;
        // In the last case there is nothing to replace, so the call must leave the text alone,
        // with the two spaces the deletion left.
        bar->replaceCurrent();
        EXPECT_EQ(text({0}), c.after) << c.name;
    }
}

TEST_F(NoteFind, ClosingLeavesTheCaretAtTheMatchsEnd)
{
    // The match sits in the second block, so a caret that fell back to the document's start would
    // be noticed.
    open(R"([{"type":"paragraph","data":{"delta":[{"insert":"first"}]}},
             {"type":"paragraph","data":{"delta":[{"insert":"the cat sat"}]}}])");
    editor::NoteFindBar *bar = m_view->findBar();
    QTest::keyClick(m_view->editor(), Qt::Key_F, Qt::ControlModifier);
    field("varnosetFindTextField")->setText("cat");
    // Escape is sent to the find field, not the editor, since that is where the user is typing.
    QTest::keyClick(field("varnosetFindTextField"), Qt::Key_Escape);
    testing_support::processEvents();
    EXPECT_FALSE(bar->isVisible());
    ASSERT_TRUE(m_controller->state().selection());
    // "cat" covers 4 to 7 of "the cat sat", so its end is 7. The whole match would still be a
    // range, which closing must collapse.
    EXPECT_EQ(*m_controller->state().selection(), editor::document::Selection::caret({{1}, 7}));
}

} // namespace
} // namespace editor_clipboard_view_test
