/*
 * Shows one line of save state, chosen from three flags and an optional save time. setStatus
 * stores the new state and refresh derives text, colour, visibility and accessible name from it.
 * When a save time is what shows, refresh also arms a timer that calls it again, so the relative
 * time keeps moving without another setStatus.
 */
#include "app/features/editor/ui/save_status_label.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/editor/state/save_status_text.h"

#include <QVBoxLayout>

namespace editor {

namespace {

constexpr std::chrono::seconds kTick{30};

} // namespace

SaveStatusLabel::SaveStatusLabel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saveStatusLabel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new theme::TextLabel(QString(), theme::TextStyle{11, 500, 0, 1.45, {}}, this);
    m_label->setMaxLines(1);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_label);
    refresh();
}

QString SaveStatusLabel::text() const
{
    return m_label->text();
}

void SaveStatusLabel::setStatus(bool saving, std::optional<toolkit::time::Timestamp> savedAt, bool failed,
                                bool onDevice)
{
    // An unchanged status returns early, which leaves a running timer on its current interval.
    if (saving == m_saving && savedAt == m_savedAt && failed == m_failed && onDevice == m_onDevice)
        return;
    m_saving = saving;
    m_savedAt = savedAt;
    m_failed = failed;
    m_onDevice = onDevice;
    refresh();
}

void SaveStatusLabel::refresh()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    // Saving outranks failed, and failed outranks on-device: with all three flags set, the line is
    // the saving text in the muted colour.
    const bool failed = m_failed && !m_saving;
    const bool onDevice = m_onDevice && !m_saving && !failed;
    const QString text = failed     ? QStringLiteral("Not saved")
                         : onDevice ? QStringLiteral("Saved on this device")
                                    : saveStatusText(m_saving, m_savedAt, toolkit::time::clock().now());
    m_label->setStyle(theme::TextStyle{11, 500, 0, 1.45, failed ? colors.accent : colors.textMuted});
    m_label->setText(text);
    setVisible(!text.isEmpty());
    setAccessibleName(m_saving   ? QStringLiteral("Saving")
                      : failed   ? QStringLiteral("Not saved")
                      : onDevice ? QStringLiteral("Saved on this device")
                                 : QStringLiteral("Saved"));
    // The old timer is dropped on each refresh, and a new one starts only for a plain saved state,
    // since the other texts do not age.
    m_tick.cancel();
    if (!m_saving && !failed && !onDevice && m_savedAt)
        m_tick.start(kTick, [this] { refresh(); });
}

} // namespace editor
