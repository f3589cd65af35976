// Reading stored content into the paragraph editor and writing it back: the forms it may come
// in, what stays read-only so that nothing is lost, the plain text of a document, and the draft
// store's restore rule over a real entity cache.

#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/editor/state/editor_draft_store.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "tests/support/event_loop.h"
#include "toolkit/time/clock.h"
#include "tests/support/editor_typing.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace editor_test {
namespace {

using editor::UnifiedEditorController;
using testing_support::runTask;
using toolkit::json::Json;

// Drives the paragraph editor's controller and the draft store directly, without a window.
// Controller tests open it from an optional text and an optional stored JSON string, edit it
// through typeIntoEditor, setContent or clear, and compare its plain text, Markdown and stored
// string. paragraphs() builds the stored form several of them start from, one child block for each
// line. Draft tests share a fixture with a cache in a temporary folder and a fixed clock: they put
// a draft in the cache, then offer it to a controller that holds other text. There the item's
// update time, the draft's base time and the still-open callback decide whether the text is
// replaced.
QString paragraphs(std::initializer_list<const char *> lines)
{
    Json children = Json::array();
    for (const char *line : lines) {
        Json delta = Json::array();
        // An empty line gets an empty delta list, not an insert of "", so {"First", "", "Third"}
        // gives three blocks and the middle one has no inserts.
        if (*line)
            delta.push_back(Json{{"insert", line}});
        children.push_back(Json{{"type", "paragraph"}, {"data", Json{{"delta", delta}}}});
    }
    return QString::fromStdString(toolkit::json::dump(Json{{"document", Json{{"type", "page"}, {"children", children}}}}));
}

TEST(UnifiedEditorController, StoredContentOfEachFormOpens)
{
    struct Case {
        const char *name;
        // The item's text field. It is used where the stored content holds no document, and a null
        // string counts as no text, as nullopt does.
        std::optional<QString> text;
        std::optional<QString> stored;
        QString shown;
        // False when the document holds something plain paragraphs cannot carry, so that an edit
        // would lose it.
        bool editable;
        // Kept apart from shown because emptiness is about blocks as well as words: a lone divider
        // has no words of its own, yet the document is not empty.
        bool empty;
    };
    const Case cases[] = {
        {"an empty delta list gives way to the text", QStringLiteral("word"), QStringLiteral("[]"), "word", true, false},
        {"an object without a document gives way to the text", QStringLiteral("one\ntwo"), QStringLiteral("{}"),
         "one\ntwo", true, false},
        {"content that is not JSON, with no text", QString(), QStringLiteral("{nope"), "", true, true},
        {"nothing at all", std::nullopt, std::nullopt, "", true, true},
        {"plain paragraphs", std::nullopt, paragraphs({"First", "", "Third"}), "First\n\nThird", true, false},
        {"an older plain delta list", std::nullopt, QStringLiteral(R"([{"insert":"Old\nlines\n"}])"), "Old\nlines",
         true, false},
        {"a heading is not a paragraph",  std::nullopt,
         QStringLiteral(R"({"document":{"type":"page","children":[{"type":"heading","data":{"level":1,"delta":[{"insert":"Title"}]}}]}})"),
         "Title", false, false},
        {"bold text would lose its mark", std::nullopt,
         QStringLiteral(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Loud","attributes":{"bold":true}}]}}]}})"),
         "Loud", false, false},
        {"a link in a text field would lose its target", QStringLiteral("Call [@Ann](person:7) today"), std::nullopt,
         "Call @Ann today", false, false},
        {"a divider alone is not empty", std::nullopt,
         QStringLiteral(R"({"document":{"type":"page","children":[{"type":"divider"}]}})"), "---", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Const, so the three answers must come from opening alone, before any edit.
        const UnifiedEditorController controller(c.text, c.stored);
        EXPECT_EQ(controller.plainText(), c.shown);
        EXPECT_EQ(controller.isEditable(), c.editable);
        EXPECT_EQ(controller.isEmpty(), c.empty);
    }
}

TEST(UnifiedEditorController, WhatItCannotEditIsWrittenBackExactlyAsStored)
{
    const QString heading =
        QStringLiteral(R"({"document":{"type":"page","children":[{"type":"heading","data":{"level":2,"delta":[{"insert":"Keep"}]}},{"type":"paragraph","data":{"delta":[{"insert":"me"}]}}]}})");
    UnifiedEditorController rich(QStringLiteral("## Keep\n\nme"), heading);
    // Compares the whole string, so key order and spacing must survive too; content parsed and
    // dumped again could differ while meaning the same.
    EXPECT_EQ(rich.toStoredContent(), heading);
    // The Markdown is built from the blocks, not taken from the text field: that has a blank line
    // between the heading and "me", while two adjacent blocks give a single line break and a
    // closing one.
    EXPECT_EQ(rich.toMarkdown(), QStringLiteral("## Keep\nme\n"));

    // An older delta list is read into blocks, its marks kept, and written as a block document.
    const QString older = QStringLiteral(R"([{"insert":"Bold","attributes":{"bold":true}},{"insert":"\n"}])");
    // The last insert, "\n", only ends the paragraph. It does not appear in the block's delta
    // below, which holds the bold insert alone.
    const UnifiedEditorController delta(std::nullopt, older);
    EXPECT_FALSE(delta.isEditable());
    EXPECT_EQ(delta.toStoredContent(),
              QStringLiteral(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Bold","attributes":{"bold":true}}]}}]}})"));
    // A text field's links read as their typed names; the editor leaves such text alone.
    UnifiedEditorController linked(QStringLiteral("See [@Ann](person:7)"), std::nullopt);
    // The target person:7 is absent from this Markdown, which is why text with a link must not be
    // edited and written back from here.
    EXPECT_EQ(linked.toMarkdown(), QStringLiteral("See @Ann\n"));
}

TEST(UnifiedEditorController, EditedParagraphsRoundTripThroughTheStoredForm)
{
    // The page has its own data but no blocks, so whatever is written later must come from the
    // typing while pageWidth must come from the opened document.
    UnifiedEditorController controller(std::nullopt, QStringLiteral(R"({"document":{"type":"page","data":{"pageWidth":"wide"},"children":[]}})"));
    testing_support::typeIntoEditor(controller, QStringLiteral("Buy milk\n\nand bread"));
    // Each line break starts a new block, so the two in a row leave an empty block between the
    // texts instead of being merged.
    EXPECT_EQ(controller.documentBlockTexts(), (QStringList{"Buy milk", "", "and bread"}));
    EXPECT_EQ(controller.toMarkdown(), QStringLiteral("Buy milk\n\nand bread\n"));
    const Json stored = *toolkit::json::tryParse(controller.toStoredContent().toUtf8());
    EXPECT_EQ(stored["document"]["data"]["pageWidth"], "wide") << "the page's data stays";
    // Opening what was written and writing it again must give the same string, so that merely
    // opening and saving an item does not alter it.
    const UnifiedEditorController reread(std::nullopt, controller.toStoredContent());
    EXPECT_EQ(reread.plainText(), controller.plainText());
    EXPECT_EQ(reread.toStoredContent(), controller.toStoredContent());

    // typeIntoEditor replaces the whole text, so an empty string here stands for the user deleting
    // everything.
    testing_support::typeIntoEditor(controller, QString());
    EXPECT_TRUE(controller.isEmpty());
}

TEST(UnifiedEditorController, MentionInsertsKeepOnePlaceholderCharacter)
{
    const QString stored = QStringLiteral(
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"@Ann","attributes":{"mention":{"type":"person","id":"7","name":"Ann","triggerType":"at"}}},{"insert":"x","attributes":{"tag":{"id":"1","name":"home"}}}]}}]}})");
    const UnifiedEditorController controller(std::nullopt, stored);
    const Json doc = controller.toDocumentJson();
    // The four characters of "@Ann" become one placeholder character, three bytes in UTF-8. The
    // mention then takes one position in the text, and its name lives in the attributes.
    EXPECT_EQ(doc["document"]["children"][0]["data"]["delta"][0]["insert"], "\xEF\xBF\xBC");
    EXPECT_EQ(doc["document"]["children"][0]["data"]["delta"][1]["insert"], "x") << "one character stays";
    // The names come from the attributes, with "@" for a mention and "#" for a tag. Neither the
    // placeholder nor the "x" shows up in the plain text.
    EXPECT_EQ(controller.plainText(), QStringLiteral("@Ann#home"));
}

