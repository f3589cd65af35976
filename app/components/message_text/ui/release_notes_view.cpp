/*
 * Builds a formatted document from its inputs and asks for the smaller of that document's height
 * and the allowed maximum. Construction, changed inputs and palette changes all go through apply,
 * which builds the document anew and then has the layout read the size hints again.
 */
#include "app/components/message_text/ui/release_notes_view.h"

#include "app/components/theme/ui/app_colors.h"

#include <QTextDocument>
#include <QTextFrame>

#include <cmath>

namespace message_text {
namespace {

constexpr int kRoomAfter = 10;

} // namespace

ReleaseNotesView::ReleaseNotesView(Inputs inputs, QWidget *parent)
    : MarkdownTextView(parent), m_inputs(std::move(inputs))
{
    setScrolling(true);
    setSelectable(false);
    apply();
}

void ReleaseNotesView::setInputs(Inputs inputs)
{
    if (inputs == m_inputs)
        return;
    m_inputs = std::move(inputs);
    apply();
}

void ReleaseNotesView::apply()
{
    setMarkdown(m_inputs.text.trimmed(), releaseNotesStyleSheet(theme::appColorsOf(this)));
    // Applied after each setMarkdown, as the margin belongs to the root frame's format and not to
    // the text.
    QTextFrameFormat root = document()->rootFrame()->frameFormat();
    root.setBottomMargin(kRoomAfter);
    document()->rootFrame()->setFrameFormat(root);
    setMaximumHeight(m_inputs.maxHeight);
    updateGeometry();
}

QSize ReleaseNotesView::sizeHint() const
{
    // Rounded up so that a fraction of a pixel is not cut off: 120.2 asks for 121, while 500 with
    // a maximum of 320 asks for 320.
    const int content = int(std::ceil(document()->size().height()));
    return {MarkdownTextView::sizeHint().width(), std::min(content, m_inputs.maxHeight)};
}

QSize ReleaseNotesView::minimumSizeHint() const
{
    return {0, std::min(int(std::ceil(document()->size().height())), m_inputs.maxHeight)};
}

void ReleaseNotesView::changeEvent(QEvent *event)
{
    MarkdownTextView::changeEvent(event);
    // The style sheet takes its colours when it is built, so a new palette needs a new document.
    if (event->type() == QEvent::PaletteChange)
        apply();
}

} // namespace message_text
