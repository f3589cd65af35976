/*
 * Builds one of two forms in the constructor and keeps it for life: a progress row alone, or the
 * offer with its text, notes and buttons. Which pointers are set tells the forms apart, so
 * setProgress, showEvent and paintEvent test them before use. The border, the background and the
 * line above the notes are painted by the card itself, while its children supply the rest.
 */
#include "app/components/pickers/ui/update_prompt_card.h"

#include "app/components/focus/ui/banner_focus.h"
#include "app/components/message_text/ui/release_notes_view.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/pickers/ui/themed_text.h"
#include "app/components/pickers/ui/update_primary_button.h"
#include "app/components/pickers/ui/update_progress_view.h"
#include "app/components/structure/ui/escape_to_close.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace pickers {

UpdatePromptCard::UpdatePromptCard(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("updatePromptCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(0);
    if (m_inputs.progressLabel) {
        m_progress = new UpdateProgressView(*m_inputs.progressLabel, UpdateProgressView::Bar::underLabel, body);
        column->addWidget(m_progress);
        outer->addWidget(body);
        // m_primary, m_later, m_notes and m_line stay null in this form, and body goes in without
        // the EscapeToClose wrapper.
        return;
    }
    column->addWidget(new ThemedText(m_inputs.title, theme::TextStyle{15, 700, -0.1, 1.3, QColor()},
                                     &theme::AppColors::text));
    column->addSpacing(4);
    auto *message = new ThemedText(m_inputs.message, theme::TextStyle{12, 400, 0, 1.4, QColor()},
                                   &theme::AppColors::textMuted);
    message->setWrapped(true);
    message->setObjectName(QStringLiteral("updateMessage"));
    column->addWidget(message);
    // Notes can be set yet hold nothing to show; then the line and its spacing are left out too.
    if (m_inputs.releaseNotes && message_text::ReleaseNotesView::hasNotes(*m_inputs.releaseNotes)) {
        column->addSpacing(12);
        // Just holds a place in the layout; paintEvent reads its position and fills it with the
        // border colour.
        m_line = new QWidget;
        m_line->setObjectName(QStringLiteral("updateNotesLine"));
        m_line->setFixedHeight(1);
        column->addWidget(m_line);
        column->addSpacing(10);
        m_notes = new message_text::ReleaseNotesView({*m_inputs.releaseNotes, 320});
        column->addWidget(m_notes);
    }
    column->addSpacing(14);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto *laterText = new ThemedText(QStringLiteral("Later"), theme::TextStyle{14, 500, 0.1, 1.2, QColor()},
                                     &theme::AppColors::textMuted);
    laterText->setContentsMargins(10, 0, 10, 0);
    m_later = new interaction::Pressable(laterText);
    m_later->setObjectName(QStringLiteral("updateLater"));
    m_later->setLabel(QStringLiteral("Later"));
    m_later->setCornerRadius(10);
    m_later->setOnTap(m_inputs.onLater);
    actions->addWidget(m_later);
    m_primary = new UpdatePrimaryButton(m_inputs.primaryLabel, body);
    m_primary->setObjectName(QStringLiteral("Update primary action"));
    m_primary->setOnTap(m_inputs.onPrimary);
    actions->addWidget(m_primary);
    column->addLayout(actions);
    // Takes the same callback as the Later button, so both ways of dismissing run the same code.
    outer->addWidget(new structure::EscapeToClose(m_inputs.onLater, body, this));
}

void UpdatePromptCard::setProgress(std::optional<double> progress)
{
    if (m_progress)
        m_progress->setProgress(progress);
}

void UpdatePromptCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event comes again when the card is shown after being hidden; m_shown keeps the later
    // ones from asking for the focus again.
    if (m_shown || !m_primary)
        return;
    m_shown = true;
    focus::focusBannerActionAfterFirstFrame(this, m_primary);
}

void UpdatePromptCard::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(colors.surface);
    // Half a pixel in on each side puts the 1 px pen on pixel centres, so the border is crisp and
    // not cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    // The line lies in nested widgets, so its origin has to be translated into the card's
    // coordinates.
    if (m_line)
        p.fillRect(QRect(m_line->mapTo(this, QPoint(0, 0)), m_line->size()), colors.border);
}

} // namespace pickers