TEST(UnifiedEditorController, PlainTextOfADocument)
{
    const Json withDivider = *toolkit::json::tryParse(QByteArray(
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"A"}]}},{"type":"divider"},{"type":"paragraph","data":{"delta":[{"insert":"B"}]}}]}})"));
    // A divider takes a line of its own, so the text keeps the break between A and B.
    EXPECT_EQ(UnifiedEditorController::documentPlainText(withDivider), QStringLiteral("A\n---\nB"));
    const Json card = *toolkit::json::tryParse(QByteArray(
        R"({"document":{"type":"page","children":[{"type":"item_card","data":{"label":"Goal","delta":[{"insert":"Ship it"}]}}]}})"));
    // A card's label goes before its delta text, joined by ": ".
    EXPECT_EQ(UnifiedEditorController::documentPlainText(card), QStringLiteral("Goal: Ship it"));
}

TEST(UnifiedEditorController, ReplacedContentTakesItsOwnPageDataAndClearsTheHistory)
{
    // Two page values are set so that the check below covers both: neither pageWidth nor mine may
    // reach the replaced document.
    UnifiedEditorController controller(std::nullopt, QStringLiteral(R"({"document":{"type":"page","data":{"pageWidth":"wide","mine":1},"children":[]}})"));
    // Typing first gives the undo history something to hold; without it the canUndo check at the
    // end would prove nothing.
    testing_support::typeIntoEditor(controller, QStringLiteral("typed"));
    bool told = false;
    controller.setOnContentReplaced([&] { told = true; });
    ASSERT_TRUE(controller.setContent(
        toolkit::json::tryParse(QByteArray(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"remote"}]}}]}})")),
        std::nullopt, std::nullopt));
    EXPECT_TRUE(told);
    EXPECT_EQ(controller.toStoredContent(),
              QStringLiteral(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"remote"}]}}]}})"))
        << "a version without a page width leaves the wide page behind";
    // An undo across the replacement would bring "typed" back over the remote content.
    EXPECT_FALSE(controller.state().canUndo());
}

