/*
 * Merges what the title parser read into the composer's chips, with values chosen by hand taking
 * precedence over most of what the title says. Each chip remembers whether the title filled it,
 * and the date slot also keeps its earlier content in beforeNlp, so a later parse can take its own
 * work back. With dismissals, the newly dismissed kinds are reverted first and the parse is
 * applied after that. The remaining functions build the title, the dates and the button label that
 * go with the chips.
 */
#include "app/features/quick_add/core/capture_rules.h"

#include "app/features/quick_add/core/recurrence_pass.h"
#include "app/features/quick_add/core/title_parsing.h"

#include <memory>

namespace quick_add {

using models::NaturalLanguageTokenType;

QuickAddDateSlot initialDateSlot(const std::optional<LocalDateTime> &date)
{
    QuickAddDateSlot slot;
    if (date) {
        slot.dateTime = date;
        // 00:30 counts as a time, while 00:00 reads as a day without one.
        slot.hasTime = date->hour != 0 || date->minute != 0;
        // Marks the day as replaceable: mergeParsedDate lets a day named in the title override a
        // default but not a day picked by hand.
        slot.isDefault = true;
    }
    return slot;
}

QuickAddDateSlot mergeParsedDate(const QuickAddDateSlot &slot, const ParsedTitle &parse,
                                 const LocalDateTime &now)
{
    // Every merge starts from the slot as it was before the title touched it, so results don't
    // pile up while the user types. Returning base is therefore also how an earlier parse is
    // undone.
    const QuickAddDateSlot base = slot.beforeNlp ? *slot.beforeNlp : slot;
    const auto on = [&](std::optional<LocalDateTime> date, bool hasTime, bool isDefault) {
        QuickAddDateSlot merged;
        merged.dateTime = date;
        merged.hasTime = hasTime;
        merged.isDefault = isDefault;
        merged.beforeNlp = std::make_shared<const QuickAddDateSlot>(base);
        return merged;
    };
    if (!parse.date) {
        if (!parse.recurrence || base.dateTime)
            return base;
        // A repeat rule needs a day to start from, so without one the slot takes today, with no
        // time.
        return on(LocalDateTime(now.date), false, false);
    }
    const LocalDateTime &parsed = *parse.date;
    if (parse.dateNamed) {
        if (base.dateTime && !base.isDefault)
            return base;
        // A day named without a time keeps the time the slot had: a default of 14:00 and the word
        // "friday" give Friday 14:00.
        const LocalDateTime date =
            (!parse.timeNamed && base.hasTime && base.dateTime) ? combineDateAndTime(parsed, *base.dateTime)
                                                                 : parsed;
        return on(date, parse.timeNamed || base.hasTime, false);
    }
    if (parse.timeNamed) {
        // A bare time that has passed means tomorrow. At 15:00, "9am" gives tomorrow 09:00, while
        // exactly 15:00 stays today.
        if (!base.dateTime)
            return on(parsed < now ? parsed.addDays(1) : parsed, true, false);
        // The time from the title replaces the slot's time even when the day was picked by hand;
        // the day itself stays.
        return on(combineDateAndTime(*base.dateTime, parsed), true, base.isDefault);
    }
    if (base.dateTime)
        return base;
    return on(parsed, false, false);
}

ComposerChips applyParsedTitle(const ParsedTitle &parse, const ComposerChips &current,
                               TokenTypeSet dismissed, const LocalDateTime &now)
{
    using T = NaturalLanguageTokenType;
    ComposerChips next = current;
    if (!dismissed.contains(T::date))
        next.dateSlot = mergeParsedDate(current.dateSlot, parse, now);

    std::optional<SetRecurrenceRequest> parsedRule;
    if (parse.recurrence)
        parsedRule = toRequest(*parse.recurrence);
    const MergedValue<SetRecurrenceRequest> rule = mergeParsedValue(
        current.recurrence, dismissed.contains(T::recurrence), current.recurrenceFromParse, parsedRule);
    next.recurrence = rule.value;
    next.recurrenceFromParse = rule.fromParse;

    // Priority has no empty optional: TaskPriority::none plays that part, so the rules of
    // mergeParsedValue are written out here.
    if (!dismissed.contains(T::priority)) {
        if (!parse.priority) {
            if (current.priorityFromParse) {
                next.priority = TaskPriority::none;
                next.priorityFromParse = false;
            }
        } else if (current.priority == TaskPriority::none || current.priorityFromParse) {
            next.priority = models::taskPriorityOf(*parse.priority);
            next.priorityFromParse = true;
        }
    }

    const MergedValue<LocalDate> deadline = mergeParsedValue(
        current.deadline, dismissed.contains(T::deadline), current.deadlineFromParse, parse.deadline);
    next.deadline = deadline.value;
    next.deadlineFromParse = deadline.fromParse;

    next.extraDates.clear();
    // The slot's day counts as the title's only when a merge made it (beforeNlp is set) and it
    // equals the parsed day. A hand-picked day that won the merge fails this, and then no extra
    // days are added.
    const bool slotFromTitle = parse.date && next.dateSlot.beforeNlp && next.dateSlot.dateTime
                               && next.dateSlot.dateTime->date == parse.date->date;
    if (!dismissed.contains(T::date) && slotFromTitle && !next.recurrence)
        next.extraDates = parse.dates;
    return next;
}

ComposerChips revertDismissedType(NaturalLanguageTokenType type, const ComposerChips &chips)
{
    using T = NaturalLanguageTokenType;
    ComposerChips next = chips;
    switch (type) {
    case T::date:
    // A start phrase has no chip of its own; dismissing it gives back the date slot, as for a
    // date.
    case T::start:
        if (chips.dateSlot.beforeNlp)
            next.dateSlot = *chips.dateSlot.beforeNlp;
        next.extraDates.clear();
        break;
    case T::deadline:
        if (chips.deadlineFromParse) {
            next.deadline.reset();
            next.deadlineFromParse = false;
        }
        break;
    // Dismissing the bound removes just the end date; the repeat rule stays.
    case T::recurrenceBound:
        if (chips.recurrenceFromParse && next.recurrence)
            next.recurrence->endDate.reset();
        break;
    case T::recurrence:
        if (chips.recurrenceFromParse) {
            next.recurrence.reset();
            next.recurrenceFromParse = false;
        }
        break;
    case T::priority:
        if (chips.priorityFromParse) {
            next.priority = TaskPriority::none;
            next.priorityFromParse = false;
        }
        break;
    }
    return next;
}

namespace {

using T = NaturalLanguageTokenType;
// In the order Escape dismisses them.
constexpr T kDismissableTypes[] = {T::date, T::deadline, T::start, T::recurrenceBound, T::recurrence, T::priority};

QString wordsOf(const ParsedTitle &parse, const NaturalLanguageToken &token)
{
    return parse.rawTitle.mid(token.start, token.end - token.start);
}

} // namespace

QList<DismissedPhrase> phrasesOfTypes(const ParsedTitle &parse, TokenTypeSet types)
{
    QList<DismissedPhrase> phrases;
    for (const NaturalLanguageToken &token : parse.tokens)
        if (types.contains(token.type) && token.end > token.start)
            phrases.append({token.type, wordsOf(parse, token)});
    return phrases;
}

DismissedParse applyParsedTitleWithDismissals(const ParsedTitle &parse, const ComposerChips &current,
                                              TokenTypeSet dismissedBefore,
                                              const QList<DismissedPhrase> &phrases,
                                              const LocalDateTime &now)
{
    DismissedParse out;
    // A phrase is remembered while its words are anywhere in the title, but it dismisses its kind
    // only when a token of that kind has exactly these words. After "friday" was dismissed,
    // changing it to "monday" drops the phrase and the new day is read again.
    for (const DismissedPhrase &phrase : phrases)
        if (parse.rawTitle.contains(phrase.text))
            out.phrases.append(phrase);
    for (const NaturalLanguageToken &token : parse.tokens) {
        const QString words = wordsOf(parse, token);
        for (const DismissedPhrase &phrase : out.phrases)
            if (phrase.type == token.type && phrase.text == words)
                out.dismissed.insert(token.type);
    }
    ComposerChips chips = current;
    // Only kinds that were not dismissed before are reverted. This runs ahead of applyParsedTitle,
    // which leaves the chips of dismissed kinds as it finds them.
    for (const NaturalLanguageTokenType type : kDismissableTypes)
        if (out.dismissed.contains(type) && !dismissedBefore.contains(type))
            chips = revertDismissedType(type, chips);
    out.chips = applyParsedTitle(parse, chips, out.dismissed, now);
    return out;
}

std::optional<NaturalLanguageTokenType> nextDismissableTokenType(const ParsedTitle &parse,
                                                                 TokenTypeSet dismissed)
{
    for (const NaturalLanguageTokenType type : kDismissableTypes) {
        if (dismissed.contains(type))
            continue;
        for (const NaturalLanguageToken &token : parse.tokens)
            if (token.type == type)
                return type;
    }
    return std::nullopt;
}

QList<TitleSpan> subtractSpans(QList<TitleSpan> kept, const QList<TitleSpan> &removed)
{
    for (const TitleSpan &cut : removed) {
        QList<TitleSpan> next;
        for (const TitleSpan &span : kept) {
            // Spans are half open, so [0,3) and [3,5) only touch and nothing is cut. Cutting [3,5)
            // out of [0,10) leaves [0,3) and [5,10).
            if (!(span.start < cut.end && cut.start < span.end)) {
                next.append(span);
                continue;
            }
            if (span.start < cut.start)
                next.append(TitleSpan{span.start, cut.start});
            if (cut.end < span.end)
                next.append(TitleSpan{cut.end, span.end});
        }
        // The pieces left by one cut are the input of the next, so several cuts can split one span
        // repeatedly.
        kept = std::move(next);
    }
    return kept;
}

QString cleanedTitleWithDismissals(const ParsedTitle &parse, TokenTypeSet dismissed)
{
    if (dismissed.isEmpty())
        return parse.cleanedTitle;
    QList<TitleSpan> kept;
    QList<TitleSpan> removed;
    // Here "kept" means the tokens still taken out of the title, and "removed" the dismissed ones
    // whose words stay in it. Where the two overlap, the words stay.
    for (const NaturalLanguageToken &token : parse.tokens)
        (dismissed.contains(token.type) ? removed : kept).append(token.span());
    const QList<TitleSpan> spans = subtractSpans(kept, removed);
    return stripMatchedSpans(parse.rawTitle, std::span<const TitleSpan>(spans.constData(), std::size_t(spans.size())));
}

QList<LocalDateTime> allDates(const QuickAddDateSlot &slot, const QList<LocalDateTime> &extraDates)
{
    QList<LocalDateTime> dates;
    if (slot.dateTime)
        dates.append(*slot.dateTime);
    dates.append(extraDates);
    return dates;
}

QString submitLabel(bool noteMode, qsizetype dateCount)
{
    if (noteMode)
        return QStringLiteral("Add note");
    // No date at all also gives the singular label, as a task without a day is still one task.
    if (dateCount < 2)
        return QStringLiteral("Add task");
    return QStringLiteral("Add ") + QString::number(dateCount) + QStringLiteral(" tasks");
}

} // namespace quick_add
