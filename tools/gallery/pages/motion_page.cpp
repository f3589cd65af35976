// Motion: the staggered entrance, fade and rise, check pop, flying ghost, progress pill with its
// burst, and the presets table.

#include "tools/gallery/pages/pages.h"

#include "app/components/interaction/ui/pressable.h"
#include "app/components/motion/state/motion_presets.h"
#include "app/components/motion/ui/check_pop.h"
#include "app/components/motion/ui/completion_burst.h"
#include "app/components/motion/ui/fade_rise_in.h"
#include "app/components/motion/ui/flying_ghost.h"
#include "app/components/motion/ui/progress_pill.h"
#include "app/components/motion/ui/staggered_entrance.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace gallery {
namespace {

// SampleRow uses just the font of this style and sets its pen colour itself, from the theme.
const theme::TextStyle kRowText{14, 500, 0, 1.3, {}};
const theme::TextStyle kSmallText{12.5, 400, 0, 1.3, {}};

// A bordered button for the page's own controls.
class MotionPageButton final : public interaction::Pressable {
public:
    MotionPageButton(const QString &text, std::function<void()> onTap)
        : interaction::Pressable(new theme::TextLabel(text, theme::TextStyle{13, 500, 0, 1.3, {}}))
    {
        // The cast holds because the initialiser above made the child a TextLabel. Wrapping is
        // turned off so that the caption stays on one line.
        static_cast<theme::TextLabel *>(child())->setWordWrap(false);
        child()->setContentsMargins(12, 5, 12, 5);
        // The hint is read after wrapping and margins are set, so it reflects both. The 2 px are
        // spare room around the measured width.
        child()->setMinimumWidth(child()->sizeHint().width() + 2);
        setLabel(text);
        setCornerRadius(8);
        setOnTap(std::move(onTap));
        // With a fixed policy the layout keeps the button at its hint, so it does not grow in a
        // wide row.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintBackground(QPainter &p) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surfaceRaised);
        // The half-pixel inset keeps the 1 px border whole inside the widget. The radius of 8
        // repeats the one given to setCornerRadius.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // Called last, so that the base class draws over the fill and border and not under them.
        interaction::Pressable::paintBackground(p);
    }
};

// A task-like row painted on the surface colour.
class SampleRow final : public QWidget {
public:
    explicit SampleRow(QString title, QWidget *parent = nullptr) : QWidget(parent), m_title(std::move(title))
    {
        setMinimumHeight(36);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The fixed vertical policy takes its height from here, which gives 36 px. The width of 280 is
    // a starting wish, as the horizontal policy lets the row expand.
    QSize sizeHint() const override { return {280, 36}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.setPen(QPen(colors.textFaint, 1.5));
        p.setBrush(Qt::NoBrush);
        // The circle is centred on the row's height: at 36 px it runs from y 11 to 25, and from x
        // 12 to 26.
        p.drawEllipse(QRectF(12, height() / 2.0 - 7, 14, 14));
        p.setFont(kRowText.font());
        p.setPen(colors.text);
        // The text starts 10 px after the circle and ends 8 px before the right edge: in a 280 px
        // row it has x 36 to 272.
        p.drawText(QRectF(36, 0, width() - 44, height()), Qt::AlignVCenter | Qt::AlignLeft, m_title);
    }

private:
    QString m_title;
};

// A round check whose fill and mark come from its CheckPop.
class SampleCheck final : public QWidget {
public:
    SampleCheck() { setFixedSize(28, 28); }
    // Takes a value from 0 to 1, since it is used as an alpha when painting. update() schedules
    // the repaint, so several calls before the next paint cost one paint.
    void setFill(qreal fill)
    {
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // 28 px less 5 on each side leaves an 18 px circle, with room around it for the outline.
        const QRectF box = QRectF(rect()).adjusted(5, 5, -5, -5);
        // The outline changes to the accent as soon as the fill is above 0, while the disc inside
        // fades in through its alpha.
        p.setPen(QPen(m_fill > 0 ? colors.accent : colors.textFaint, 1.5));
        QColor fill = colors.accent;
        fill.setAlphaF(float(m_fill));
        p.setBrush(fill);
        p.drawEllipse(box);
        // The mark does not fade: at a fill of 0.5 it is absent, just above that it is drawn in
        // full white.
        if (m_fill > 0.5) {
            p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF c = box.center();
            // The centre is at (14, 14), so the tick runs from (10, 14) down to (13, 17) and up to
            // (18, 11).
            p.drawPolyline(QPolygonF({c + QPointF(-4, 0), c + QPointF(-1, 3), c + QPointF(4, -3)}));
        }
    }

private:
    qreal m_fill = 0;
};

// Lays the items out from the left. Adding them to the layout makes them children of the box,
// which then owns them; the final stretch takes the spare width, so they stay together.
QWidget *row(std::initializer_list<QWidget *> items)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *item : items)
        layout->addWidget(item, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return box;
}

// A column that rebuilds its content on Replay, so the entrances run again.
QWidget *replayable(PageContext &context, const QString &what, std::function<QWidget *()> build)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The handler is copied into a std::function, so the current content sits behind a shared
    // pointer that its copies have in common. The QPointer inside becomes null if the content is
    // deleted elsewhere, and deleting null does nothing.
    auto holder = std::make_shared<QPointer<QWidget>>(build());
    auto *replay = new MotionPageButton(QStringLiteral("Replay"), [layout, holder, build, log = context.log, what] {
        // Deleting the old content also takes it out of the layout, leaving the button row at
        // index 0. The new content can then go in at index 1, the place the old one had. The
        // button is not part of the deleted content, so its handler can do this while it runs.
        delete holder->data();
        *holder = build();
        layout->insertWidget(1, holder->data());
        log(QStringLiteral("replayed ") + what);
    });
    // The button row must be added first, because the handler inserts the rebuilt content at index
    // 1.
    layout->addWidget(row({replay}));
    layout->addWidget(holder->data());
    return box;
}