TEST(UnifiedEditorController, ClearingLeavesOneEmptyParagraph)
{
    // The mention span over the first three characters is there so that clear() has a span to
    // drop; one left behind would point into text that is gone.
    UnifiedEditorController controller(QStringLiteral("one\n\ntwo"), std::nullopt,
                                       {mention_text::MentionSpan{QStringLiteral("1"), QStringLiteral("person"), QStringLiteral("Ann"), 0, 3}});
    controller.clear();
    EXPECT_TRUE(controller.isEmpty());
    // Cleared content is compared with the shared empty document, so clearing an item and starting
    // a blank one store the same string.
    EXPECT_EQ(controller.toStoredContent(), QString::fromStdString(toolkit::json::dump(UnifiedEditorController::emptyBlockDocument())));
    EXPECT_TRUE(controller.mentionSpans().isEmpty());
    EXPECT_FALSE(controller.state().canUndo());
}

TEST(UnifiedEditorController, BlockTextsAndWordsFollowEachEdit)
{
    UnifiedEditorController controller(std::nullopt, paragraphs({"one two", "three", ""}));
    EXPECT_EQ(controller.documentBlockWordCounts(), (QList<int>{2, 1, 0}));
    // The double space must not count as an extra word: "three four  five" is 3. The closing line
    // break keeps the empty last block, with its 0.
    testing_support::typeIntoEditor(controller, QStringLiteral("one two\nthree four  five\n"));
    EXPECT_EQ(controller.documentBlockTexts(), (QStringList{"one two", "three four  five", ""}));
    EXPECT_EQ(controller.documentBlockWordCounts(), (QList<int>{2, 3, 0}));
    // A line put in front moves every later block down by one, so counts remembered by position
    // would be wrong: {2, 3, 0} has to become {1, 2, 3, 0}.
    testing_support::typeIntoEditor(controller, QStringLiteral("zero\none two\nthree four  five\n"));
    EXPECT_EQ(controller.documentBlockWordCounts(), (QList<int>{1, 2, 3, 0}));
    EXPECT_EQ(controller.wordCount(), 6);
}

