/*
 * Plays a full-window celebration when a goal is completed, drawn by one widget straight from the
 * elapsed time. A pending celebration from the container reaches present(), which resets the
 * state, watches that goal's sub-goals and tasks for the tiles, and starts the ticker. Each tick
 * stores m_elapsed, fires the sound and the reveal once, and asks for a repaint; paintEvent() then
 * derives every opacity, offset and count from that one value. dismiss() only starts the fade; the
 * pending celebration is cleared when the fade has ended. With animations off, m_still replaces
 * the timed values with their final ones.
 */
#include "app/features/goals/ui/goal_celebration_overlay.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/blur_sprite.h"
#include "app/components/overlay/state/count_phrase.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_values.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>
#include <random>

namespace goals {

using namespace std::chrono_literals;

namespace {

const QColor kGold(0xB5, 0x8A, 0x4C);
// Badge, heading and figures are timed as shares of these 1500 ms, so a share of 0.4 means 600 ms.
// The ticker itself runs on to the confetti's 6000.
constexpr double kMainMs = 1500;
constexpr double kConfettiMs = 6000;
constexpr double kCountMs = 900;
constexpr int kCardWidth = 460;
constexpr int kBadgeSide = 128;
constexpr int kTileWidth = 96;
constexpr int kTileHeight = 70;
constexpr int kTileGap = 10;

// How far t has come between a and b, held at 0 before and 1 after, so stages can overlap on one
// clock: t = 0.26 in 0.1 to 0.42 gives 0.5. b must be greater than a, as the difference is the
// divisor.
double interval(double t, double a, double b)
{
    return std::clamp((t - a) / (b - a), 0.0, 1.0);
}

QEasingCurve cubic(QPointF c1, QPointF c2)
{
    // The curve starts at (0, 0) by itself; the segment must end at (1, 1) for Qt to accept it as
    // a whole easing curve.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}

const QEasingCurve &easeOut()
{
    // Built on the first call and then shared, since the paint code asks for it several times a
    // frame.
    static const QEasingCurve curve = cubic({0, 0}, {0.58, 1});
    return curve;
}

const QEasingCurve &easeIn()
{
    static const QEasingCurve curve = cubic({0.42, 0}, {1, 1});
    return curve;
}

const QEasingCurve &countCurve()
{
    static const QEasingCurve curve = cubic({0.215, 0.61}, {0.355, 1.0});
    return curve;
}

// From 2.4 times the size down to 0.9, then settling at 1.
double badgeScale(double t)
{
    // The two parts meet at x = 0.7, where both give 0.9, so the size never jumps. That is t =
    // 0.324, or 486 ms; the badge rests at full size from t = 0.42, or 630 ms.
    const double x = interval(t, 0.1, 0.42);
    if (x < 0.7)
        return 2.4 - 1.5 * easeIn().valueForProgress(x / 0.7);
    return 0.9 + 0.1 * easeOut().valueForProgress((x - 0.7) / 0.3);
}

QString dayText(const toolkit::time::Timestamp &at)
{
    return shortMonthDay(toolkit::time::LocalDate::of(at.toLocal()));
}

std::function<double()> freshRandom()
{
    // std::function must be copyable, so the engine sits behind a shared pointer: copies go on
    // with one sequence instead of each repeating the same numbers.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

// xpEarned must be set, as it is read without a check; paintFigures() tests it first.
QString awardText(const models::GoalCelebration &c)
{
    return QStringLiteral("+") + overlay::formatThousands(*c.xpEarned) + QStringLiteral(" XP");
}

} // namespace

// Places in widget coordinates, worked out anew by layout() on every use, so painting and mouse
// handling agree after a resize without a cache to keep up to date.
struct GoalCelebrationOverlay::Layout {
    QRect card;
    QPointF badgeCentre;
    int headingTop = 0;
    int tilesTop = 0;
    int tileRows = 1;
    int datesTop = 0;
    int awardTop = 0;
    QRect nice;
};

GoalCelebrationOverlay::GoalCelebrationOverlay(QWidget *window, toolkit::state::Container &container)
    : QWidget(window), m_container(container), m_ticker(new QVariantAnimation(this)), m_leave(new QVariantAnimation(this)),
      m_random(freshRandom()), m_playSound([](bool haptic) { desktop::playGoalCompleteFeedback(haptic); }),
      m_watch(container)
{
    setObjectName(QStringLiteral("goalCelebration"));
    setFocusPolicy(Qt::StrongFocus);
    hide();
    // The overlay is a plain child outside any layout, so it learns of a new window size only
    // through this filter.
    window->installEventFilter(this);
    setGeometry(window->rect());
    m_ticker->setStartValue(0.0);
    // The animated value is the elapsed time in ms, not a share, so tick() can take it as it
    // comes.
    m_ticker->setEndValue(kConfettiMs);
    connect(m_ticker, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { tick(v.toDouble()); });
    m_leave->setStartValue(1.0);
    m_leave->setEndValue(0.0);
    connect(m_leave, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_opacity = v.toReal();
        update();
    });
    connect(m_leave, &QVariantAnimation::finished, this, [this] {
        // The id is copied first because m_shown is reset before clearFor() needs it. m_shown has
        // to last until here, as the fade still paints from it.
        const QString id = m_shown ? m_shown->goalId : QString();
        m_dismissing = false;
        m_shown.reset();
        m_goalWatch.reset();
        hide();
        m_container.notifier(pendingGoalCelebrationProvider).clearFor(id);
    });
    // Registered after the animations are set up, since present() drives both of them.
    m_watch.on(pendingGoalCelebrationProvider,
               [this](const std::optional<models::GoalCelebration> &c) { present(c); });
}

GoalCelebrationOverlay::~GoalCelebrationOverlay()
{
    // The animations are child objects, deleted by the base class after this class's members are
    // gone, so they are stopped while those members still exist.
    m_ticker->stop();
    m_leave->stop();
}

qreal GoalCelebrationOverlay::progress() const
{
    // Reaches 1 at 1500 ms and stays there, while confettiProgress() is then only at 0.25.
    return std::clamp(m_elapsed / kMainMs, 0.0, 1.0);
}

qreal GoalCelebrationOverlay::confettiProgress() const
{
    return std::clamp(m_elapsed / kConfettiMs, 0.0, 1.0);
}

bool GoalCelebrationOverlay::isTicking() const
{
    return m_ticker->state() == QAbstractAnimation::Running;
}

void GoalCelebrationOverlay::present(const std::optional<models::GoalCelebration> &celebration)
{
    if (!celebration) {
        // During a fade an empty value changes nothing: the fade's own end does the clean-up, and
        // hiding here would cut it short.
        if (!m_dismissing) {
            m_shown.reset();
            m_goalWatch.reset();
            m_ticker->stop();
            hide();
        }
        return;
    }
    // New data for the goal on show must not restart the animation or the sound. The same goal
    // arriving during its fade does not count as the same, and plays from the start.
    const bool same = m_shown && m_shown->goalId == celebration->goalId && !m_dismissing;
    m_shown = celebration;
    if (same) {
        update(); // the award filled in
        return;
    }
    // Stopping the fade part way does not emit finished, so the handler that hides the overlay and
    // clears the goal does not run against the new celebration.
    m_leave->stop();
    m_dismissing = false;
    m_opacity = 1;
    m_elapsed = 0;
    m_revealAt = 0;
    m_revealed = false;
    m_soundPlayed = false;
    // Emptied before watchGoal(), so that the previous goal's figures cannot show in the new tiles
    // until the new ones arrive.
    m_tasks.reset();
    m_milestones = {0, 0};
    watchGoal(celebration->goalId);
    refreshTiles();
    if (QWidget *host = parentWidget())
        setGeometry(host->rect());
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    m_still = lifecycle::effectiveDuration(theme::tokensOf(this).motion.celebrationConfetti.duration) == 0ms;
    if (m_still) {
        // Animations off: the end at once, no confetti, and the sound without the haptic.
        m_soundPlayed = true;
        m_playSound(false);
        // At 6000 both progress values are 1. m_revealed must be set before refreshTiles(), which
        // passes it to the accessible summary.
        m_elapsed = kConfettiMs;
        m_revealed = true;
        refreshTiles();
        update();
        return;
    }
    // Made once and kept, so later celebrations in the same overlay reuse the pieces.
    if (m_confetti.isEmpty())
        m_confetti = makeConfetti(m_random);
    lifecycle::playOrSettle(*m_ticker, theme::tokensOf(this).motion.celebrationConfetti);
}

void GoalCelebrationOverlay::watchGoal(const QString &goalId)
{
    // Assigning a new Watch destroys the one for the previous goal. Errors are ignored on both
    // subscriptions: a failed load leaves the tiles with what they have.
    m_goalWatch = std::make_unique<toolkit::state::Watch>(m_container);
    const auto ignore = [](const std::exception_ptr &) {};
    m_goalWatch->on(
        subgoalsProvider(goalId),
        [this](const QList<models::Goal> &subgoals) {
            // Two completed sub-goals out of five give the pair {2, 5}.
            const auto done = std::count_if(subgoals.cbegin(), subgoals.cend(),
                                            [](const models::Goal &goal) { return goal.completedAt.has_value(); });
            m_milestones = {qsizetype(done), subgoals.size()};
            refreshTiles();
        },
        ignore);
    m_goalWatch->on(
        goalTasksProvider(goalId),
        [this](const toolkit::state::AsyncValue<models::GoalTasksResponse> &value) {
            // Without a value the last known progress is kept, not cleared.
            if (const models::GoalTasksResponse *reply = value.valueOrNull())
                m_tasks = reply->progress;
            refreshTiles();
        },
        ignore);
}

// The one place where tiles are built, called whenever one of their sources or the reveal changes.
// The tiles hold final values; the count-up is applied later in tileTexts().
void GoalCelebrationOverlay::refreshTiles()
{
    if (!m_shown)
        return;
    m_tiles = celebrationTiles(*m_shown, m_tasks, m_milestones);
    setAccessibleName(celebrationSummary(*m_shown, m_tiles, m_revealed));
    update();
}

void GoalCelebrationOverlay::tick(double elapsedMs)
{
    m_elapsed = elapsedMs;
    const double t = progress();
    // Frames do not land on exact times, so each event fires on the first tick at or past its
    // share (600 ms for the sound, 900 ms for the reveal) and a flag keeps it from firing again.
    if (t >= 0.4 && !m_soundPlayed) {
        m_soundPlayed = true;
        m_playSound(true);
    }
    if (t >= 0.6 && !m_revealed) {
        m_revealed = true;
        // A late frame must not delay the count: if the first tick past the mark comes at 940 ms,
        // the reveal is still put at 900 and the count is already 40 ms in.
        m_revealAt = std::min(elapsedMs, 0.6 * kMainMs);
        refreshTiles();
    }
    update();
}

// Jumps to a moment with the ticker stopped, going through tick() so that sound and reveal fire if
// their time has passed. Jumping back does not undo them: the flags are reset only by present().
void GoalCelebrationOverlay::advanceTo(std::chrono::milliseconds elapsed)
{
    m_ticker->stop();
    m_still = false;
    if (m_confetti.isEmpty())
        m_confetti = makeConfetti(m_random);
    tick(std::clamp(double(elapsed.count()), 0.0, kConfettiMs));
}

// The share is of the main 1500 ms, not of the confetti: 0.5 leads to 750 ms.
void GoalCelebrationOverlay::showAt(qreal share)
{
    advanceTo(std::chrono::milliseconds(qint64(std::clamp(share, 0.0, 1.0) * kMainMs)));
}

void GoalCelebrationOverlay::dismiss()
{
    // A second press during the fade is ignored, so the fade does not start over.
    if (!m_shown || m_dismissing)
        return;
    m_dismissing = true;
    lifecycle::playOrSettle(*m_leave, theme::tokensOf(this).motion.celebrationLeave);
}

// Share of the final numbers to show. The count takes 900 ms from the reveal, so it ends at 1800
// ms, after progress() has stopped at 1; that is why it reads m_elapsed directly.
double GoalCelebrationOverlay::countShare() const
{
    if (m_still)
        return 1;
    if (!m_revealed)
        return 0;
    return countCurve().valueForProgress(std::clamp((m_elapsed - m_revealAt) / kCountMs, 0.0, 1.0));
}

QStringList GoalCelebrationOverlay::tileTexts() const
{
    QStringList texts;
    if (!m_shown)
        return texts;
    const double share = countShare();
    // A tile worth 20 at a share of 0.5 is passed on as 10, next to the tile itself.
    for (const CelebrationTile &tile : m_tiles)
        texts << celebrationTileText(*m_shown, tile, tile.value * share);
    return texts;
}

GoalCelebrationOverlay::Layout GoalCelebrationOverlay::layout() const
{
    Layout l;
    // 460 wide where there is room, else the window less 32, but not under 200: a 400 px window
    // gives 368.
    const int cardWidth = std::min(kCardWidth, std::max(200, width() - 32));
    // n tiles have only n - 1 gaps, so one gap is added before dividing: (460 + 10) / 106 gives 4,
    // and a 368 px card gives 3. paintFigures() repeats this formula and must stay equal to it, or
    // the rows would not match the height reserved here.
    const int perRow = std::max(1, (cardWidth + kTileGap) / (kTileWidth + kTileGap));
    // Rounded up: 5 tiles at 4 a row need (5 + 3) / 4 = 2 rows. With no tiles yet, one row is
    // still reserved.
    l.tileRows = std::max<int>(1, int((m_tiles.size() + perRow - 1) / perRow));
    const bool award = m_shown && (m_shown->xpEarned || m_shown->leveledUp);
    // The sum of the offsets used below, so a change to one needs the same change in the other.
    // One row without an award gives 432, which is where the button's lower edge falls; an award
    // adds 36. In a lower window the card starts at 0.
    const int height = kBadgeSide + 20 + 24 + 64 + 20 + l.tileRows * (kTileHeight + kTileGap) + 10 + 22
                       + (award ? 36 : 0) + 20 + 44;
    l.card = QRect((width() - cardWidth) / 2, std::max(0, (this->height() - height) / 2), cardWidth, height);
    l.badgeCentre = QPointF(l.card.center().x() + 0.5, l.card.top() + kBadgeSide / 2.0);
    l.headingTop = l.card.top() + kBadgeSide + 20;
    l.tilesTop = l.headingTop + 24 + 64 + 20;
    l.datesTop = l.tilesTop + l.tileRows * (kTileHeight + kTileGap) + 10;
    l.awardTop = l.datesTop + 22 + 8;
    const int niceTop = l.datesTop + 22 + (award ? 36 : 0) + 20;
    l.nice = QRect(l.card.center().x() - 70, niceTop, 140, 44);
    return l;
}

// The painted card is 28 px larger on each side than the layout's. Mouse handling uses this larger
// one, so a release on the visible margin does not dismiss.
QRect GoalCelebrationOverlay::cardRect() const
{
    return layout().card.adjusted(-28, -28, 28, 28);
}

QRect GoalCelebrationOverlay::niceRect() const
{
    return layout().nice;
}

void GoalCelebrationOverlay::paintConfetti(QPainter &painter, qreal backdrop)
{
    if (m_still || backdrop <= 0)
        return;
    const double c = confettiProgress();
    const double w = width();
    const double h = height();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setOpacity(m_opacity * 0.9 * backdrop);
    // Comparing sizes is enough here because m_confetti is filled once and not changed afterwards.
    // The shapes are centred on the origin so that each turns about its own middle.
    if (m_confettiShapes.size() != m_confetti.size()) {
        // Each piece's shape is made once; a frame only moves and turns it.
        m_confettiShapes.clear();
        for (const ConfettiPiece &piece : m_confetti) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(-piece.width / 2, -piece.height / 2, piece.width, piece.height), 1.5, 1.5);
            m_confettiShapes.append(shape);
        }
    }
    for (qsizetype i = 0; i < m_confetti.size(); ++i) {
        const ConfettiPiece &piece = m_confetti.at(i);
        // The remainder sends a piece back to the top after it has left at the bottom: speed 1.5
        // and delay 0.8 at c = 0.4 make 1.4, so it is at 0.4 of its way.
        const double fall = std::fmod(piece.speed * c + piece.delay, 1.0);
        const double x = piece.x * w + std::sin(piece.phase + c * 2 * std::numbers::pi * 1.5) * piece.drift;
        // Runs from 30 px above the window to 30 px below it, so the jump back to the top happens
        // out of sight.
        const double y = fall * (h + 60) - 30;
        // Replaces the previous piece's transform instead of adding to it. Spin and delay are
        // counted in whole turns, hence the factor of two pi.
        painter.setTransform(QTransform::fromTranslate(x, y).rotateRadians((piece.spin * c + piece.delay) * 2 * std::numbers::pi));
        painter.fillPath(m_confettiShapes.at(i), piece.color);
    }
    painter.restore();
}