QWidget *staggerDemo(PageContext &context)
{
    // The function captures nothing and makes new widgets on each call, which is what lets the
    // entrances start again. Each row gets its position, 0 to 5, as its place in the stagger.
    return replayable(context, QStringLiteral("staggered entrance"), [] {
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        const QStringList titles = {QStringLiteral("Water the plants"), QStringLiteral("Book the dentist"),
                                    QStringLiteral("Send the invoice"), QStringLiteral("Call Ana about Friday"),
                                    QStringLiteral("Renew the library card"), QStringLiteral("Plan the week")};
        for (int i = 0; i < titles.size(); ++i)
            column->addWidget(new motion::StaggeredEntrance(new SampleRow(titles.at(i)), i));
        list->setMaximumWidth(360);
        return list;
    });
}

QWidget *fadeRiseDemo(PageContext &context)
{
    return replayable(context, QStringLiteral("fade and rise"), [] {
        // The first row animates after a delay; the second passes false and appears without an
        // entrance, for comparison.
        return row({new motion::FadeRiseIn(new SampleRow(QStringLiteral("Rises in after 150 ms")), true,
                                           std::chrono::milliseconds(150)),
                    new motion::FadeRiseIn(new SampleRow(QStringLiteral("Shown at once")), false)});
    });
}

