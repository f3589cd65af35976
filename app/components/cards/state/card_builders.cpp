/*
 * Builds EntityCard values from task and note records, JSON items and entity references, and
 * formats the small texts they show. The readers in the unnamed namespace return none for a
 * missing member, a wrong type or a blank text, so each builder picks its fallback where the value
 * is used. Items of other kinds take two steps: chatEntityRefOf reduces the JSON to a
 * ChatEntityRef with strict text reading, and genericEntityCard turns that into a card. Nothing is
 * kept between calls, so the functions can be called in any order. The order in which a builder
 * appends chips and details is their order in the card.
 */
#include "app/components/cards/state/card_builders.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/entities/state/entity_route.h"
#include "app/components/overlay/state/count_phrase.h"
#include "app/components/theme/state/color_hex.h"
#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace cards {

using entities::CardTarget;

namespace {

// QColor::fromRgb drops the alpha byte, so these give opaque colours. Some serve two purposes:
// kOlive also marks an accepted guest and a completed goal, kAreaColor a tentative guest and
// kGoalColor a declined one, so changing a value changes both.
constexpr QRgb kSlate = 0xFF3E5766;
constexpr QRgb kOlive = 0xFF7A8560;
constexpr QRgb kAreaColor = 0xFFD99C3B;
constexpr QRgb kProjectColor = 0xFFC79472;
constexpr QRgb kGoalColor = 0xFFB0432A;
// Caps the guest rows in an event's details; the guest chip still counts them all.
constexpr int kShownGuests = 6;

// An item that is not an object reads as one without members, so the readers built on this need no
// check of their own.
const Json *memberOf(const Json &item, const char *key)
{
    return item.is_object() ? toolkit::json::member(item, key) : nullptr;
}

// A text field: trimmed, and an empty text counts as absent; a whole number reads as its digits.
std::optional<QString> textOf(const Json &item, const char *key)
{
    const Json *value = memberOf(item, key);
    if (!value)
        return std::nullopt;
    // Stays empty for a type that is neither string nor integer, so the one check at the end
    // covers those as well as blank strings: " Ann " gives "Ann", 42 gives "42", while 1.5, true
    // and "  " give none.
    QString text;
    if (value->is_string())
        text = QString::fromStdString(value->get<std::string>()).trimmed();
    else if (value->is_number_integer())
        text = QString::number(value->get<qint64>());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Takes integers and fractions, but not digits inside a string: "12" gives none.
std::optional<double> numberOf(const Json &item, const char *key)
{
    const Json *value = memberOf(item, key);
    if (!value || !value->is_number())
        return std::nullopt;
    const double number = value->get<double>();
    // Keeps infinities and NaN out of the division and the clamping that goalEntityCard does with
    // the result.
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// Only a JSON boolean counts: 1 and the string "true" both read as false.
bool isTrue(const Json &item, const char *key)
{
    const Json *value = memberOf(item, key);
    return value && value->is_boolean() && value->get<bool>();
}

// A date-time text converted to local time; none when absent or unreadable.
std::optional<Timestamp> localTimeOf(const Json &item, const char *key)
{
    const std::optional<QString> text = textOf(item, key);
    if (!text)
        return std::nullopt;
    const std::optional<Timestamp> parsed = Timestamp::parse(*text);
    if (!parsed)
        return std::nullopt;
    // Builders take the calendar day from this result, so the conversion has to come first: a late
    // evening in UTC may already be the next day locally.
    return services::toLocalTime(*parsed);
}

// An id that may go into a route: the open action is left out for any other, so no card shows
// an arrow that opens nothing.
std::optional<QString> routableId(const std::optional<QString> &id)
{
    // None passes straight through, so callers can hand over the result of textOf unchecked.
    if (id && entities::isEntityId(*id))
        return id;
    return std::nullopt;
}

// Derives the kind text from the target so that the two agree. The id goes in as given, which is
// why the builders that read JSON filter it through routableId first.
CardOpen openTarget(CardTarget target, const QString &id)
{
    return CardOpen{target, entities::cardTargetKind(target), id};
}

QString numberText(double value)
{
    // Whole values lose their decimals (12.0 reads "12"), others keep one (12.34 reads "12.3").
    // The bound keeps the cast within the range of qint64; a whole value of 1e15 or more takes the
    // one-decimal form instead.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'f', 1);
}

// Works on its own copy and changes the first character only, so "on hold" becomes "On hold".
QString capitalized(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// Takes the fields as they stand, so the time must already be local. The year is not shown.
QString dayText(const Timestamp &local)
{
    const Timestamp::Fields f = local.fields();
    return dates::weekdayShortName(f.weekday) + QStringLiteral(", ") + dates::monthLabel(f.month)
        + QLatin1Char(' ') + QString::number(f.day);
}

// The status must match exactly, case included: "Accepted", an unknown word and an absent status
// all end in the neutral last row.
GuestRow guestRow(const QString &name, const std::optional<QString> &status,
                  const theme::AppColors &colors)
{
    const QString s = status.value_or(QString());
    if (s == QLatin1String("accepted"))
        return {name, 0xF635, QColor::fromRgb(kOlive)};
    if (s == QLatin1String("declined"))
        return {name, 0xF616, QColor::fromRgb(kGoalColor)};
    if (s == QLatin1String("tentative"))
        return {name, 0xF7E5, QColor::fromRgb(kAreaColor)};
    return {name, 0xEF53, colors.textSubtle};
}

// A text in the strict sense of the result readers: a string whose trimmed form is not empty.
std::optional<QString> stringOf(const Json &item, const char *key)
{
    // Unlike textOf, this does not turn a number into its digits: 42 gives none.
    return textValueOf(memberOf(item, key));
}

// The order of the keys is their precedence, and an unusable value does not end the search: a
// "title" of spaces with a "name" of "Ann" gives "Ann".
std::optional<QString> firstStringOf(const Json &item, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (std::optional<QString> text = stringOf(item, key))
            return text;
    return std::nullopt;
}

// A count: an integer, or a number without a fraction.
std::optional<qint64> wholeNumberOf(const Json &item, const char *key)
{
    const Json *value = memberOf(item, key);
    if (!value || !value->is_number())
        return std::nullopt;
    // Integers return before the detour through double, which cannot hold every integer above 2^53
    // exactly.
    if (value->is_number_integer())
        return value->get<qint64>();
    const double number = value->get<double>();
    // The bound lies just under 2^53, so a number that passes is exact and fits a qint64: 3.0
    // gives 3, while 3.5 gives none.
    if (!std::isfinite(number) || number != std::floor(number) || std::abs(number) > 9e15)
        return std::nullopt;
    return qint64(number);
}

} // namespace

std::optional<QString> textValueOf(const Json *value)
{
    // Accepting null lets callers pass the result of a member lookup directly. The type check has
    // to precede get_ref, which needs the value to hold a string.
    if (!value || !value->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(value->get_ref<const std::string &>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString cardInitials(const QString &name)
{
    // Only the space character separates parts, and repeated spaces add none: "anna-lena  berg"
    // gives "AB".
    const QStringList parts = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("?");
    // A letter with its combining accents is one character as a reader sees it.
    const auto first = [](const QString &part) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, part);
        const qsizetype end = graphemes.toNextBoundary();
        // Falls back to one code unit when no boundary is found; the part itself is never empty,
        // because empty ones were skipped in the split.
        return part.left(end > 0 ? end : 1);
    };
    QString initials = first(parts.first());
    if (parts.size() > 1)
        initials += first(parts.at(1));
    // Upper-casing comes last and can lengthen the text, as "ß" becomes "SS", so the result may
    // exceed two characters.
    return initials.toUpper();
}

QString humanizeKey(const QString &key)
{
    QStringList parts = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString &part : parts) {
        // Whole parts are compared, case included, so "avg_tasks" reads "Average tasks" while
        // "avgs" is left as it is.
        if (part == QLatin1String("avg"))
            part = QStringLiteral("average");
        else if (part == QLatin1String("pct"))
            part = QStringLiteral("percent");
        else if (part == QLatin1String("num"))
            part = QStringLiteral("number");
    }
    if (parts.isEmpty())
        return key;
    // The size test keeps a key that is just "is" from ending up empty; it reads "Is".
    if (parts.size() > 1 && parts.first() == QLatin1String("is"))
        parts.removeFirst();
    return capitalized(parts.join(QLatin1Char(' ')));
}

QString progressPercentText(double fraction)
{
    // A fraction that is NaN or infinite shows as "0%", since converting such a value to an
    // integer is undefined. The range is not limited: 1.5 reads "150%".
    const double percent = std::isfinite(fraction) ? fraction * 100 : 0;
    return QString::number(qint64(std::round(percent))) + QLatin1Char('%');
}

PriorityBadge priorityBadgeOf(models::TaskPriority priority, const theme::AppColors &colors)
{
    QString label;
    switch (priority) {
    case models::TaskPriority::high: label = QStringLiteral("HIGH"); break;
    case models::TaskPriority::medium: label = QStringLiteral("MED"); break;
    case models::TaskPriority::low: label = QStringLiteral("LOW"); break;
    case models::TaskPriority::none: break;
    }
    // The palette may have no colour for a priority, hence the fallback. taskEntityCard makes the
    // same palette lookup first and adds a badge only when it finds a colour.
    return {label, colors.priorityColor(priority).value_or(colors.textSubtle)};
}

std::optional<ChatEntityRef> chatEntityRefOf(const Json &item, const QString &registryKind)
{
    const std::optional<QString> title = firstStringOf(item, {"title", "name"});
    if (!title)
        return std::nullopt;
    ChatEntityRef ref;
    ref.title = *title;
    // The registry's kind wins over the item's own. With neither usable the kind stays empty, and
    // the item is still returned.
    if (!registryKind.isEmpty()) {
        ref.kind = registryKind;
    } else if (const Json *type = memberOf(item, "entity_type"); type && type->is_string()) {
        ref.kind = QString::fromStdString(type->get_ref<const std::string &>()).trimmed();
    }
    // Kept without checking its form; genericEntityCard decides whether it can be opened.
    ref.id = firstStringOf(item, {"entity_id", "id"});
    ref.subtitle = firstStringOf(item, {"subtitle", "explanation"});
    ref.colorText = stringOf(item, "color");
    // The facts are appended in a fixed order, which genericEntityCard keeps for its chips.
    if (const std::optional<QString> linkType = stringOf(item, "link_type"))
        ref.facts.append({models::ChatResultCard::relation, humanizeKey(*linkType)});
    // An absent or fractional count adds no fact, while 0 does and reads "0 links".
    if (const std::optional<qint64> n = wholeNumberOf(item, "connection_count"))
        ref.facts.append({models::ChatResultCard::links,
                          overlay::formatThousands(*n) + (*n == 1 ? QStringLiteral(" link") : QStringLiteral(" links"))});
    // Zero and negative counts share one wording, so no negative number is shown; an absent count
    // adds nothing.
    if (const std::optional<qint64> n = wholeNumberOf(item, "usage_count"))
        ref.facts.append({models::ChatResultCard::usage,
                          *n <= 0   ? QStringLiteral("Not used yet")
                          : *n == 1 ? QStringLiteral("Used once")
                                    : QStringLiteral("Used ") + overlay::formatThousands(*n) + QStringLiteral(" times")});
    if (isTrue(item, "archived"))
        ref.facts.append({models::ChatResultCard::archived, QStringLiteral("Archived")});
    return ref;
}

EntityCard taskEntityCard(const models::Task &task, const CardContext &context)
{
    const theme::AppColors &colors = context.colors;
    // Kept optional because a missing colour has three effects: the accent turns to the border
    // colour, the completion mark to the subtle text colour, and the badge is left out.
    const std::optional<QColor> priority = colors.priorityColor(task.priority);
    const QColor priorityColor = priority.value_or(colors.textSubtle);
    const bool done = task.completedAt.has_value();

    EntityCard card;
    card.accentColor = priority ? *priority : colors.borderStrong;
    card.leading = CompletionMark{done, priorityColor};
    card.title = {services::mentionPlainText(task.title), 2, done,
                  done ? std::optional<QColor>(colors.textMuted) : std::nullopt};
    // Trimmed before the test, so a description of spaces adds no blank subtitle line.
    const QString description = task.description.value_or(QString()).trimmed();
    if (!description.isEmpty())
        card.subtitle = CardText{description, 1};
    if (task.dueDate) {
        // The day comes from the context's moment, not from the clock, so the label and the
        // overdue colour below agree on what today is.
        const LocalDate today = LocalDate::of(services::toLocalTime(context.now));
        const bool overdue = dates::isOverdue(task.dueDate, task.hasDueTime, today);
        card.chips.append(DueChip{dates::dueDateLabel(task.dueDate, task.hasDueTime, today),
                                  overdue ? colors.accent : colors.textMuted, task.isRecurring});
    }
    if (!task.reminderOffsets.isEmpty())
        card.chips.append(IconMark{0xF237, 14, colors.textSubtle});
    if (priority)
        card.trailing = priorityBadgeOf(task.priority, colors);
    card.onOpen = openTarget(CardTarget::task, task.id);
    card.openLabel = QStringLiteral("Open task");
    return card;
}

EntityCard noteEntityCard(const models::Note &note, const CardContext &context)
{
    const theme::AppColors &colors = context.colors;
    EntityCard card;
    card.accentColor = QColor::fromRgb(kSlate);
    card.leading = NoteTile{note.isPinned};
    card.title = {services::mentionPlainText(models::noteDisplayTitle(note)), 1};
    const QString preview = models::notePreviewLine(note);
    if (!preview.isEmpty())
        card.subtitle = CardText{preview, 2};
    // The label is fixed text measured from the context's moment, so it ages until the card is
    // built again.
    card.chips.append(MetaChip{0xF012B, dates::relativeTimeLabel(note.updatedAt, context.now),
                               colors.textSubtle});
    if (note.isPinned)
        card.chips.append(MetaChip{0xF00C9, QStringLiteral("Pinned"), colors.slate});
    card.onOpen = openTarget(CardTarget::note, note.id);
    card.openLabel = QStringLiteral("Open note");
    return card;
}

EntityCard personEntityCard(const Json &item, const CardContext &)
{
    const QString name = textOf(item, "name").value_or(QStringLiteral("Unknown"));
    const std::optional<QString> role = textOf(item, "role");
    const std::optional<QString> organization = textOf(item, "organization_name");
    const std::optional<QString> email = textOf(item, "email");
    const std::optional<QString> phone = textOf(item, "phone");
    const std::optional<QString> notes = textOf(item, "notes");

    EntityCard card;
    card.accentColor = QColor::fromRgb(kOlive);
    card.leading = AvatarTile{cardInitials(name)};
    card.title = {name, 1};
    std::optional<QString> subtitle;
    // Role and organization join as "Editor at City Library"; an organization alone stands by
    // itself. Without one, the first of role, email and phone is used. Notes appear only in the
    // details.
    if (organization)
        subtitle = role ? *role + QStringLiteral(" at ") + *organization : *organization;
    else
        subtitle = role ? role : email ? email : phone;
    if (subtitle)
        card.subtitle = CardText{*subtitle, 1};
    // The details stay unset when there is nothing to list, because even an empty list makes a
    // card expandable.
    if (email || phone || notes) {
        QList<CardDetail> details;
        if (email)
            details.append(ContactLine{0xF89B, *email});
        if (phone)
            details.append(ContactLine{0xF290, *phone});
        if (notes)
            details.append(DetailText{*notes});
        card.details = details;
    }
    if (const std::optional<QString> id = routableId(textOf(item, "id")))
        card.onOpen = openTarget(CardTarget::person, *id);
    card.openLabel = QStringLiteral("Open contact");
    return card;
}

EntityCard projectEntityCard(const Json &item, const CardContext &context)
{
    const theme::AppColors &colors = context.colors;
    const QColor color =
        theme::parseHexColorOrNone(textOf(item, "color")).value_or(QColor::fromRgb(kProjectColor));
    // Only the member's presence counts here; its value is not read.
    const bool subProject = memberOf(item, "parent_project_id") != nullptr;

    EntityCard card;
    card.accentColor = color;
    // The casts are needed: without them the choice would be an int known only at run time, and
    // brace initialization rejects narrowing that to char32_t.
    card.leading = IconTile{color, subProject ? char32_t(0xF77D) : char32_t(0xF77E)};
    card.title = {textOf(item, "name").value_or(QStringLiteral("Untitled project")), 1};
    if (subProject)
        card.chips.append(MetaChip{0xF01EA, QStringLiteral("Sub-project"), colors.textSubtle});
    if (isTrue(item, "archived"))
        card.chips.append(MetaChip{0xEE82, QStringLiteral("Archived"), colors.textSubtle});
    if (const std::optional<QString> id = routableId(textOf(item, "id")))
        card.onOpen = openTarget(CardTarget::project, *id);
    card.openLabel = QStringLiteral("Open project");
    return card;
}

EntityCard areaEntityCard(const Json &item, const CardContext &)
{
    const QColor color =
        theme::parseHexColorOrNone(textOf(item, "color")).value_or(QColor::fromRgb(kAreaColor));
    EntityCard card;
    card.accentColor = color;
    card.leading = IconTile{color, 0xF847};
    card.title = {textOf(item, "name").value_or(QStringLiteral("Untitled area")), 1};
    // An area card has no details, so without a usable id it does not react to a tap.
    if (const std::optional<QString> id = routableId(textOf(item, "id")))
        card.onOpen = openTarget(CardTarget::area, *id);
    card.openLabel = QStringLiteral("Open area");
    return card;
}

EntityCard eventEntityCard(const Json &item, const CardContext &context)
{
    const theme::AppColors &colors = context.colors;
    const bool allDay = isTrue(item, "all_day");
    const std::optional<Timestamp> start = localTimeOf(item, "start");
    const std::optional<Timestamp> end = localTimeOf(item, "end");
    const std::optional<QString> location = textOf(item, "location");
    const std::optional<QString> description = textOf(item, "description");
    QList<GuestRow> guests;
    // Anything but an array counts as no guests.
    if (const Json *attendees = memberOf(item, "attendees"); attendees && attendees->is_array()) {
        for (const Json &attendee : *attendees) {
            // Skipped entries are also missing from the guest count.
            if (!attendee.is_object())
                continue;
            const QString name = textOf(attendee, "name")
                                     .value_or(textOf(attendee, "email").value_or(QStringLiteral("Guest")));
            guests.append(guestRow(name, textOf(attendee, "status"), colors));
        }
    }

    EntityCard card;
    card.accentColor = QColor::fromRgb(kSlate);
    card.leading = DateTile{start ? std::optional<LocalDate>(LocalDate::of(*start)) : std::nullopt};
    card.title = {textOf(item, "title").value_or(QStringLiteral("Untitled event")), 2};
    // The cases run from least to most known. A time range is shown only when both ends fall on
    // the same local day; an event from 23:00 to 01:00 shows its start alone, as does one without
    // an end.
    QString when;
    if (!start)
        when = allDay ? QStringLiteral("All day") : QStringLiteral("Time TBD");
    else if (allDay)
        when = QStringLiteral("All day · ") + dayText(*start);
    else if (end && LocalDate::of(*end) == LocalDate::of(*start))
        when = dayText(*start) + QStringLiteral(" · ") + dates::formatTimeRange(*start, end);
    else
        when = dayText(*start) + QStringLiteral(" · ") + services::formatClockTime(*start);
    card.subtitle = CardText{when, 1};
    if (location)
        card.chips.append(MetaChip{0xF2AC, *location, colors.textSubtle});
    // Counted before the cap on rows: nine guests read "9 guests" above six rows.
    if (!guests.isEmpty())
        card.chips.append(MetaChip{0xF005D,
                                   QString::number(guests.size())
                                       + (guests.size() == 1 ? QStringLiteral(" guest")
                                                             : QStringLiteral(" guests")),
                                   colors.textSubtle});
    // A location adds no detail of its own, so an event with only a location gets an empty list
    // and expands to just the open button.
    if (description || !guests.isEmpty() || location) {
        QList<CardDetail> details;
        if (description)
            details.append(DetailText{*description});
        // The type is spelled out because std::min needs both arguments alike, and the cap is an
        // int.
        for (qsizetype i = 0; i < std::min<qsizetype>(guests.size(), kShownGuests); ++i)
            details.append(guests.at(i));
        card.details = details;
    }
    // The calendar opens without an id, so an event card has an open action even when its item
    // carries none.
    card.onOpen = CardOpen{CardTarget::calendar, entities::cardTargetKind(CardTarget::calendar), {}};
    card.openLabel = QStringLiteral("Open calendar");
    return card;
}

EntityCard goalEntityCard(const Json &item, const CardContext &context)
{
    const theme::AppColors &colors = context.colors;
    // A goal without a type counts as "binary" and so shows no progress.
    const QString goalType = textOf(item, "goal_type").value_or(QStringLiteral("binary"));
    const QString status = textOf(item, "status").value_or(QStringLiteral("active"));
    const std::optional<QString> unit = textOf(item, "unit");
    const std::optional<QString> description = textOf(item, "description");
    const std::optional<double> current = numberOf(item, "current_value");
    const std::optional<double> targetValue = numberOf(item, "target_value");
    const std::optional<Timestamp> targetDate = localTimeOf(item, "target_date");
    // Either sign is enough: the completion time or the status.
    const bool completed = memberOf(item, "completed_at") != nullptr
                        || status == QLatin1String("completed");
    const bool percentage = goalType == QLatin1String("percentage");

    // Completion overrides the goal's own colour, for the accent, the icon and the progress bar
    // alike.
    const QColor color = completed ? QColor::fromRgb(kOlive)
                                   : theme::parseHexColorOrNone(textOf(item, "color"))
                                         .value_or(QColor::fromRgb(kGoalColor));
    // The bar of a percentage goal is measured against 100, that of the other kinds against their
    // target value.
    const std::optional<double> progressTarget = percentage ? std::optional<double>(100) : targetValue;
    // The test for a target above zero also protects the division below.
    const bool showsProgress =
        (goalType == QLatin1String("numeric") || goalType == QLatin1String("currency") || percentage)
        && progressTarget && *progressTarget > 0;
    // A missing current value counts as 0, and the clamp keeps the bar within its range: 30 of 120
    // gives 0.25, 150 of 120 gives 1.
    const double progress =
        showsProgress ? std::clamp(current.value_or(0) / *progressTarget, 0.0, 1.0) : 0.0;

    EntityCard card;
    card.accentColor = color;
    card.leading = IconTile{color, completed ? char32_t(0xF707) : char32_t(0xF768)};
    card.title = {textOf(item, "title").value_or(QStringLiteral("Untitled goal")), 2};
    QString subtitle;
    if (completed) {
        subtitle = QStringLiteral("Completed");
    } else if (showsProgress) {
        // The fallback is reached only by percentage goals, since the other kinds show no progress
        // without a target.
        const double shownTarget = targetValue.value_or(100);
        // The text is not clamped as the bar is: 150 of 120 with the unit "km" reads "150 / 120
        // km" beside a full bar.
        subtitle = numberText(current.value_or(0)) + QStringLiteral(" / ") + numberText(shownTarget);
        if (unit)
            subtitle += QLatin1Char(' ') + *unit;
    } else {
        subtitle = status.isEmpty() ? QStringLiteral("Active") : capitalized(status);
    }
    card.subtitle = CardText{subtitle, 1};
    if (targetDate) {
        const Timestamp::Fields f = targetDate->fields();
        card.chips.append(MetaChip{0xF07B,
                                   QStringLiteral("By ") + dates::monthLabel(f.month)
                                       + QLatin1Char(' ') + QString::number(f.day),
                                   colors.textSubtle});
    }
    // Completion does not hide the bar: the subtitle then reads "Completed" and the bar remains in
    // the details.
    if (showsProgress || description) {
        QList<CardDetail> details;
        if (showsProgress)
            details.append(ProgressBar{progress, color});
        if (description)
            details.append(DetailText{*description});
        card.details = details;
    }
    if (const std::optional<QString> id = routableId(textOf(item, "id")))
        card.onOpen = openTarget(CardTarget::goal, *id);
    card.openLabel = QStringLiteral("Open goal");
    return card;
}

EntityCard genericEntityCard(const ChatEntityRef &ref, const CardContext &context)
{
    const theme::AppColors &colors = context.colors;
    // The item's own colour comes first, then the colour of its kind.
    const QColor color = theme::parseHexColorOrNone(ref.colorText)
                             .value_or(entities::entityKindColor(ref.kind));
    const std::optional<QString> label = entities::entityKindSingularLabel(ref.kind);
    const char32_t kindIcon = entities::entityKindIcon(ref.kind);

    EntityCard card;
    card.accentColor = color;
    card.leading = IconTile{color, kindIcon};
    card.title = {ref.title, 2};
    // chatEntityRefOf never yields an empty subtitle, but a reference can be filled in by other
    // means, so the check stays.
    if (ref.subtitle && !ref.subtitle->isEmpty())
        card.subtitle = CardText{*ref.subtitle, 2};
    if (label)
        card.chips.append(MetaChip{kindIcon, *label, colors.textSubtle});
    for (const EntityFact &fact : ref.facts) {
        // The starting value also serves a fact kind the switch does not name, which then shares
        // the icon of a relation.
        char32_t icon = 0xF85A;
        switch (fact.kind) {
        case models::ChatResultCard::relation: icon = 0xF85A; break;
        case models::ChatResultCard::links: icon = 0xF0616; break;
        case models::ChatResultCard::usage: icon = 0xF353; break;
        case models::ChatResultCard::archived: icon = 0xEE82; break;
        }
        card.chips.append(MetaChip{icon, fact.text, colors.textSubtle});
    }
    card.openLabel = label ? QStringLiteral("Open ") + label->toLower() : QStringLiteral("Open item");
    // Both tests must pass. Generic cards have no details, so failing either one leaves the card
    // inert, though its label is still set.
    if (entities::hasEntityRoute(ref.kind))
        if (const std::optional<QString> id = routableId(ref.id))
            card.onOpen = CardOpen{std::nullopt, ref.kind, *id};
    return card;
}

} // namespace cards
