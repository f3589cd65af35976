/*
 * Paints the count and the bar as two children in one row and keeps both in step with the inputs.
 * The constructor and setInputs feed the same two setters, so text and fill come from one pair of
 * numbers. The celebration state is told of each pair and answers whether to play the burst, which
 * takes the bar and stands in the row in its place.
 */
#include "app/components/motion/ui/progress_pill.h"

#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/motion/ui/completion_burst.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace motion {

namespace {

constexpr int kBarWidth = 80;
constexpr int kBarHeight = 5;
constexpr int kGap = 10;
// Particles reach 1.1 sizes out: about 40 px round the bar's end.
constexpr qreal kBurstSize = 36;
const QColor kCoral(0xE2, 0x72, 0x5B);

theme::TextStyle countStyle()
{
    return theme::TextStyle{12.5, 700, 0, 1.2, {}};
}

} // namespace

// The count with tabular figures by hand: Qt 6.4 cannot ask the font for them, so each digit
// takes the cell of the widest one, centred in it.
class ProgressPill::Count final : public QWidget {
public:
    explicit Count(QWidget *parent) : QWidget(parent), m_font(countStyle().font()) {}

    void setText(const QString &text)
    {
        m_text = text;
        // The width depends on the text, so the layout has to ask again. The repaint is needed as
        // well, since "3 of 5" and "4 of 5" have the same size.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        // Adds up the same cells that paintEvent steps through; if the two differed, the last
        // characters would be cut or leave a gap. Rounding up keeps a part of a pixel from being
        // clipped.
        const QFontMetricsF metrics(m_font);
        qreal width = 0;
        for (const QChar c : m_text)
            width += c.isDigit() ? digitCell(metrics) : metrics.horizontalAdvance(c);
        return {int(std::ceil(width)), int(std::ceil(countStyle().linePixels()))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(m_font);
        p.setPen(theme::appColorsOf(this).textSecondary);
        const QFontMetricsF metrics(m_font);
        // drawText takes the baseline, so this centres the font's height and then goes down by the
        // ascent: height 15, metrics 17 and ascent 13 give -1 + 13 = 12.
        const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
        qreal x = 0;
        for (const QChar c : m_text) {
            const qreal advance = metrics.horizontalAdvance(c);
            // With a widest digit of 8 px, a "1" of 5 px starts 1.5 px into its cell. For other
            // characters cell and advance are equal, so they are not shifted.
            const qreal cell = c.isDigit() ? digitCell(metrics) : advance;
            p.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(c));
            x += cell;
        }
    }

private:
    static qreal digitCell(const QFontMetricsF &metrics)
    {
        qreal widest = 0;
        for (char digit = '0'; digit <= '9'; ++digit)
            widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
        return widest;
    }

    QFont m_font;
    QString m_text;
};

class ProgressPill::Bar final : public QWidget {
public:
    explicit Bar(QWidget *parent) : QWidget(parent) { setFixedSize(kBarWidth, kBarHeight); }

    void setFraction(qreal fraction)
    {
        if (fraction == m_fraction)
            return;
        m_fraction = fraction;
        update();
    }
    [[nodiscard]] qreal fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF track(rect());
        QPainterPath ends;
        ends.addRoundedRect(track, track.height() / 2, track.height() / 2);
        QColor trackColor = theme::appColorsOf(this).text;
        trackColor.setAlphaF(0.08f);
        p.fillPath(ends, trackColor);
        if (m_fraction <= 0)
            return;
        // The clip rounds the outer end of the fill; its inner edge stays straight.
        p.setClipPath(ends);
        const bool leftToRight = layoutDirection() == Qt::LeftToRight;
        // A fraction of 0.6 fills 48 of the 80 px. Right to left, the fill starts at x = 32 and so
        // grows from the right edge.
        const qreal width = track.width() * m_fraction;
        p.fillRect(QRectF(leftToRight ? 0 : track.width() - width, 0, width, track.height()), kCoral);
    }

private:
    qreal m_fraction = 0;
};

// The burst takes the bar, so the bar must be made first; the header declares m_bar before
// m_burst, and that order decides.
ProgressPill::ProgressPill(int done, int total, QWidget *parent)
    : QWidget(parent), m_done(done), m_total(total), m_count(new Count(this)), m_bar(new Bar(nullptr)),
      m_burst(new CompletionBurst(m_bar, kBurstSize, std::nullopt, this))
{
    setObjectName(QStringLiteral("progressPill"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addWidget(m_burst, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The first inputs only set the baseline: a pill shown complete does not celebrate.
    (void)m_celebration.update(done, total);
    m_count->setText(text());
    m_bar->setFraction(fraction());
}

ProgressPill::~ProgressPill() = default;

QString ProgressPill::text() const
{
    return progressText(m_done, m_total);
}

qreal ProgressPill::fraction() const
{
    return progressFraction(m_done, m_total);
}

void ProgressPill::setInputs(int done, int total)
{
    const bool celebrate = m_celebration.update(done, total);
    m_done = done;
    m_total = total;
    m_count->setText(text());
    m_bar->setFraction(fraction());
    // The new fraction is already set here, so the burst plays over a bar that shows it. The
    // lambda holds the burst and not the pill.
    if (celebrate)
        lifecycle::afterFrame(m_burst, [burst = m_burst] { burst->start(); });
}

} // namespace motion