QWidget *checkDemo(PageContext &context)
{
    auto *check = new SampleCheck;
    auto *pop = new motion::CheckPop(check, false);
    // CheckPop reports frames and SampleCheck paints them: each frame's fill goes to setFill,
    // which asks for a repaint. The check itself holds no checked state.
    pop->setOnFrame([check](const motion::CheckPopFrame &frame) { check->setFill(frame.fill); });
    // The Pressable wraps the pop, which wraps the check, so a tap on the check reaches the
    // handler below. The radius of 14 is half the check's 28 px, which makes the corners a full
    // circle.
    auto *tapTarget = new interaction::Pressable(pop);
    tapTarget->setLabel(QStringLiteral("Complete"));
    tapTarget->setCornerRadius(14);
    tapTarget->setOnTap([pop, log = context.log] {
        // The state is flipped first and read back for the log, so the message names the new
        // state.
        pop->setChecked(!pop->isChecked());
        log(pop->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"));
    });
    auto *ticked = new SampleCheck;
    auto *tickedPop = new motion::CheckPop(ticked, true);
    // The painted fill starts at 0, so this callback is needed for the second check to appear
    // ticked. It has no Pressable around it, and so no tap handler here.
    tickedPop->setOnFrame([ticked](const motion::CheckPopFrame &frame) { ticked->setFill(frame.fill); });
    auto *note = new theme::TextLabel(QStringLiteral("Tap the first to tick it; the second starts ticked."), kSmallText);
    return row({tapTarget, tickedPop, note});
}

QWidget *ghostDemo(PageContext &context)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *from = new SampleRow(QStringLiteral("Moves to the bottom"));
    auto *to = new SampleRow(QStringLiteral("Lands here"));
    from->setMaximumWidth(360);
    to->setMaximumWidth(360);
    auto *fly = new MotionPageButton(QStringLiteral("Fly"), [from, to, log = context.log] {
        // The positions are worked out at the tap, because the rows have none that count until the
        // layout has placed them. Both are top-left corners in the coordinates of the same window.
        const QPoint start = from->mapTo(from->window(), QPoint(0, 0));
        const QPoint end = to->mapTo(to->window(), QPoint(0, 0));
        // The ghost is a new row with the title and width of the first one, so it looks like that
        // row in flight. Neither real row moves. Keep this title equal to the one given to the
        // first row.
        auto *ghost = motion::FlyingGhost::launch(from, new SampleRow(QStringLiteral("Moves to the bottom")), start,
                                                  end, from->width(), [log] { log(QStringLiteral("ghost landed")); });
        // launch returns null when the rows are too close for a flight, so the result is tested
        // before the log says that one has begun.
        log(ghost ? QStringLiteral("ghost flying") : QStringLiteral("no ghost: too close"));
    });
    layout->addWidget(row({fly}));
    layout->addWidget(from);
    layout->addSpacing(24);
    layout->addWidget(to);
    return box;
}

QWidget *pillDemo(PageContext &context)
{
    auto *pill = new motion::ProgressPill(3, 5);
    pill->burst()->setRandomSource(motion::RandomSource(11));
    // The pill's text is read when this runs, so the buttons call it after setInputs; called
    // before, it would log the old counts.
    auto report = [pill, log = context.log] { log(QStringLiteral("pill ") + pill->text()); };
    auto *plusDone = new MotionPageButton(QStringLiteral("Complete one"), [pill, report] {
        // The pill holds the counts; the buttons read them back and change one. From 3 of 5, two
        // taps give 5 of 5, and a third passes 6 of 5, as no limit is applied here.
        pill->setInputs(pill->done() + 1, pill->total());
        report();
    });
    auto *plusItem = new MotionPageButton(QStringLiteral("Add an item"), [pill, report] {
        pill->setInputs(pill->done(), pill->total() + 1);
        report();
    });
    auto *reset = new MotionPageButton(QStringLiteral("Reset"), [pill, report] {
        // These are the counts the pill was built with; change both places together.
        pill->setInputs(3, 5);
        report();
    });
    // Two edge cases side by side: a total of zero, and more done than the total, 7 of 5.
    auto *empty = new motion::ProgressPill(0, 0);
    auto *full = new motion::ProgressPill(7, 5);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(row({pill, plusDone, plusItem, reset}));
    layout->addWidget(row({empty, full}));
    return column;
}

