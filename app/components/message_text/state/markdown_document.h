#pragma once
// Markdown parsed with md4c into a QTextDocument of our own build, styled by a sheet. Blocks,
// frames and image stand-ins carry marks (the properties below) so that the view can paint what
// QTextDocument cannot: rounded code fills, quote bars and rules. Images are never loaded: each
// becomes an inline object that the view draws as the image chip.

#include "app/components/message_text/state/markdown_style_sheet.h"

#include <QString>
#include <QStringList>
#include <QTextFormat>

class QTextDocument;

namespace message_text {

enum class BlockKind { paragraph = 1, heading, code, rule, listItem, tableCell, html };
enum class FrameKind { code = 1, quote };

// On block formats: the BlockKind; on headings also the level.
inline constexpr int kBlockKindProperty = QTextFormat::UserProperty + 1;
inline constexpr int kHeadingLevelProperty = QTextFormat::UserProperty + 2;
// On frame formats: the FrameKind.
inline constexpr int kFrameKindProperty = QTextFormat::UserProperty + 3;
// The image stand-in: an inline object with its caption and its (never loaded) address.
inline constexpr int kImageChipObject = QTextFormat::UserObject + 1;
inline constexpr int kImageCaptionProperty = QTextFormat::UserProperty + 4;
inline constexpr int kImageSourceProperty = QTextFormat::UserProperty + 5;

// The alt text when it is not blank, else the title when it is not blank, else "Image".
[[nodiscard]] QString markdownImageCaption(const QString &alt, const QString &title);

struct MarkdownContent {
    int images = 0;
    QStringList links; // in text order
};

// Replaces the document's content.
MarkdownContent buildMarkdownDocument(QTextDocument &document, const QString &markdown,
                                      const MarkdownStyleSheet &sheet);
// Appends the blocks of `markdown` after what the document holds (built by the call above).
MarkdownContent appendMarkdownDocument(QTextDocument &document, const QString &markdown,
                                       const MarkdownStyleSheet &sheet);
// Plain text, one paragraph per line, in one text role (no markdown read).
void buildPlainDocument(QTextDocument &document, const QString &text, const theme::TextStyle &style);

} // namespace message_text
