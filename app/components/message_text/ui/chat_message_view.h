#pragma once
// One chat message. A user message is a bubble at the end of the line, at most 82 % of the width,
// holding selectable plain text. An assistant message is markdown at the start with the chat
// style sheet; while it streams, the caret follows its text; once done, a copy action under it
// shows while the pointer is over the message. Copying puts the content on the clipboard and
// shows "Copied" for 2 seconds.

#include "app/models/chat.h"
#include "toolkit/time/clock.h"

#include <QUrl>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <list>

namespace message_text {

class MarkdownTextView;
class MessageActionButton;
class StreamingCaret;

class ChatMessageView final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        models::ChatMessage message;
        bool isStreaming = false;
        bool showActions = true;

        friend bool operator==(const Inputs &, const Inputs &) = default;
    };

    explicit ChatMessageView(Inputs inputs, QWidget *parent = nullptr);
    ~ChatMessageView() override;

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    void setOnLinkTapped(std::function<void(const QUrl &)> onLinkTapped);

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool isCopied() const { return m_copied; }
    // Whether the copy row is there at all, and how visible it is now (0 … 1).
    [[nodiscard]] bool hasCopyRow() const;
    [[nodiscard]] qreal copyRowOpacity() const { return m_rowOpacity; }
    [[nodiscard]] MarkdownTextView *textView() const { return m_text; }
    [[nodiscard]] MessageActionButton *copyButton() const { return m_copy; }
    [[nodiscard]] StreamingCaret *caret() const { return m_caret; }
    // The bubble of a user message, in this view's coordinates; empty for the assistant.
    [[nodiscard]] QRect bubbleRect() const;

    void copy();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    [[nodiscard]] bool isUser() const;
    void applyContent();
    void applyCopyRow();
    void setHovered(bool hovered);
    void setCopied(bool copied);
    void placeChildren();
    void placeCaret();
    [[nodiscard]] QSize bubbleSizeFor(int width) const;

    Inputs m_inputs;
    MarkdownTextView *m_text;
    MessageActionButton *m_copy;
    StreamingCaret *m_caret;
    QVariantAnimation m_rowFade;
    qreal m_rowOpacity = 0;
    bool m_hovered = false;
    bool m_copied = false;
    // One timer per copy: the first to end clears the flag.
    std::list<toolkit::time::Timer> m_copiedTimers;
};

} // namespace message_text