// Gives each test its own cache and draft store. The cache is opened and given a user scope before
// the store is made, and runTask waits for each step to finish.
class DraftStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        storage::EntityCache::Options options;
        options.appSupportFolder = m_dir.path();
        m_cache = std::make_shared<storage::EntityCache>(repositories::entityCacheOptions(options));
        runTask(m_cache->ensureOpen());
        m_cache->setScope(QStringLiteral("user-1"));
        runTask(m_cache->warmUp());
        m_store = std::make_unique<editor::EditorDraftStore>(m_cache);
    }

    // Declared first and so destroyed last: the store and the cache are gone before the folder
    // under them is deleted.
    QTemporaryDir m_dir;
    // The fixed time stamps saved drafts at 10:00:05, so a test can place an item a few seconds
    // before or after a draft without waiting.
    toolkit::time::FakeTime m_time{toolkit::time::Timestamp::utc(2026, 3, 2, 10, 0, 5)};
    std::shared_ptr<storage::EntityCache> m_cache;
    std::unique_ptr<editor::EditorDraftStore> m_store;
};

TEST_F(DraftStoreTest, ADraftNewerThanTheItemIsPutBackAndAnOlderOneIsRemoved)
{
    using toolkit::time::Timestamp;
    // No base time is given, so the draft's own save time is what gets compared with the item.
    runTask(m_store->saveDraft("task", "t1", paragraphs({"Draft text"}), QStringLiteral("Draft title")));
    UnifiedEditorController controller(QStringLiteral("Server text"), std::nullopt);
    QString title;
    // The item dates from 10:00:00, five seconds before the draft, so the draft wins. Its title is
    // handed over by the callback, since the controller holds only the content.
    const bool restored = runTask(m_store->restoreIfNewer(
        &controller, "t1", "task", [] { return true; }, Timestamp::utc(2026, 3, 2, 10, 0, 0),
        [&](const QString &t) { title = t; }));
    EXPECT_TRUE(restored);
    EXPECT_EQ(controller.plainText(), QStringLiteral("Draft text"));
    EXPECT_EQ(title, QStringLiteral("Draft title"));

    // Now the item is one second newer than the draft. This call also relies on the first restore
    // having left the draft in the cache.
    const bool stale = runTask(m_store->restoreIfNewer(
        &controller, "t1", "task", [] { return true; }, Timestamp::utc(2026, 3, 2, 10, 0, 6), {}));
    EXPECT_FALSE(stale);
    EXPECT_FALSE(runTask(m_store->readDraft("task", "t1"))) << "a draft older than the item is removed";
}

