/*
 * Covers the window with an opaque background and a centred column, and keeps that column in step
 * with the update state. The constructor builds the fixed parts once, with the notes slot and the
 * message hidden. From then on present() takes each watched state, swaps notes, message, button
 * and progress, and ends in place(), which resizeEvent() also calls. A tap only starts the
 * controller's update; what shows next comes back through the watched state, not from the tap.
 */
#include "app/features/updates/ui/forced_update_screen.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/message_text/ui/release_notes_view.h"
#include "app/components/pickers/ui/themed_text.h"
#include "app/components/pickers/ui/update_primary_button.h"
#include "app/components/pickers/ui/update_progress_view.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/updates/state/update_units.h"
#include "app/features/updates/ui/update_icon.h"
#include "toolkit/async/detached.h"
#include "toolkit/state/watch.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace updates {

namespace {

// The update icon in the accent colour, read when it is painted.
class UpdateMark final : public QWidget {
public:
    explicit UpdateMark(QWidget *parent) : QWidget(parent) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawPixmap(rect(), icons::pixmap(kUpdateIcon, 40, theme::appColorsOf(this).accent, devicePixelRatioF()));
    }
};

// The parent owns the label. Put in the column without an alignment, it takes the full column
// width, so the text wraps there and is centred within it.
pickers::ThemedText *centredText(const QString &text, theme::TextStyle style, pickers::PaletteColour colour,
                                 QWidget *parent)
{
    auto *label = new pickers::ThemedText(text, style, colour, parent);
    label->setWrapped(true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

ForcedUpdateScreen::ForcedUpdateScreen(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("forcedUpdateScreen"));
    // Qt no longer clears the widget before painting, so paintEvent() must fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    icons::ensureFontsLoaded();

    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("forcedUpdateColumn"));
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new UpdateMark(m_column), 0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto *title = centredText(QStringLiteral("Update required"), theme::TextStyle{24, 700, -0.3, 1.25, QColor()},
                              &theme::AppColors::text, m_column);
    title->setObjectName(QStringLiteral("forcedUpdateTitle"));
    column->addWidget(title);
    column->addSpacing(10);
    auto *reason = centredText(QString::fromLatin1(kForcedUpdateReason), theme::TextStyle{14, 400, 0, 1.5, QColor()},
                               &theme::AppColors::textSecondary, m_column);
    reason->setObjectName(QStringLiteral("forcedUpdateReason"));
    column->addWidget(reason);
    column->addSpacing(24);
    // The 16 px under the notes belong to the slot's own layout, so they go away with the slot
    // when it is hidden. The message carries its gap the same way.
    m_notesSlot = new QWidget(m_column);
    auto *notes = new QVBoxLayout(m_notesSlot);
    notes->setContentsMargins(0, 0, 0, 16);
    m_notesSlot->hide();
    column->addWidget(m_notesSlot);
    m_message = centredText(QString(), theme::TextStyle{13, 500, 0, 1.45, QColor()}, &theme::AppColors::priorityHigh,
                            m_column);
    m_message->setObjectName(QStringLiteral("forcedUpdateMessage"));
    m_message->setContentsMargins(0, 0, 0, 16);
    m_message->hide();
    column->addWidget(m_message);
    m_primary = new pickers::UpdatePrimaryButton(QStringLiteral("Update now"), m_column);
    m_primary->setObjectName(QStringLiteral("forcedUpdatePrimary"));
    toolkit::state::Container *state = &m_container;
    // The closure holds the container, which must outlive the button, and looks the controller up
    // at each tap.
    m_primary->setOnTap([state] {
        toolkit::async::runDetached(state->notifier(updateControllerProvider).startUpdate(),
                                    QStringLiteral("[UpdateController] forced update"));
    });
    column->addWidget(m_primary, 0, Qt::AlignHCenter);
    m_progress = new pickers::UpdateProgressView(QStringLiteral("Downloading"), pickers::UpdateProgressView::Bar::aboveLabel,
                                                 m_column);
    column->addWidget(m_progress);
    // Comes after the widgets are built, since present() uses them without null checks.
    m_watch.on(updateControllerProvider, [this](const UpdateState &next) { present(next); });
}

void ForcedUpdateScreen::present(const UpdateState &state)
{
    // Notes that hasNotes() turns down count as absent, so the slot stays hidden for them.
    const std::optional<QString> notes =
        state.info && state.info->notes && message_text::ReleaseNotesView::hasNotes(*state.info->notes)
            ? state.info->notes
            : std::nullopt;
    // Comparing the text first keeps the notes view alive while only the progress moves; it is
    // rebuilt when the notes differ.
    if (notes != m_notesText) {
        m_notesText = notes;
        // Deleting the view also takes it out of the slot's layout. The pointer is cleared because
        // the new state may bring no notes.
        delete m_notes;
        m_notes = nullptr;
        if (notes) {
            m_notes = new message_text::ReleaseNotesView({*notes, 280}, m_notesSlot);
            m_notes->setObjectName(QStringLiteral("forcedUpdateNotes"));
            m_notesSlot->layout()->addWidget(m_notes);
        }
        m_notesSlot->setVisible(notes.has_value());
    }
    m_message->setText(state.message.value_or(QString()));
    m_message->setVisible(state.message.has_value());
    const bool downloading = state.phase == models::UpdatePhase::downloading;
    m_primary->setVisible(!downloading);
    m_progress->setVisible(downloading);
    // Outside a download the view gets no value, so the last one of an earlier download does not
    // linger.
    m_progress->setProgress(downloading ? state.progress : std::nullopt);
    // Runs last: texts and visible parts decide the column's height, and the screen has no layout
    // of its own that would move the column.
    place();
}

void ForcedUpdateScreen::place()
{
    // Leaves 24 px on each side until the cap is reached: a 400 px window gives 352, an 800 px one
    // 420. Under 48 px the width is 0, not negative.
    const int width = std::min(kMaxColumnWidth, std::max(0, this->width() - 48));
    // The wrapped labels grow taller as the column narrows, so the height is asked for this very
    // width.
    const int height = m_column->layout()->hasHeightForWidth() ? m_column->layout()->heightForWidth(width)
                                                               : m_column->sizeHint().height();
    // Centred, but at least 24 px from the top: in a 600 px high window a 300 px column starts at
    // 150, a 580 px one at 24 instead of 10.
    m_column->setGeometry((this->width() - width) / 2, std::max(24, (this->height() - height) / 2), width, height);
}

void ForcedUpdateScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ForcedUpdateScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), theme::appColorsOf(this).background);
}

} // namespace updates