void GoalCelebrationOverlay::paintBadge(QPainter &painter, QPointF centre, qreal side)
{
    const double t = progress();
    // The halo starts at 0.4, the share at which tick() plays the sound. In the still look a halo
    // of 1 means no ring at all.
    const GoalMedalLook look{m_still ? 1.0 : badgeScale(t), m_still ? 1.0 : interval(t, 0.1, 0.22),
                             m_still ? 1.0 : interval(t, 0.4, 0.74)};
    paintGoalMedal(painter, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), look);
}

namespace {

const QColor kMedalBody(0xB5, 0x8A, 0x4C);
const QColor kMedalWarm(0xEF, 0x9A, 0x8A);
const QColor kMedalDeep(0xC4, 0x5A, 0x47);
const QColor kMedalCheck(0xFD, 0xFB, 0xF6);

// Straight blend per channel, alpha included: t = 0 gives a, t = 1 gives b.
QColor mixed(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// The shadow's picture, blurred once per radius.
const overlay::BlurSprite &medalShadow(double radius)
{
    // Holds one sprite only, for the last radius asked for; -1 matches no real radius, so the
    // first call makes it.
    static double made = -1;
    static overlay::BlurSprite sprite;
    if (radius != made) {
        QPainterPath circle;
        circle.addEllipse(QPointF(0, 0), radius, radius);
        sprite = overlay::makeBlurSprite(circle, 10, Qt::black);
        made = radius;
    }
    return sprite;
}

// Everything under the halo, at full opacity.
void paintMedalBody(QPainter &painter, QPointF c, double r, double scale)
{
    // The shadow fades in from nothing at a scale of 0.9 to 0.16 at 1, so a scale of 0.95 gives
    // 0.08. Larger scales keep 0.16.
    if (scale > 0.9) {
        // Rounding to quarter pixels lets frames of nearly equal size share a blurred sprite: r =
        // 52.48 gives 51.43, rounded to 51.5.
        const double radius = std::round(0.98 * r * 4) / 4;
        overlay::drawBlurSprite(painter, medalShadow(radius), c + QPointF(0, 0.1 * r), 1,
                                0.16 * std::clamp((scale - 0.9) / 0.1, 0.0, 1.0));
    }
    // Centred up and to the left by half of r, so the far lower right edge lies beyond the
    // gradient's radius and is padded with the deep colour. All measures are shares of r, so the
    // medal keeps its look at any size.
    QRadialGradient body(c + QPointF(-0.3 * r, -0.4 * r), r);
    body.setColorAt(0, mixed(kMedalBody, kMedalWarm, 0.25));
    body.setColorAt(0.6, kMedalBody);
    body.setColorAt(1, kMedalDeep);
    body.setSpread(QGradient::PadSpread);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawEllipse(c, r, r);
    QColor rim = kMedalDeep;
    rim.setAlphaF(0.5f);
    painter.setPen(QPen(rim, 0.07 * r));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, 0.8 * r, 0.8 * r);
    QPainterPath check;
    check.moveTo(c + QPointF(-0.34 * r, 0.02 * r));
    check.lineTo(c + QPointF(-0.06 * r, 0.28 * r));
    check.lineTo(c + QPointF(0.38 * r, -0.26 * r));
    QColor mark = kMedalCheck;
    mark.setAlphaF(0.95f);
    painter.setPen(QPen(mark, 0.14 * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(check);
}

} // namespace

void paintGoalMedal(QPainter &painter, const QRectF &box, const GoalMedalLook &look)
{
    if (look.opacity <= 0)
        return;
    const QPointF c = box.center();
    // A box of 128 gives a radius of 52.48 at scale 1.
    const double big = std::min(box.width(), box.height()) / 2 * 0.82;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // No ring at exactly 0 or 1, so both ends show the bare medal. The ring grows to 2.3 times the
    // medal's radius, beyond the box, and thins and fades as it goes.
    if (look.haloProgress > 0 && look.haloProgress < 1) {
        QColor ring = kMedalBody;
        ring.setAlphaF(float((1 - look.haloProgress) * 0.45 * look.opacity));
        painter.setPen(QPen(ring, 2.5 * (1 - look.haloProgress)));
        painter.setBrush(Qt::NoBrush);
        const double radius = (1 + 1.3 * look.haloProgress) * big;
        painter.drawEllipse(c, radius, radius);
    }
    const double r = big * look.scale;
    if (r <= 0) {
        painter.restore();
        return;
    }
    // An opaque medal needs no layer and is painted directly, which is the case for every frame
    // after the fade-in.
    if (look.opacity >= 1) {
        paintMedalBody(painter, c, r, look.scale);
        painter.restore();
        return;
    }
    // Faded as one picture: the layer over the square of side 2r round the centre, grown by r.
    const QRectF layer(c.x() - 2 * r, c.y() - 2 * r, 4 * r, 4 * r);
    // The layer is made in device pixels, so the medal stays sharp on scaled displays; the minimum
    // of one pixel keeps a tiny medal from asking for an empty image.
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage picture((layer.size() * dpr).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    {
        // This block ends the inner painter before the picture is drawn.
        QPainter inner(&picture);
        inner.setRenderHint(QPainter::Antialiasing);
        inner.translate(-layer.topLeft());
        paintMedalBody(inner, c, r, look.scale);
    }
    // Fading the finished picture keeps overlapping parts from showing through one another. The
    // opacity is multiplied into the painter's own, so the overlay's leaving fade still applies.
    painter.setOpacity(painter.opacity() * look.opacity);
    painter.drawImage(layer.topLeft(), picture);
    painter.restore();
}

// Needs m_shown to be set, which paintEvent() has checked.
void GoalCelebrationOverlay::paintFigures(QPainter &painter, const Layout &l, qreal opacity, qreal offset)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.save();
    // setOpacity() replaces the current value, so the overlay's own fade has to be multiplied in
    // again.
    painter.setOpacity(m_opacity * opacity);
    painter.translate(0, offset);
    // The tiles, centred in rows of one width.
    const int perRow = std::max(1, (l.card.width() + kTileGap) / (kTileWidth + kTileGap));
    const QStringList texts = tileTexts();
    const QFont caption = theme::TextStyle{12, 500}.font();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const int row = i / perRow;
        // The last row may be shorter and is centred by its own width: of 5 tiles at 4 a row, row
        // 1 has one, 96 wide.
        const int inRow = int(std::min<qsizetype>(perRow, m_tiles.size() - row * perRow));
        const int rowWidth = inRow * kTileWidth + (inRow - 1) * kTileGap;
        const int x = l.card.center().x() - rowWidth / 2 + (i % perRow) * (kTileWidth + kTileGap);
        const QRectF tile(x, l.tilesTop + row * (kTileHeight + kTileGap), kTileWidth, kTileHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.backgroundSunken);
        painter.drawRoundedRect(tile, 12, 12);
        // The number shrinks until it fits.
        QFont number = theme::TextStyle{24, 700}.font();
        // Measured on the text of this frame, so a number may get smaller as digits are added
        // during the count. It stops at 12 px even if the text is still wider than the 84 px
        // allowed.
        while (number.pixelSize() > 12 && QFontMetrics(number).horizontalAdvance(texts.value(i)) > tile.width() - 12)
            number.setPixelSize(number.pixelSize() - 1);
        painter.setFont(number);
        painter.setPen(colors.text);
        painter.drawText(QRectF(tile.left(), tile.top() + 8, tile.width(), 34), Qt::AlignCenter, texts.value(i));
        painter.setFont(caption);
        painter.setPen(colors.textMuted);
        painter.drawText(QRectF(tile.left() + 4, tile.top() + 42, tile.width() - 8, 20), Qt::AlignCenter,
                         QFontMetrics(caption).elidedText(m_tiles.at(i).caption, Qt::ElideRight, kTileWidth - 8));
    }
    const QFont dates = theme::TextStyle{13}.font();
    painter.setFont(dates);
    painter.setPen(colors.textMuted);
    painter.drawText(QRect(l.card.left(), l.datesTop, l.card.width(), 22), Qt::AlignCenter,
                     QStringLiteral("Set ") + dayText(m_shown->startDate) + QStringLiteral(" · Achieved ")
                         + dayText(m_shown->completedAt));
    if (m_shown->xpEarned || m_shown->leveledUp) {
        const QFont chipFont = theme::TextStyle{13, 600}.font();
        const QFont levelFont = theme::TextStyle{13, 700}.font();
        const QString xp = m_shown->xpEarned ? awardText(*m_shown) : QString();
        const QString level = m_shown->leveledUp ? QStringLiteral("Level up!") : QString();
        // A width of 0 also stands for "not shown" below. The extra 20 is 10 px of padding on each
        // side.
        const int chipWidth = xp.isEmpty() ? 0 : QFontMetrics(chipFont).horizontalAdvance(xp) + 20;
        const int levelWidth = level.isEmpty() ? 0 : QFontMetrics(levelFont).horizontalAdvance(level);
        // The gap counts only when both are shown: a chip of 90 and a label of 70 make 170,
        // centred as one group.
        const int total = chipWidth + levelWidth + (chipWidth && levelWidth ? 10 : 0);
        int x = l.card.center().x() - total / 2;
        if (chipWidth) {
            QColor tint = kGold;
            tint.setAlphaF(0.16f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            const QRectF chip(x, l.awardTop, chipWidth, 26);
            painter.drawRoundedRect(chip, 13, 13);
            painter.setFont(chipFont);
            painter.setPen(kGold);
            painter.drawText(chip, Qt::AlignCenter, xp);
            x += chipWidth + 10;
        }
        if (levelWidth) {
            painter.setFont(levelFont);
            painter.setPen(QColor(0xE2, 0x72, 0x5B));
            painter.drawText(QRect(x, l.awardTop, levelWidth + 2, 26), Qt::AlignLeft | Qt::AlignVCenter, level);
        }
    }
    // The button fades and slides in with the figures, while niceRect() gives its resting place
    // throughout.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGold);
    painter.drawRoundedRect(QRectF(l.nice), 22, 22);
    painter.setFont(theme::TextStyle{15, 600}.font());
    painter.setPen(Qt::white);
    painter.drawText(l.nice, Qt::AlignCenter, QStringLiteral("Nice."));
    painter.restore();
}

void GoalCelebrationOverlay::paintEvent(QPaintEvent *)
{
    if (!m_shown)
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    const double t = progress();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    // The backdrop is full at 0.18, or 270 ms. It also scales the confetti and the card, so the
    // three appear together.
    const qreal backdrop = m_still ? 1.0 : easeOut().valueForProgress(interval(t, 0, 0.18));
    QColor fill = colors.background;
    fill.setAlphaF(float(0.96 * backdrop));
    painter.fillRect(rect(), fill);
    paintConfetti(painter, backdrop);

    // The card lies over the confetti.
    const Layout l = layout();
    painter.save();
    painter.setOpacity(m_opacity * backdrop);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.surface);
    painter.drawRoundedRect(QRectF(cardRect()), 24, 24);
    painter.restore();
    paintBadge(painter, l.badgeCentre, kBadgeSide);

    // Runs from 675 to 1050 ms, rising 10 px into place as it fades in.
    const qreal heading = m_still ? 1.0 : easeOut().valueForProgress(interval(t, 0.45, 0.7));
    if (heading > 0) {
        painter.save();
        painter.setOpacity(m_opacity * heading);
        painter.translate(0, (1 - heading) * 10);
        const QFont label = theme::TextStyle{12, 700, 2.4}.font();
        painter.setFont(label);
        painter.setPen(kGold);
        painter.drawText(QRect(l.card.left(), l.headingTop, l.card.width(), 20), Qt::AlignCenter, QStringLiteral("GOAL ACHIEVED"));
        const QFont title = theme::TextStyle{26, 700}.font();
        painter.setFont(title);
        painter.setPen(colors.text);
        painter.drawText(QRect(l.card.left(), l.headingTop + 24, l.card.width(), 64),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_shown->goalTitle);
        painter.restore();
    }
    // Starts at 0.6, the share at which tick() reveals the numbers, so they begin to count as they
    // come into view.
    const qreal figures = m_still ? 1.0 : easeOut().valueForProgress(interval(t, 0.6, 0.92));
    if (figures > 0)
        paintFigures(painter, l, figures, (1 - figures) * 10);
}

void GoalCelebrationOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // "Nice." and the backdrop dismiss; the card itself does not.
    if (niceRect().contains(at) || !cardRect().contains(at))
        dismiss();
}

void GoalCelebrationOverlay::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        dismiss();
        return;
    default:
        // Other keys go to the base class, which leaves them unaccepted so that they pass on to
        // the parent.
        QWidget::keyPressEvent(event);
    }
}

bool GoalCelebrationOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // Only looks on: the event is not consumed, so the window still handles its own resize.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace goals