TEST_F(DraftStoreTest, ADraftFollowsTheServerTimeItWasBasedOn)
{
    using toolkit::time::Timestamp;
    // Both times are earlier than the 10:00:05 save. By the clock alone the draft would beat an
    // item changed at 9:30, so the refused row proves that the base time, when known, overrides
    // the clock.
    const Timestamp base = Timestamp::utc(2026, 3, 2, 9, 0, 0);
    const Timestamp later = Timestamp::utc(2026, 3, 2, 9, 30, 0);
    struct Case {
        const char *name;
        // The item's server time when the draft was started; nullopt makes the store compare the
        // save time instead.
        std::optional<Timestamp> basedOn;
        Timestamp itemUpdatedAt;
        QString content;
        bool restored;
        // Separate from restored, because a refusal has two outcomes: an outdated draft is
        // removed, while one whose content cannot be read stays in the cache.
        bool kept;
    };
    // The draft is saved at 10:00:05 by this device's clock.
    const Case cases[] = {
        {"the item still has the time the draft started from", base, base, paragraphs({"Draft"}), true, true},
        {"the same time, though this device's clock is behind it", Timestamp::utc(2026, 3, 2, 11), Timestamp::utc(2026, 3, 2, 11),
         paragraphs({"Draft"}), true, true},
        {"the item changed elsewhere since", base, later, paragraphs({"Draft"}), false, false},
        {"no base time: newer than the item by this clock", std::nullopt, later, paragraphs({"Draft"}), true, true},
        {"no base time: older than the item", std::nullopt, Timestamp::utc(2026, 3, 2, 11), paragraphs({"Draft"}), false,
         false},
        {"an object that is not a block document", base, base, QStringLiteral("{}"), false, true},
        {"a document without a children list", base, base, QStringLiteral(R"({"document":{"type":"page"}})"), false, true},
        {"a block that cannot be read", base, base, QStringLiteral(R"({"document":{"type":"page","children":[{"data":{}}]}})"),
         false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runTask(m_store->saveDraft("task", "t9", c.content, std::nullopt, c.basedOn));
        UnifiedEditorController controller(QStringLiteral("Server"), std::nullopt);
        const bool restored = runTask(m_store->restoreIfNewer(&controller, "t9", "task", [] { return true; },
                                                              c.itemUpdatedAt, {}));
        EXPECT_EQ(restored, c.restored);
        // On refusal the old text must be whole, so unreadable content may not leave the editor
        // half replaced.
        EXPECT_EQ(controller.plainText(), c.restored ? QStringLiteral("Draft") : QStringLiteral("Server"));
        const bool kept = runTask(m_store->readDraft("task", "t9")).has_value();
        // A restored draft stays until the next save lands.
        EXPECT_EQ(kept, c.kept);
        // All rows use the key t9, so a kept draft must go before the next row.
        runTask(m_store->clearDraft("task", "t9"));
    }
}

TEST_F(DraftStoreTest, AMalformedDraftIsIgnoredAndKept)
{
    // Written straight into the cache, under the type:id key, to get an entry with only its
    // content field, which saveDraft is not used to make.
    runTask(m_cache->upsertEntity(m_cache->currentScope(), "editor_draft", "task:t2",
                                  Json{{"content_delta", "{}"}}));
    UnifiedEditorController controller(QStringLiteral("Server"), std::nullopt);
    // The item's time is years before the draft clock, so its age cannot be what stops the
    // restore.
    EXPECT_FALSE(runTask(m_store->restoreIfNewer(&controller, "t2", "task", [] { return true; },
                                                 toolkit::time::Timestamp::utc(2020, 1, 1), {})));
    EXPECT_EQ(controller.plainText(), QStringLiteral("Server"));
    // Looks at the raw entry, so the check does not depend on readDraft making sense of it.
    EXPECT_TRUE(runTask(m_cache->readEntity("editor_draft", "task:t2")));
}

TEST_F(DraftStoreTest, ADraftIsNotAppliedOnceTheEditorIsGone)
{
    runTask(m_store->saveDraft("task", "t3", paragraphs({"Late"}), std::nullopt));
    UnifiedEditorController controller(QStringLiteral("Kept"), std::nullopt);
    // The callback answers whether the editor is still there. The item is old enough for the draft
    // to win, so only this answer can hold it back.
    EXPECT_FALSE(runTask(m_store->restoreIfNewer(&controller, "t3", "task", [] { return false; },
                                                 toolkit::time::Timestamp::utc(2020, 1, 1), {})));
    EXPECT_EQ(controller.plainText(), QStringLiteral("Kept"));
    EXPECT_TRUE(runTask(m_store->readDraft("task", "t3"))) << "the draft waits for the next opening";
}

} // namespace
} // namespace editor_test
