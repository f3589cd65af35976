/*
 * Turns a goal's celebration record into what the overlay shows and reads out. celebrationTiles
 * picks the figures that make sense for the goal, and both celebrationTileText and
 * celebrationSummary write them through the same value formatter, so the picture and the
 * accessible text agree. Everything is computed from the arguments alone; the confetti too takes
 * its randomness from the caller.
 */
#include "app/features/goals/state/celebration_figures.h"

#include "app/features/goals/state/goal_values.h"

#include <cmath>
#include <numbers>

namespace goals {

using toolkit::time::LocalDate;

namespace {

// Converts to local time before dropping the time of day, so days change at the user's midnight:
// 23:50 and 00:10 the next day are one day apart, though only 20 minutes passed.
LocalDate localDay(const toolkit::time::Timestamp &at)
{
    return LocalDate::of(at.toLocal());
}

QString dayWord(qint64 days)
{
    return days == 1 ? QStringLiteral("day") : QStringLiteral("days");
}

} // namespace

qint64 celebrationDays(const models::GoalCelebration &c)
{
    // From the 1st to the 11th gives 10. Start and completion on the same day give 0, which
    // celebrationTiles raises to 1.
    return std::max<qint64>(0, localDay(c.startDate).daysUntil(localDay(c.completedAt)));
}

std::optional<qint64> celebrationDaysEarly(const models::GoalCelebration &c)
{
    if (!c.targetDate)
        return std::nullopt;
    // Signed, unlike celebrationDays: a target on the 20th gives 3 when completed on the 17th and
    // -2 when completed on the 22nd. Callers must expect zero and negative results.
    return localDay(c.completedAt).daysUntil(localDay(*c.targetDate));
}

double celebrationValue(const models::GoalCelebration &c)
{
    if (c.goalType == QLatin1String("percentage"))
        return std::clamp(c.currentValue.value_or(100.0), 0.0, 100.0);
    // A missing current value counts as 0 and so falls back to the target: with a target of 500, a
    // current value of 320 gives 320, while 0 or none gives 500.
    const double current = c.currentValue.value_or(0.0);
    return current > 0 ? current : c.targetValue.value_or(0.0);
}

// `value` is passed apart from the record so that a count-up frame is written exactly like the
// final figure. Only type and unit are read from `c`.
QString celebrationValueText(const models::GoalCelebration &c, double value)
{
    if (c.goalType == QLatin1String("currency")) {
        const QString unit = c.unit.value_or(QString());
        // No unit, "USD" and "$" all put a dollar sign in front; another unit, such as "EUR",
        // follows the number after a space.
        if (unit.isEmpty() || unit == QLatin1String("USD") || unit == QLatin1String("$"))
            return QLatin1Char('$') + formatRoundedGrouped(value);
        return formatRoundedGrouped(value) + QLatin1Char(' ') + unit;
    }
    if (c.goalType == QLatin1String("percentage"))
        return QString::number(qint64(std::llround(value))) + QLatin1Char('%');
    // A numeric goal's unit is left out here because celebrationValueCaption shows it as the
    // caption.
    return formatRoundedGrouped(value);
}

QString celebrationValueCaption(const models::GoalCelebration &c)
{
    if (c.goalType == QLatin1String("currency"))
        return QStringLiteral("Saved");
    if (c.goalType == QLatin1String("percentage"))
        return QStringLiteral("Complete");
    if (c.goalType == QLatin1String("numeric")) {
        const QString unit = c.unit.value_or(QString());
        return unit.isEmpty() ? QStringLiteral("Reached") : unit;
    }
    // Other types have no caption; celebrationTiles gives them no headline either.
    return {};
}

QList<CelebrationTile> celebrationTiles(const models::GoalCelebration &c,
                                        const std::optional<models::GoalTaskProgress> &tasks,
                                        std::pair<qsizetype, qsizetype> milestones)
{
    using Kind = CelebrationTile::Kind;
    QList<CelebrationTile> tiles;
    // Money and plain numbers need a target above 0 to earn a headline. A percentage has its own
    // scale and gets one regardless of the target; other types get none.
    const bool counted = c.goalType == QLatin1String("currency") || c.goalType == QLatin1String("numeric");
    if ((counted && c.targetValue.value_or(0.0) > 0) || c.goalType == QLatin1String("percentage"))
        tiles.append({Kind::headline, celebrationValue(c), celebrationValueCaption(c)});
    // A total of 0 is skipped here and for the milestones, so "0 of 0" does not appear.
    if (tasks && tasks->total > 0)
        tiles.append({Kind::tasks, double(tasks->completed),
                      QStringLiteral("of ") + QString::number(tasks->total) + QStringLiteral(" tasks")});
    if (milestones.second > 0)
        tiles.append({Kind::milestones, double(milestones.first),
                      QStringLiteral("of ") + QString::number(milestones.second) + QStringLiteral(" milestones")});
    // Finishing on the target day or later adds no tile, so lateness is not mentioned.
    const std::optional<qint64> early = celebrationDaysEarly(c);
    if (early && *early > 0)
        tiles.append({Kind::early, double(*early), *early == 1 ? QStringLiteral("day early") : QStringLiteral("days early")});
    // At least 1, so a goal started and finished on the same day reads "1 day". This tile has no
    // condition, which keeps the list from ever being empty.
    const qint64 days = std::max<qint64>(1, celebrationDays(c));
    tiles.append({Kind::duration, double(days), dayWord(days)});
    return tiles;
}

QString celebrationTileText(const models::GoalCelebration &c, const CelebrationTile &tile, double value)
{
    // The text follows `value`, the current frame, and not tile.value. Kinds other than the
    // headline are whole counts, so a frame at 3.6 shows "4".
    if (tile.kind == CelebrationTile::Kind::headline)
        return celebrationValueText(c, value);
    return QString::number(qint64(std::llround(value)));
}

QString celebrationSummary(const models::GoalCelebration &c, const QList<CelebrationTile> &tiles, bool revealed)
{
    const QString opening = QStringLiteral("Goal achieved. ") + c.goalTitle;
    if (!revealed)
        return opening + QLatin1Char('.');
    // For the title "Run" with 3 of 4 tasks and 10 days this gives "Goal achieved. Run. 3 of 4
    // tasks done. 10 days in the making."
    QStringList parts;
    for (const CelebrationTile &tile : tiles) {
        const qint64 whole = qint64(std::llround(tile.value));
        switch (tile.kind) {
        case CelebrationTile::Kind::headline:
            // Trimming removes the space left behind when the caption is empty.
            parts << (celebrationValueText(c, tile.value) + QLatin1Char(' ') + tile.caption).trimmed();
            break;
        case CelebrationTile::Kind::tasks:
            parts << QString::number(whole) + QLatin1Char(' ') + tile.caption + QStringLiteral(" done");
            break;
        case CelebrationTile::Kind::milestones:
            parts << QString::number(whole) + QLatin1Char(' ') + tile.caption;
            break;
        case CelebrationTile::Kind::early:
            // Built from dayWord because the tile's caption already ends in "early"; adding the
            // caption as well would say it twice.
            parts << QString::number(whole) + QLatin1Char(' ') + dayWord(whole) + QStringLiteral(" early");
            break;
        case CelebrationTile::Kind::duration:
            parts << QString::number(whole) + QLatin1Char(' ') + dayWord(whole) + QStringLiteral(" in the making");
            break;
        }
    }
    return opening + QStringLiteral(". ") + parts.join(QStringLiteral(". ")) + QLatin1Char('.');
}

// Each piece takes nine draws. With numbers in [0, 1) the width lies in 5 to 10, the height in 9
// to 16, the speed in 0.7 to 1.3, the drift in 8 to 30, and the spin in 1 to 3 either way.
QList<ConfettiPiece> makeConfetti(const std::function<double()> &random)
{
    static const std::array<QColor, 5> palette{QColor(0xE2, 0x72, 0x5B), QColor(0xB5, 0x8A, 0x4C), QColor(0x7A, 0x85, 0x60),
                                               QColor(0xC7, 0x94, 0x72), QColor(0xEF, 0x9A, 0x8A)};
    QList<ConfettiPiece> pieces;
    pieces.reserve(kConfettiCount);
    for (int i = 0; i < kConfettiCount; ++i) {
        // The draws in this order, so one seed gives one shower.
        ConfettiPiece piece;
        piece.x = random();
        // Colours go round by index and use no draw. Over 44 pieces the first four appear nine
        // times and the last eight times.
        piece.color = palette[std::size_t(i % 5)];
        piece.width = 5 + 5 * random();
        piece.height = 9 + 7 * random();
        piece.delay = random();
        piece.speed = 0.7 + 0.6 * random();
        piece.drift = 8 + 22 * random();
        piece.phase = random() * 2 * std::numbers::pi;
        // The sign is drawn in its own statement: inside the product below, C++ would not fix
        // which of the two draws comes first.
        const bool positive = int(random() * 2) == 0;
        piece.spin = (positive ? 1 : -1) * (1 + 2 * random());
        pieces.append(piece);
    }
    return pieces;
}

} // namespace goals
