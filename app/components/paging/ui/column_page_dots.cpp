/*
 * Draws one dot per page and slides the wide "current" shape from the old page's dot to the new
 * one. Scroll bar changes run follow(), which asks the offsets source for the page at the present
 * value and starts the animation when it differs. The animation moves m_progress from 0 to 1, and
 * dots() turns that into positions that painting and click testing share. A click only reports the
 * page asked for; the dots move once the board has scrolled.
 */
#include "app/components/paging/ui/column_page_dots.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/paging/state/column_snap.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace paging {
namespace {

constexpr qreal kCurrentDotWidth = 16;
constexpr qreal kDotWidth = 6;
constexpr qreal kDotHeight = 6;
constexpr qreal kDotRadius = 3;
constexpr qreal kDotMargin = 3; // on each side of every dot
constexpr int kBelowDots = 8;
constexpr std::chrono::milliseconds kDotMotion{150};

} // namespace

ColumnPageDots::ColumnPageDots(QScrollBar *scroll, int pageCount, OffsetsSource offsets, QWidget *parent)
    : QWidget(parent), m_scroll(scroll), m_offsets(std::move(offsets)), m_motion(new QVariantAnimation(this)),
      m_pageCount(pageCount)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        update();
    });
    if (m_scroll) {
        const QMetaObject::Connection moved = connect(m_scroll, &QScrollBar::valueChanged, this, &ColumnPageDots::follow);
        const QMetaObject::Connection ranged = connect(m_scroll, &QScrollBar::rangeChanged, this, &ColumnPageDots::follow);
        // The bar is the board's: only the listener leaves with the dots.
        m_departure.onStop(QStringLiteral("scroll listener"), [moved, ranged] {
            QObject::disconnect(moved);
            QObject::disconnect(ranged);
        });
    }
    m_departure.releaseTicker(this);
    announce();
}

void ColumnPageDots::setPageCount(int pageCount)
{
    if (pageCount == m_pageCount)
        return;
    // The count is stored first because follow() and announce() both read it.
    m_pageCount = pageCount;
    updateGeometry();
    follow();
    // follow() announces only when the page moved, yet the name also holds the count, so "Column 1
    // of 3" has to become "Column 1 of 4" here.
    announce();
    update();
}

void ColumnPageDots::follow()
{
    if (!m_scroll || !m_offsets)
        return;
    const std::optional<int> page = pageAt(m_offsets(), m_scroll->value(), m_pageCount);
    // No page leaves the last known one in place, and an unchanged page must not restart the
    // motion on every scrolled pixel.
    if (!page || *page == m_page)
        return;
    m_previousPage = m_page;
    m_page = *page;
    announce();
    m_motion->stop();
    m_motion->setStartValue(0.0);
    m_motion->setEndValue(1.0);
    lifecycle::playOrSettle(*m_motion, {kDotMotion, theme::tokensOf(this).motion.selection.curve});
}

void ColumnPageDots::announce()
{
    setAccessibleName(m_pageCount > 1 ? QStringLiteral("Column %1 of %2").arg(m_page + 1).arg(m_pageCount)
                                      : QString());
}

QSize ColumnPageDots::sizeHint() const
{
    if (m_pageCount <= 1)
        return {0, 0};
    // The shares add up to 1 during a change, so the total stays constant: three pages take 16 + 2
    // * 6 + 3 * 2 * 3 = 46 pixels.
    const qreal width = kCurrentDotWidth + (m_pageCount - 1) * kDotWidth + m_pageCount * 2 * kDotMargin;
    return {int(std::ceil(width)), int(kDotHeight) + kBelowDots};
}

std::vector<ColumnPageDots::Dot> ColumnPageDots::dots() const
{
    // Each dot's share of "current": the new page grows as the old one shrinks.
    const auto share = [this](int i) -> qreal {
        // The current page is tested before the previous one, so at the start, when both are 0 and
        // m_progress is 1, the first dot is fully wide.
        if (i == m_page)
            return m_progress;
        if (i == m_previousPage)
            return 1 - m_progress;
        return 0;
    };
    std::vector<Dot> dots;
    qreal total = 0;
    for (int i = 0; i < m_pageCount; ++i) {
        const qreal s = share(i);
        dots.push_back({0, kDotWidth + s * (kCurrentDotWidth - kDotWidth), s});
        total += dots.back().width + 2 * kDotMargin;
    }
    qreal x = (width() - total) / 2;
    for (Dot &dot : dots) {
        dot.left = x;
        x += dot.width + 2 * kDotMargin;
    }
    return dots;
}

// Each dot's slot includes its margins and touches the next, so a miss lies outside the whole
// group and steps one page towards that side. With three pages, page 0 current and a width of 100,
// the slots start at 27, 49 and 61: x = 50 gives page 1, x = 90 also gives page 1, and x = 10 is
// clamped to page 0.
int ColumnPageDots::pageForClick(qreal x) const
{
    const std::vector<Dot> all = dots();
    for (int i = 0; i < int(all.size()); ++i)
        if (x >= all[i].left && x < all[i].left + all[i].width + 2 * kDotMargin)
            return i;
    if (all.empty())
        return m_page;
    const Dot &current = all[std::size_t(std::clamp(m_page, 0, int(all.size()) - 1))];
    const int step = x < current.left ? -1 : 1;
    return std::clamp(m_page + step, 0, m_pageCount - 1);
}

void ColumnPageDots::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pageCount <= 1 || !m_chosen) {
        // The base class ignores the press, so it can travel on to the parent widget.
        QWidget::mousePressEvent(event);
        return;
    }
    m_chosen(pageForClick(event->position().x()));
    event->accept();
}

void ColumnPageDots::paintEvent(QPaintEvent *)
{
    if (m_pageCount <= 1)
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Dot &dot : dots()) {
        const qreal s = dot.share;
        // Each channel, alpha included, is mixed by the dot's share, so colour and width change in
        // step.
        QColor color = colors.textFaint;
        const QColor &current = colors.text;
        color.setRgbF(float(color.redF() + (current.redF() - color.redF()) * s),
                      float(color.greenF() + (current.greenF() - color.greenF()) * s),
                      float(color.blueF() + (current.blueF() - color.blueF()) * s),
                      float(color.alphaF() + (current.alphaF() - color.alphaF()) * s));
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(dot.left + kDotMargin, 0, dot.width, kDotHeight), kDotRadius, kDotRadius);
    }
}

} // namespace paging
