/*
 * Fills style sheets from the theme's palette. Both public functions start from blockLooks, which
 * sets the code, quote, rule and table colours, and then add their own text roles, links and
 * spacing; a field they leave alone keeps the default in the struct. The chat sheet is shared and
 * cached, the release notes sheet is built anew on each call.
 */
#include "app/components/message_text/state/markdown_style_sheet.h"

namespace message_text {
namespace {

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// What both sheets draw the same: code, quotes, rules and tables.
MarkdownStyleSheet blockLooks(const theme::AppColors &colors)
{
    MarkdownStyleSheet sheet;
    sheet.codeColor = colors.text;
    sheet.inlineCodeFill = withAlpha(colors.text, 0.05);
    sheet.codeBlockFill = withAlpha(colors.text, 0.03);
    sheet.quoteColor = colors.textMuted;
    sheet.quoteBar = colors.borderStrong;
    sheet.ruleColor = colors.border;
    sheet.tableBorder = colors.border;
    return sheet;
}

MarkdownStyleSheet buildChatSheet(const theme::AppColors &colors)
{
    MarkdownStyleSheet sheet = blockLooks(colors);
    sheet.paragraph = {14, 400, 0.25, 1.55, colors.text};
    sheet.linkColor = colors.accent;
    sheet.linkUnderlineColor = colors.accent;
    sheet.heading1 = {22, 500, 0, 1.27, colors.text};
    sheet.heading2 = {16, 500, 0.15, 1.5, colors.text};
    sheet.heading3 = {14, 500, 0.1, 1.43, colors.text};
    return sheet;
}

} // namespace

std::shared_ptr<const MarkdownStyleSheet> chatMarkdownStyleSheet(const theme::AppColors &colors)
{
    struct Cache {
        std::optional<theme::AppColors> colors;
        std::shared_ptr<const MarkdownStyleSheet> sheet;
    };
    static Cache cache;
    // Palettes are compared by value, so an equal palette gives the same pointer.
    // MarkdownTextView::setStreamingMarkdown relies on that: another pointer makes it build the
    // whole text again.
    if (!cache.colors || !(*cache.colors == colors)) {
        cache.colors = colors;
        cache.sheet = std::make_shared<const MarkdownStyleSheet>(buildChatSheet(colors));
    }
    return cache.sheet;
}

MarkdownStyleSheet releaseNotesStyleSheet(const theme::AppColors &colors)
{
    MarkdownStyleSheet sheet = blockLooks(colors);
    sheet.paragraph = {13.5, 400, 0, 1.5, colors.textMuted};
    sheet.boldColor = colors.text;
    sheet.linkColor = colors.text;
    sheet.heading1 = {14, 700, -0.1, 1.3, colors.text};
    // Copies heading1 as it stands, so it must come after it.
    sheet.heading2 = sheet.heading1;
    sheet.heading3 = {12, 700, 0.2, 1.3, colors.text};
    sheet.listIndent = 18;
    sheet.blockSpacing = 8;
    return sheet;
}

} // namespace message_text
