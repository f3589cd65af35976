// The code block's frame: when its header shows, the language chip, and the copy button showing
// the block's copied flag.

#include "app/components/editor_overlays/ui/code_block_frame.h"
#include "app/components/interaction/ui/delayed_tooltip.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using editor_overlays::CodeBlockFrame;

TEST(CodeBlockFrame, HeaderShowsWhileEditingOrWithALabelOrLanguage)
{
    // The inputs are, in order, the language, the label, whether the block is being edited and
    // whether it was copied. Any of the first three brings up the header, but the chip needs a
    // language.
    struct Case {
        const char *name;
        CodeBlockFrame::Inputs inputs;
        bool header;
        bool chip;
    };
    const Case cases[] = {
        {"read-only, no label, no language", {QString(), QString(), false, false}, false, false},
        {"editing", {QString(), QString(), true, false}, true, false},
        {"read-only with a language", {QStringLiteral("cpp"), QString(), false, false}, true, true},
        {"read-only with a label", {QString(), QStringLiteral("main.cpp"), false, false}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = std::make_unique<CodeBlockFrame>(c.inputs);
        frame->setCodeArea(new QLabel(QStringLiteral("int x;")));
        frame->show();
        // A child counts as visible only once its window is shown, so the header and chip are
        // checked after that. A failure here ends the whole test, not just this case.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        EXPECT_EQ(frame->header()->isVisible(), c.header);
        EXPECT_EQ(frame->languageChip()->isVisible(), c.chip);
    }
}

TEST(CodeBlockFrame, CopyButtonRunsTheCopyAndShowsCopied)
{
    auto frame = std::make_unique<CodeBlockFrame>(CodeBlockFrame::Inputs{QStringLiteral("sql"), QString(), true, false});
    int copies = 0;
    // The callback only counts. What the button displays comes from the frame's inputs, so the
    // test plays the owner and passes the copied flag in itself.
    frame->setOnCopy([&] { ++copies; });
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    auto *button = frame->copyButton();
    EXPECT_EQ(interaction::delayedToolTipOf(button), QStringLiteral("Copy"));
    EXPECT_EQ(button->glyph(), char32_t(0xF66C));
    EXPECT_GE(button->width(), 28);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(copies, 1);

    // Only the last input differs from those the frame was built with, so the new tooltip, glyph
    // and colour all follow from the copied flag.
    frame->setInputs({QStringLiteral("sql"), QString(), true, true});
    EXPECT_EQ(interaction::delayedToolTipOf(button), QStringLiteral("Copied"));
    EXPECT_EQ(button->glyph(), char32_t(0xF636));
    EXPECT_EQ(button->glyphColor(), QColor(0x7A, 0x85, 0x60));
}

} // namespace
