/*
 * Paints the header of a day and can wrap a header widget in a frame that accepts task drops. The
 * header holds no child widgets: size and drawing both come from its HeaderInfo. The frame nests
 * the given header in a highlight and adds a drop area whose callbacks resolve a payload, apply
 * the change and switch the highlight. Callers hold the frame as a plain QWidget and change its
 * day through setDropDay.
 */
#include "app/features/task_lists/ui/day_group_header.h"

#include "app/components/dragdrop/ui/drop_highlight.h"
#include "app/components/dragdrop/ui/drop_target_area.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/organize/organize_module.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

namespace task_lists {

namespace {

constexpr int kHeight = 44;

theme::TextStyle headerStyle(qreal size, int weight)
{
    theme::TextStyle s;
    s.size = size;
    s.weight = weight;
    return s;
}

// The frame: the header in a drop highlight, and the drop area over both.
class DayDropFrame final : public QWidget {
public:
    DayDropFrame(toolkit::state::Container &container, QWidget *header, std::optional<LocalDate> day,
                 QWidget *parent)
        : QWidget(parent), m_container(container), m_day(day)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        dragdrop::DropHighlightStyle look;
        look.radius = 8;
        m_highlight = new dragdrop::DropHighlight(header, look);
        layout->addWidget(m_highlight);
        // The callbacks go through the frame rather than capturing the day, so they use whatever
        // m_day holds when called and setDay needs no new drop area.
        m_area = new dragdrop::DropTargetArea(
            this, [this](const dragdrop::Payload &payload) { return resolve(payload); },
            [this](const dragdrop::Payload &payload, const dragdrop::Change &change) {
                drop(payload, change);
            },
            [this](bool hovering) { m_highlight->setActive(hovering); });
    }

    void setDay(std::optional<LocalDate> day) { m_day = day; }

private:
    std::optional<dragdrop::Change> resolve(const dragdrop::Payload &payload) const
    {
        const auto *drag = std::any_cast<organize::DragPayload>(&payload);
        // A frame without a day refuses every drop, as does one given a payload of another type.
        // The check also guards the dereference of m_day below.
        if (!m_day || !drag)
            return std::nullopt;
        return dragdrop::toChange(
            organize::DropCoordinator::resolveTaskDrop(*drag, organize::DateSite{*m_day}));
    }

    void drop(const dragdrop::Payload &payload, const dragdrop::Change &change)
    {
        const auto *drag = std::any_cast<organize::DragPayload>(&payload);
        const auto *action = std::any_cast<organize::DropAction>(&change);
        // A drag may carry no task, and the change is type-erased, so both are checked before
        // either is dereferenced.
        if (!drag || !drag->task() || !action)
            return;
        organize::applyProjectTaskDrop(this, m_container, *action, *drag->task(), std::nullopt, {});
    }

    toolkit::state::Container &m_container;
    std::optional<LocalDate> m_day;
    dragdrop::DropHighlight *m_highlight = nullptr;
    dragdrop::DropTargetArea *m_area = nullptr;
};

} // namespace

DayGroupHeader::DayGroupHeader(HeaderInfo info, QWidget *parent) : QWidget(parent), m_info(std::move(info))
{
    setAccessibleName(m_info.title + QLatin1Char(' ') + m_info.dateText);
}

void DayGroupHeader::setInfo(HeaderInfo info)
{
    // Equal info costs no repaint, so this can be called freely with unchanged data.
    if (info == m_info)
        return;
    m_info = std::move(info);
    setAccessibleName(m_info.title + QLatin1Char(' ') + m_info.dateText);
    update();
}

// topSpace is added above the fixed 44 pixels: with a topSpace of 12 the header asks for a height
// of 56.
QSize DayGroupHeader::sizeHint() const
{
    return {200, kHeight + m_info.topSpace};
}

void DayGroupHeader::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFont titleFont = headerStyle(15, 700).font();
    const QFont dateFont = headerStyle(13, 500).font();
    // Text shares one baseline, moved down by topSpace: 12 puts it at 42, and the rule, 5 above
    // the baseline, at 37.
    const qreal baseline = m_info.topSpace + 30;
    qreal x = 20;
    p.setFont(titleFont);
    p.setPen(colors.text);
    p.drawText(QPointF(x, baseline), m_info.title);
    // x runs along the line as parts are drawn: a title 60 wide starting at 20 puts the date at
    // 88. Measuring must use the font the part was drawn with.
    x += QFontMetricsF(titleFont).horizontalAdvance(m_info.title) + 8;
    p.setFont(dateFont);
    p.setPen(colors.textMuted);
    p.drawText(QPointF(x, baseline), m_info.dateText);
    x += QFontMetricsF(dateFont).horizontalAdvance(m_info.dateText) + 8;
    // A missing or zero count is left out and takes no room, so the rule starts right after the
    // date.
    if (m_info.count && *m_info.count > 0) {
        p.setPen(colors.textFaint);
        p.drawText(QPointF(x, baseline), QString::number(*m_info.count));
        x += QFontMetricsF(dateFont).horizontalAdvance(QString::number(*m_info.count)) + 8;
    }
    p.setPen(QPen(colors.border, 1));
    const qreal line = baseline - 5;
    // The rule ends 20 short of the right edge, like the margin on the left. When the text already
    // reaches that far it is dropped, as it would otherwise run backwards.
    if (x < width() - 20)
        p.drawLine(QPointF(x, line), QPointF(width() - 20, line));
}

QWidget *wrapDropDay(toolkit::state::Container &container, QWidget *header, std::optional<LocalDate> day,
                     QWidget *parent)
{
    return new DayDropFrame(container, header, day, parent);
}

// A null pointer or a widget not made by wrapDropDay is ignored.
void setDropDay(QWidget *frame, std::optional<LocalDate> day)
{
    if (auto *dayFrame = dynamic_cast<DayDropFrame *>(frame))
        dayFrame->setDay(day);
}

} // namespace task_lists
