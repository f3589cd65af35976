#pragma once
// Read-only rendered text: a QTextBrowser over a document of our own build (markdown through
// md4c, or plain text), which paints behind the text what QTextDocument cannot: the rounded code
// fill, the quote bar and rules, from the layout's frame and block rectangles. Links are drawn
// as links but never opened: a click is reported. Nothing is ever loaded: images are chips.

#include "app/components/message_text/state/markdown_document.h"

#include <QTextBrowser>
#include <QTextFormat>
#include <QUrl>

#include <functional>
#include <memory>

namespace message_text {

class ImageChipPainter;

class MarkdownTextView : public QTextBrowser {
    Q_OBJECT
public:
    explicit MarkdownTextView(QWidget *parent = nullptr);
    ~MarkdownTextView() override;

    void setMarkdown(const QString &markdown, const MarkdownStyleSheet &sheet);
    // A reply that grows while it streams in: when the text extends the last one and the sheet
    // is the same, only the blocks from the last stable cut are built again. A long last
    // paragraph is cut after its laid-out lines but the last two, so that a delta lays out only
    // those: the cut falls where a line broke, so the paragraph looks the same.
    void setStreamingMarkdown(const QString &markdown, std::shared_ptr<const MarkdownStyleSheet> sheet);
    void setPlain(const QString &text, const theme::TextStyle &style);
    [[nodiscard]] const MarkdownContent &content() const { return m_content; }

    // Without scrolling the view is as tall as its text (height for width).
    void setScrolling(bool scrolling);
    void setSelectable(bool selectable);
    void setOnLinkTapped(std::function<void(const QUrl &)> onLinkTapped) { m_onLinkTapped = std::move(onLinkTapped); }

    // How often the browser asked for a resource (an image, a style sheet); always answered empty.
    [[nodiscard]] int resourceRequests() const { return m_resourceRequests; }
    // The width the text needs without wrapping.
    [[nodiscard]] qreal idealTextWidth() const;
    // The rectangle of the text's end, in this view's coordinates.
    [[nodiscard]] QRect endOfTextRect() const;

    QVariant loadResource(int type, const QUrl &name) override;
    // A copy of a cut paragraph reads as the paragraph: without the breaks of its cuts.
    QMimeData *createMimeDataFromSelection() const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !m_scrolling; }
    int heightForWidth(int width) const override;

signals:
    void contentReplaced();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The block formats and character runs (offset, format) of a document's text from `base` on,
    // up to `length` characters: what a cut streamed paragraph must still begin with.
    struct CutSignature {
        QList<QTextBlockFormat> blocks;
        QList<std::pair<int, QTextCharFormat>> runs;
        friend bool operator==(const CutSignature &, const CutSignature &) = default;
    };
    [[nodiscard]] static CutSignature cutSignature(const QTextDocument &document, int base, int length);

    void documentReplaced();
    void paintDecorations(QPainter &painter);
    // The open part of a streaming reply (after the last stable cut), built again in full or,
    // past the paragraph's cuts, only after the last one.
    void removeFrom(int position);
    MarkdownContent rebuildOpenTail(const QString &open);
    [[nodiscard]] bool replaceAfterCuts(const QString &open, MarkdownContent &content);
    void buildScratch(const QString &open, MarkdownContent *content);
    void cutSettledLines();
    void dropCuts();

    QTextDocument *m_document;
    ImageChipPainter *m_chips;
    MarkdownStyleSheet m_sheet;
    MarkdownContent m_content;
    std::function<void(const QUrl &)> m_onLinkTapped;
    int m_resourceRequests = 0;
    // While streaming: the text shown, its sheet, where its unsettled tail starts in the text and
    // in the document, and what the settled part holds.
    QString m_streamSource;
    std::shared_ptr<const MarkdownStyleSheet> m_streamSheet;
    qsizetype m_stableEnd = 0;
    int m_tailPosition = 0;
    MarkdownContent m_stableContent;
    // The open part as built alone (never laid out), where it starts in that document, and the
    // cuts: offsets into the open part where a block break was put in, with what the open part
    // held before the last one (its text, block and character formats) and the width they fit.
    QTextDocument *m_scratch = nullptr;
    int m_scratchBase = 0;
    bool m_scratchFresh = false; // it holds this delta's open part
    QList<int> m_cuts;
    QString m_cutText;
    CutSignature m_cutSignature;
    int m_cutWidth = -1;
    mutable qreal m_naturalWidth = -1;
    bool m_scrolling = false;
};

} // namespace message_text
