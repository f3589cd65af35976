#pragma once
// How rendered markdown looks: the text roles of paragraphs and headings, and the fills, bars and
// lines of code, quotes, rules and tables. Two sheets: the assistant's replies and release notes.

#include "app/components/theme/state/palette.h"
#include "app/components/theme/state/text_style.h"

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

namespace message_text {

struct MarkdownStyleSheet {
    theme::TextStyle paragraph;
    // Bold and links keep the paragraph's role; these change only what is given.
    std::optional<QColor> boldColor;
    QColor linkColor;
    std::optional<QColor> linkUnderlineColor; // the link's own colour when none
    theme::TextStyle heading1;
    theme::TextStyle heading2;
    theme::TextStyle heading3;
    QString codeFamily = QStringLiteral("monospace");
    qreal codeSize = 12;
    QColor codeColor;
    QColor inlineCodeFill;
    qreal codeBlockInset = 12;
    QColor codeBlockFill;
    qreal codeBlockRadius = 8;
    QColor quoteColor;
    qreal quoteInset = 12;
    QColor quoteBar;
    qreal quoteBarWidth = 2;
    QColor ruleColor;
    QColor tableBorder;
    qreal listIndent = 24;
    qreal blockSpacing = 8;
};

// The assistant's sheet for a palette. The last palette's sheet is kept: the same palette gives
// the same sheet object, another palette a new one that takes its place.
[[nodiscard]] std::shared_ptr<const MarkdownStyleSheet> chatMarkdownStyleSheet(const theme::AppColors &colors);
[[nodiscard]] MarkdownStyleSheet releaseNotesStyleSheet(const theme::AppColors &colors);

} // namespace message_text