// Plain leaves the switch and shares the last return with a value outside the enumerators. With no
// default case, a compiler can warn about a preset that has no name yet.
QString presetName(motion::Preset preset)
{
    switch (preset) {
    case motion::Preset::checkPop:
        return QStringLiteral("Check pop");
    case motion::Preset::taskCardEntry:
        return QStringLiteral("Task card entry");
    case motion::Preset::pressScale:
        return QStringLiteral("Press scale");
    case motion::Preset::slowPulse:
        return QStringLiteral("Slow pulse");
    case motion::Preset::singlePulse:
        return QStringLiteral("Single pulse");
    case motion::Preset::slideUpEntry:
        return QStringLiteral("Slide-up entry");
    case motion::Preset::fadeSlideEntry:
        return QStringLiteral("Fade-slide entry");
    case motion::Preset::cardEntry:
        return QStringLiteral("Card entry");
    case motion::Preset::plain:
        break;
    }
    return QStringLiteral("Plain");
}

QWidget *presetTable()
{
    auto *table = new QWidget;
    auto *grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(4);
    const theme::TextStyle head{12.5, 600, 0, 1.3, {}};
    grid->addWidget(new theme::TextLabel(QStringLiteral("Motion"), head), 0, 0);
    grid->addWidget(new theme::TextLabel(QStringLiteral("Duration"), head), 0, 1);
    grid->addWidget(new theme::TextLabel(QStringLiteral("Midway"), head), 0, 2);
    int line = 1;
    for (const motion::MotionPreset &preset : motion::motionPresets()) {
        // The preset is sampled at half its progress, without running an animation. The values
        // show the state at that point, not the start or the end.
        const motion::MotionValues mid = motion::valuesAt(preset, 0.5);
        grid->addWidget(new theme::TextLabel(presetName(preset.preset), kSmallText), line, 0);
        grid->addWidget(new theme::TextLabel(QStringLiteral("%1 ms").arg(preset.duration.count()), kSmallText), line, 1);
        // Opacity has two decimals, so 0.5 reads 0.50; offset and scale have three. Just the
        // vertical part of the offset is shown.
        grid->addWidget(new theme::TextLabel(QStringLiteral("opacity %1 · offset %2 · scale %3")
                                                 .arg(mid.opacity, 0, 'f', 2)
                                                 .arg(mid.offset.y(), 0, 'f', 3)
                                                 .arg(mid.scale, 0, 'f', 3),
                                             kSmallText),
                        line, 2);
        ++line;
    }
    // Column 3 has no widgets. It takes the spare width, which keeps the three real columns close
    // together at the left.
    grid->setColumnStretch(3, 1);
    return table;
}

} // namespace

// The demos are split over two columns that share the width equally through a stretch of 1 each.
// Each column ends in a stretch of its own, so the shorter one keeps its sections at the top
// instead of spreading them.
Page motionPage()
{
    return {QStringLiteral("motion"), QStringLiteral("Motion"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                auto *columns = new QWidget;
                auto *split = new QHBoxLayout(columns);
                split->setContentsMargins(0, 0, 0, 0);
                split->setSpacing(40);
                auto *left = new QWidget;
                auto *leftColumn = new QVBoxLayout(left);
                leftColumn->setContentsMargins(0, 0, 0, 0);
                leftColumn->addWidget(section(QStringLiteral("Staggered entrance"), staggerDemo(context)));
                leftColumn->addWidget(section(QStringLiteral("Flying ghost"), ghostDemo(context)));
                leftColumn->addStretch(1);
                auto *right = new QWidget;
                auto *rightColumn = new QVBoxLayout(right);
                rightColumn->setContentsMargins(0, 0, 0, 0);
                rightColumn->addWidget(section(QStringLiteral("Progress pill"), pillDemo(context)));
                rightColumn->addWidget(section(QStringLiteral("Check pop"), checkDemo(context)));
                rightColumn->addWidget(section(QStringLiteral("Fade and rise"), fadeRiseDemo(context)));
                rightColumn->addWidget(section(QStringLiteral("Motion presets"), presetTable()));
                rightColumn->addStretch(1);
                split->addWidget(left, 1);
                split->addWidget(right, 1);
                layout->addWidget(columns);
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
