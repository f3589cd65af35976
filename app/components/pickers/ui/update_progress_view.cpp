/*
 * Joins a text line and a painted bar that both show one optional fraction. After construction,
 * setProgress is the way in: it stores the value, then brings the text, the bar and the accessible
 * name up to date together. The wording comes from progressText, so the constructor's first label
 * and the later ones are built alike.
 */
#include "app/components/pickers/ui/update_progress_view.h"

#include "app/components/pickers/ui/themed_text.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAccessible>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace pickers {

class UpdateProgressView::Track final : public QWidget {
public:
    explicit Track(QWidget *parent) : QWidget(parent) { setFixedHeight(6); }
    void setFraction(double fraction)
    {
        m_fraction = std::clamp(fraction, 0.0, 1.0);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF track(rect());
        p.setBrush(colors.border);
        p.drawRoundedRect(track, 3, 3);
        // At zero just the bare track is drawn. On a 200 px track 0.01 would give 2 px, so the
        // track's height of 6 px is used instead.
        if (m_fraction > 0) {
            p.setBrush(colors.accent);
            // At least a round dot, so that a started download shows.
            p.drawRoundedRect(QRectF(0, 0, std::max(track.height(), track.width() * m_fraction), track.height()), 3, 3);
        }
    }

private:
    double m_fraction = 0;
};

UpdateProgressView::UpdateProgressView(QString label, Bar bar, QWidget *parent)
    : QWidget(parent), m_label(std::move(label))
{
    setObjectName(QStringLiteral("updateProgress"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_text = new ThemedText(progressText(m_label, std::nullopt), theme::TextStyle{13, 600, 0, 1.3, QColor()},
                            &theme::AppColors::text);
    m_text->setObjectName(QStringLiteral("updateProgressLabel"));
    m_track = new Track(this);
    if (bar == Bar::aboveLabel) {
        column->addWidget(m_track);
        column->addWidget(m_text);
    } else {
        column->addWidget(m_text);
        column->addWidget(m_track);
    }
    setAccessibleName(text());
}

QString UpdateProgressView::progressText(const QString &label, std::optional<double> progress)
{
    QString text = label + QChar(0x2026);
    // Clamped before rounding, so the figure stays within 0 to 100; 0.996 already reads 100%.
    if (progress)
        text += u' ' + QString::number(qRound(std::clamp(*progress, 0.0, 1.0) * 100)) + u'%';
    return text;
}

void UpdateProgressView::setProgress(std::optional<double> progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    m_text->setText(text());
    // An unknown progress empties the bar while the text drops its percentage, so unknown and 0
    // differ in the text alone.
    m_track->setFraction(progress.value_or(0));
    setAccessibleName(text());
}

QString UpdateProgressView::text() const
{
    return progressText(m_label, m_progress);
}

} // namespace pickers
