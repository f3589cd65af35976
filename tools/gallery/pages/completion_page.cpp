// The completion and progress painters as their owners draw them: the goal's medal and
// sparkline, the habit's check-in rings, the task checkbox, "Mark complete", the burst, the drop
// zone's outline and the logo's eyes, each at a few moments of its motion.

#include "tools/gallery/pages/pages.h"

#include "app/components/dragdrop/state/drop_zone_outline.h"
#include "app/components/logo/ui/logo_artwork.h"
#include "app/components/logo/ui/logo_eyes_painter.h"
#include "app/components/motion/state/burst_rules.h"
#include "app/components/motion/state/random_source.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/goals/ui/goal_celebration_overlay.h"
#include "app/features/goals/ui/goal_progress_views.h"
#include "app/features/habits/ui/habit_check_in_ring.h"
#include "app/features/task_detail/ui/mark_complete_check.h"
#include "app/features/task_lists/ui/task_row_painter.h"

#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace gallery {
namespace {

// One painted sample with its caption under it.
class Sample final : public QWidget {
public:
    // The size is that of the drawing, not of the widget. The widget is at least 96 wide, to leave
    // room for the caption, and 22 taller, so a 24 by 24 drawing gives a 96 by 46 widget. The
    // callback also receives the widget, from which it can read theme colours and the pixel ratio.
    Sample(QString caption, QSize size, std::function<void(QPainter &, const QRectF &, const QWidget *)> paint)
        : m_caption(std::move(caption)), m_size(size), m_paint(std::move(paint))
    {
        setFixedSize(std::max(size.width(), 96), size.height() + 22);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Colours are looked up on every paint and not stored, so a repaint after a theme change
        // uses the new ones.
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Centres the drawing across the widget. A 24 wide drawing in a 96 wide widget spans x
        // from 36 to 60.
        const QRectF box((width() - m_size.width()) / 2.0, 0, m_size.width(), m_size.height());
        // Callbacks move the origin, set clips and change pens without undoing it. The save and
        // restore pair confines that to the drawing. Without it the checkbox sample's clip and
        // translation would still apply to the caption.
        p.save();
        m_paint(p, box, this);
        p.restore();
        p.setPen(colors.textMuted);
        p.setFont(theme::TextStyle{11, 400, 0, 1.3, {}}.font());
        // The 4 pixel gap and the 18 pixel line add up to the 22 pixels the constructor reserved.
        p.drawText(QRectF(0, m_size.height() + 4, width(), 18), Qt::AlignHCenter | Qt::AlignTop, m_caption);
    }

private:
    QString m_caption;
    QSize m_size;
    // Called on each paint for as long as the widget lives, so callbacks have to capture what they
    // need by value.
    std::function<void(QPainter &, const QRectF &, const QWidget *)> m_paint;
};

// A habit of at least 8 glasses a day. The done flag is passed in, not derived from today, so the
// caller has to keep the two consistent, as in 8 with true.
models::Habit sampleHabit(double today, bool done)
{
    models::Habit habit;
    habit.id = QStringLiteral("h");
    habit.title = QStringLiteral("Drink water");
    habit.habitKind = QStringLiteral("measurable");
    habit.goalDirection = QStringLiteral("at_least");
    habit.period = QStringLiteral("day");
    habit.periodTarget = 8;
    habit.todayValue = today;
    // The period is one day, so the period's value equals today's value.
    habit.periodValue = today;
    habit.periodComplete = done;
    habit.unit = QStringLiteral("glasses");
    habit.scheduleType = QStringLiteral("daily");
    return habit;
}

// The look is captured by value because painting happens after this function has returned.
Sample *medal(const QString &caption, goals::GoalMedalLook look)
{
    return new Sample(caption, {116, 116}, [look](QPainter &p, const QRectF &box, const QWidget *) {
        goals::paintGoalMedal(p, box, look);
    });
}

// The fraction is separate from the value, so a ring can be drawn at a point of its motion that
// differs from today / 8. The habit is rebuilt on each paint.
Sample *ring(const QString &caption, double today, bool done, double fraction)
{
    return new Sample(caption, {56, 56}, [today, done, fraction](QPainter &p, const QRectF &box, const QWidget *w) {
        habits::paintCheckInRing(p, box, sampleHabit(today, done), {fraction, 1}, theme::appColorsOf(w));
    });
}

// Draws a whole task row with the real row painter, then shows only the part around its checkbox.
// The sample thus follows any change to how rows draw the checkbox.
Sample *checkbox(const QString &caption, bool hovered, double fill, double check)
{
    return new Sample(caption, {48, 44}, [hovered, fill, check](QPainter &p, const QRectF &box, const QWidget *w) {
        task_lists::TaskRowPainter painter(theme::appColorsOf(w));
        models::Task task;
        task.id = QStringLiteral("t");
        // A single space leaves no visible title text in the row.
        task.title = QStringLiteral(" ");
        const task_lists::ListItem item = task_lists::ListItem::taskRow(task, {});
        // The row is laid out 300 wide with a fixed date as today, so the result doesn't depend on
        // the day the gallery is opened.
        const task_lists::RowGeometry g = painter.layOut(item, {}, 300, toolkit::time::LocalDate(2026, 1, 1));
        task_lists::RowLook look;
        look.checkboxHovered = hovered;
        task_lists::RowFrame frame;
        frame.fill = fill;
        frame.check = check;
        // Moves the row so that the centre of its check area lands on the centre of the box, which
        // is (48, 22) in this widget. A check area centred at (20, 22), for example, would be
        // shifted by (28, 0).
        p.translate(box.center() - g.checkArea.center());
        // The clip is set after the translation because g.checkArea is in row coordinates. It
        // hides the rest of the row and leaves 4 pixels around the area for anything drawn
        // slightly outside it.
        p.setClipRect(g.checkArea.adjusted(-4, -4, 4, 4));
        painter.paint(p, item, {}, g, look, frame);
    });
}

Sample *markComplete(const QString &caption, double fill, double check)
{
    return new Sample(caption, {24, 24}, [fill, check](QPainter &p, const QRectF &box, const QWidget *w) {
        // The painter is given only a size, so the origin is moved to the box first. The 24 by 24
        // passed to it repeats the size of the Sample and has to match it.
        p.translate(box.topLeft());
        task_detail::MarkCompleteCheckPainter{fill, check, theme::appColorsOf(w).textFaint}.paint(p, QSizeF(24, 24));
    });
}

Sample *burst(const QString &caption, double t)
{
    // The directions are made once, on the first call, and shared by every burst sample. The
    // samples at 0.2, 0.5 and 0.8 therefore show the same particles further along, not three
    // unrelated bursts. Being static, the variable is usable in the paint lambda without a
    // capture.
    static const motion::BurstDirections directions = [] {
        motion::RandomSource random(5);
        return motion::burstDirections(random);
    }();
    return new Sample(caption, {64, 64}, [t](QPainter &p, const QRectF &box, const QWidget *w) {
        const QColor colour = motion::burstColor(theme::appColorsOf(w).accent, t);
        p.setPen(Qt::NoPen);
        for (const motion::BurstParticle &dot : motion::burstParticles(t, *directions, 20)) {
            QColor c = colour;
            // setAlphaF replaces the colour's alpha and doesn't multiply it, so the particle's own
            // opacity alone decides how strongly it shows.
            c.setAlphaF(float(dot.opacity));
            p.setBrush(c);
            // Particle centres are offsets from the middle of the burst, so the box centre is
            // added.
            p.drawEllipse(box.center() + dot.centre, dot.radius, dot.radius);
        }
    });
}

// Both eyes get the same pupil offset, so they look the same way. The lid value goes from 0 for
// open to 1 for shut.
Sample *eyes(const QString &caption, qreal lid, QPointF pupil)
{
    return new Sample(caption, {120, 120}, [lid, pupil](QPainter &p, const QRectF &box, const QWidget *w) {
        const theme::AppColors colors = theme::appColorsOf(w);
        // The logo goes down first and the eyes are painted over it. The image is requested for
        // the widget's pixel ratio, so it stays sharp on high density screens. Its size of 120 has
        // to match the box.
        p.drawPixmap(box.topLeft(), logo::logoImage(120, w->devicePixelRatioF(), {colors.brand, colors.green}));
        logo::LogoEyesPainter{pupil, pupil, lid}.paint(p, box);
    });
}

} // namespace

