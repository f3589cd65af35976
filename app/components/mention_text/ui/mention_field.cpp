/*
 * Makes the multi-line mention field: through the registered maker if there is one, otherwise as a
 * plain text field that follows the same settings but holds no mentions. The plain field refits
 * its height to its text after each text change and resize, and reports only changes that did not
 * come from setText.
 */
#include "app/components/mention_text/ui/mention_field.h"

#include <QKeyEvent>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace mention_text {

namespace {

MentionFieldMaker &registeredMaker()
{
    // Made on first use, so a maker may be registered from another file's static initialisation.
    static MentionFieldMaker maker;
    return maker;
}

// Stands in while no maker is registered (a test of a page alone): the same text, no mentions.
class PlainMentionField final : public MentionField {
public:
    PlainMentionField(MentionFieldSettings settings, QWidget *parent)
        : MentionField(parent), m_settings(std::move(settings))
    {
        setPlaceholderText(m_settings.hint);
        setAcceptRichText(false);
        document()->setDocumentMargin(0);
        setFrameShape(QFrame::NoFrame);
        setFont(m_settings.style.font());
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QTextEdit::textChanged, this, [this] {
            // The height follows every change, also one made by setText; only the report to the
            // owner is held back by m_setting.
            fitHeight();
            if (!m_setting && m_settings.onChanged)
                m_settings.onChanged(toPlainText());
        });
        fitHeight();
    }
    void setText(const QString &text) override
    {
        // An owner that hands back what onChanged just reported ends here, so the caret stays
        // where the user types instead of jumping to the end.
        if (text == toPlainText())
            return;
        // setPlainText emits textChanged before it returns, so the flag has to be up around it.
        m_setting = true;
        setPlainText(text);
        moveCursor(QTextCursor::End);
        m_setting = false;
    }
    void setContent(const QString &text, QList<MentionSpan>) override { setText(text); }
    [[nodiscard]] QList<MentionSpan> mentionSpans() const override { return {}; }
    [[nodiscard]] bool mentionListOpen() const override { return false; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Without a submit handler Enter goes on to the base class and breaks the line, as
        // Shift+Enter does in either case.
        if (enter && m_settings.onSubmitted && !(event->modifiers() & Qt::ShiftModifier)) {
            m_settings.onSubmitted();
            event->accept();
            return;
        }
        MentionField::keyPressEvent(event);
    }
    void resizeEvent(QResizeEvent *event) override
    {
        MentionField::resizeEvent(event);
        fitHeight();
    }

private:
    // As tall as its text, between its least and most lines.
    void fitHeight()
    {
        // Has to precede size(): the document's height depends on the width it wraps at.
        document()->setTextWidth(viewport()->width());
        const int line = QFontMetrics(font()).lineSpacing();
        const int chrome = int(document()->documentMargin() * 2) + frameWidth() * 2;
        // With a line of 16 px a document 40 px high gives 2.5, rounded up to 3 lines. std::clamp
        // needs minLines to be no greater than maxLines.
        const int lines = std::clamp(int(std::ceil(document()->size().height() / line)),
                                     std::max(1, m_settings.minLines), std::max(1, m_settings.maxLines));
        // Can come back here through resizeEvent; the same height set again causes no further
        // resize.
        setFixedHeight(lines * line + chrome);
    }

    MentionFieldSettings m_settings;
    bool m_setting = false;
};

} // namespace

void registerMentionFieldMaker(MentionFieldMaker maker)
{
    registeredMaker() = std::move(maker);
}

MentionField *makeMentionField(toolkit::state::Container &container, MentionFieldSettings settings, QWidget *parent)
{
    // An empty std::function tests false. The settings are moved in one branch only, so each taker
    // gets them whole.
    if (const MentionFieldMaker &maker = registeredMaker())
        return maker(container, std::move(settings), parent);
    return new PlainMentionField(std::move(settings), parent);
}

} // namespace mention_text
