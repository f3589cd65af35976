// The two figures a description box rebuilds on: the number of top-level blocks of the editor's
// document and the total length of their plain texts (UTF-16 code units). Read from stored
// documents of each kind of block, and followed through edits that must, or must not, rebuild.

#include "app/components/task_elements/state/description_box_height.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "tests/support/editor_typing.h"

#include <gtest/gtest.h>

namespace description_measure_test {
namespace {

using editor::UnifiedEditorController;
using task_elements::DescriptionMeasure;
using task_elements::measureDescription;

QString page(const char *children)
{
    return QStringLiteral(R"({"document":{"type":"page","children":%1}})").arg(QString::fromUtf8(children));
}

// Both tests measure through the controller's list of block texts, so a block missing from that
// list, such as a nested one, adds to neither figure.
DescriptionMeasure measureOf(const UnifiedEditorController &controller)
{
    return measureDescription(controller.documentBlockTexts());
}

TEST(DescriptionMeasure, CountsTopLevelBlocksAndTheirPlainText)
{
    // The texts are held beside the measure so that a wrong figure can be told from a wrong
    // reading of the document: with texts "", "" and "Plan" the measure must be 3 blocks and 0 + 0
    // + 4 characters.
    struct Case {
        const char *name;
        QString stored;
        QStringList texts;
        DescriptionMeasure measure;
    };
    const Case cases[] = {
        {"no blocks", page("[]"), {}, {0, 0}},
        {"three empty paragraphs",
         page(R"([{"type":"paragraph","data":{"delta":[]}},{"type":"paragraph","data":{"delta":[]}},)"
              R"({"type":"paragraph","data":{"delta":[]}}])"),
         {"", "", ""}, {3, 0}},
        {"formatted runs count as their text alone",
         page(R"([{"type":"paragraph","data":{"delta":[{"insert":"Hel","attributes":{"bold":true}},)"
              R"({"insert":"lo","attributes":{"italic":true}}]}}])"),
         {"Hello"}, {1, 5}},
        {"a block without text is an empty entry",
         page(R"([{"type":"divider"},{"type":"image","data":{"url":"a.png"}},)"
              R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Plan"}]}}])"),
         {"", "", "Plan"}, {3, 4}},
        {"nested blocks are not listed on their own",
         page(R"([{"type":"bulleted_list","data":{"delta":[{"insert":"Pack"}]},)"
              R"("children":[{"type":"bulleted_list","data":{"delta":[{"insert":"Socks"}]}}]}])"),
         {"Pack"}, {1, 4}},
        {"a character outside the basic plane counts two",
         page(R"([{"type":"paragraph","data":{"delta":[{"insert":"Go \ud83d\ude80"}]}}])"), {QString::fromUtf8("Go 🚀")}, {1, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // This test gives a stored document and no plain text, while the next one starts from
        // plain text and no stored document, so both ways into the controller are measured.
        const UnifiedEditorController controller(std::nullopt, c.stored);
        EXPECT_EQ(controller.documentBlockTexts(), c.texts);
        const DescriptionMeasure measure = measureOf(controller);
        EXPECT_EQ(measure.blocks, c.measure.blocks);
        EXPECT_EQ(measure.characters, c.measure.characters);
    }
}

TEST(DescriptionMeasure, ChangesOnlyWhenABlockOrALengthChanges)
{
    // Three empty paragraphs, then the edits a person makes, each compared with the kept pair.
    UnifiedEditorController controller(QStringLiteral("\n\n"), std::nullopt);
    DescriptionMeasure kept = measureOf(controller);
    // Two line breaks separate three blocks. A wrong start would make the first step's comparison
    // meaningless, so the test stops here.
    ASSERT_EQ(kept, (DescriptionMeasure{3, 0}));
    struct Step {
        const char *name;
        QString text;
        DescriptionMeasure measure;
        // Whether the pair differs from the one kept after the step before, not from the pair at
        // the start.
        bool rebuilds;
    };
    // Each text is the whole content after the edit, and the steps build on one another.
    // "a\nb\nb\n" splits into a, b, b and an empty last block, hence 4 and 3; the emoji then takes
    // the place of one b and counts two, hence 1 + 2 + 1 = 4.
    const Step steps[] = {
        {"one character typed into the second", QStringLiteral("\na\n"), {3, 1}, true},
        {"that character replaced by another", QStringLiteral("\nb\n"), {3, 1}, false},
        {"a word in the first", QStringLiteral("ab\nb\n"), {3, 3}, true},
        {"the first split in two: one more block, the same length", QStringLiteral("a\nb\nb\n"), {4, 3}, true},
        {"an emoji for a letter", QString::fromUtf8("a\n🙂\nb\n"), {4, 4}, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        testing_support::typeIntoEditor(controller, step.text);
        const DescriptionMeasure next = measureOf(controller);
        EXPECT_EQ(next.blocks, step.measure.blocks);
        EXPECT_EQ(next.characters, step.measure.characters);
        // The second step goes from {3, 1} to {3, 1}: the text differs but the pair is equal, so
        // no rebuild is expected.
        EXPECT_EQ(!(next == kept), step.rebuilds);
        kept = next;
    }
}

} // namespace
} // namespace description_measure_test