Page completionPage()
{
    return {QStringLiteral("completion"), QStringLiteral("Completion painters"), [](PageContext &) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->setContentsMargins(24, 20, 24, 20);
                layout->setSpacing(16);
                // Going by the captions, the three numbers of each look are scale, opacity and
                // halo progress. The last sample has all of them at 1, the end of the motion.
                layout->addWidget(section(QStringLiteral("The goal's medal: landing, its halo running, still"),
                                          row({medal(QStringLiteral("scale 0.6, opacity 0.5"), {0.6, 0.5, 0}),
                                               medal(QStringLiteral("halo 0.45"), {1, 1, 0.45}),
                                               medal(QStringLiteral("still"), {1, 1, 1})},
                                              24, Qt::AlignTop)));
                // The entries rise to 12, the same as the maximum passed, so the last one reaches
                // the top of the range. The step from 5 to 4 shows a dip in the line.
                auto *spark = new Sample(QStringLiteral("progress entries"), {260, 90},
                                         [](QPainter &p, const QRectF &box, const QWidget *w) {
                                             goals::paintGoalProgressChart(p, box, {2, 3, 3, 5, 4, 7, 9, 12}, 12,
                                                                           theme::appColorsOf(w).green);
                                         });
                // A maximum of 0 is the edge case in which entries can't be scaled by dividing by
                // it.
                auto *flat = new Sample(QStringLiteral("a maximum of 0"), {260, 90},
                                        [](QPainter &p, const QRectF &box, const QWidget *w) {
                                            goals::paintGoalProgressChart(p, box, {0, 0, 0}, 0, theme::appColorsOf(w).green);
                                        });
                layout->addWidget(section(QStringLiteral("The goal's sparkline"), row({spark, flat}, 24, Qt::AlignTop)));
                // The fraction is written 3.0 / 8 to get 0.375, since 3 / 8 would be integer
                // division and give 0.
                layout->addWidget(section(QStringLiteral("Habit check-in rings"),
                                          row({ring(QStringLiteral("none yet"), 0, false, 0),
                                               ring(QStringLiteral("3 of 8"), 3, false, 3.0 / 8),
                                               ring(QStringLiteral("done"), 8, true, 1)},
                                              24, Qt::AlignTop)));
                // The two controls are sampled at different rhythms. The checkbox sample has fill
                // and check under way together, at 0.6 and 0.3. In the "Mark complete" samples the
                // check is still 0 while the fill is at 0.6 and is half drawn once the fill is at
                // 1.
                layout->addWidget(section(QStringLiteral("The task checkbox and \"Mark complete\""),
                                          row({checkbox(QStringLiteral("hovered"), true, 0, 0),
                                               checkbox(QStringLiteral("filling"), false, 0.6, 0.3),
                                               checkbox(QStringLiteral("checked"), false, 1, 1),
                                               markComplete(QStringLiteral("open"), 0, 0),
                                               markComplete(QStringLiteral("filling"), 0.6, 0),
                                               markComplete(QStringLiteral("drawing"), 1, 0.5),
                                               markComplete(QStringLiteral("done"), 1, 1)},
                                              16, Qt::AlignTop)));
                layout->addWidget(section(QStringLiteral("The completion burst"),
                                          row({burst(QStringLiteral("t 0.2"), 0.2), burst(QStringLiteral("t 0.5"), 0.5),
                                               burst(QStringLiteral("t 0.8"), 0.8)},
                                              24, Qt::AlignTop)));
                auto *zone = new Sample(QStringLiteral("\"Drop here\""), {220, 56},
                                        [](QPainter &p, const QRectF &box, const QWidget *w) {
                                            // The outline is given a size and no position, so the
                                            // origin is moved to the box first.
                                            p.translate(box.topLeft());
                                            dragdrop::DropZoneOutline(theme::appColorsOf(w).accent).paint(p, box.size());
                                        });
                layout->addWidget(section(QStringLiteral("The drop zone's outline"), row({zone}, 24, Qt::AlignTop)));
                // A default QPointF is (0, 0), so the blinking and shut eyes have no pupil offset
                // and differ only in the lid.
                layout->addWidget(section(QStringLiteral("The logo's eyes"),
                                          row({eyes(QStringLiteral("looking right"), 0, QPointF(3, 1)),
                                               eyes(QStringLiteral("blinking"), 0.6, QPointF()),
                                               eyes(QStringLiteral("shut"), 1, QPointF())},
                                              24, Qt::AlignTop)));
                // Takes the spare height, so the sections stay at the top.
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
