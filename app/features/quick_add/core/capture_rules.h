#pragma once
// How a parsed title changes the composer's chips: the merge into the date slot, the merge of
// one parsed value into a chip the user may have picked by hand, what dismissing a kind of phrase
// takes back, and the title that is sent once some phrases were dismissed. All pure.

#include "app/features/quick_add/core/parsed_title.h"
#include "app/models/task.h"
#include "app/models/task_changes.h"
#include "app/models/view_state.h"

#include <cstdint>

namespace quick_add {

using models::QuickAddDateSlot;
using models::SetRecurrenceRequest;
using models::TaskPriority;

// A set of token types, as the composer keeps the ones the user dismissed.
class TokenTypeSet final {
public:
    constexpr TokenTypeSet() = default;
    constexpr TokenTypeSet(std::initializer_list<NaturalLanguageTokenType> types)
    {
        for (const NaturalLanguageTokenType t : types)
            insert(t);
    }
    [[nodiscard]] constexpr bool contains(NaturalLanguageTokenType t) const
    {
        return (m_bits & bit(t)) != 0;
    }
    constexpr void insert(NaturalLanguageTokenType t) { m_bits |= bit(t); }
    [[nodiscard]] constexpr bool isEmpty() const { return m_bits == 0; }
    [[nodiscard]] constexpr std::uint8_t bits() const { return m_bits; }
    friend constexpr bool operator==(TokenTypeSet, TokenTypeSet) = default;

private:
    static constexpr std::uint8_t bit(NaturalLanguageTokenType t)
    {
        return std::uint8_t(1u << unsigned(t));
    }
    std::uint8_t m_bits = 0;
};

// The chips a parse may fill, each with whether its value came from the title.
struct ComposerChips {
    QuickAddDateSlot dateSlot;
    std::optional<SetRecurrenceRequest> recurrence;
    bool recurrenceFromParse = false;
    TaskPriority priority = TaskPriority::none;
    bool priorityFromParse = false;
    std::optional<LocalDate> deadline;
    bool deadlineFromParse = false;
    QList<LocalDateTime> extraDates; // the further days of a title naming several

    friend bool operator==(const ComposerChips &, const ComposerChips &) = default;
};

// The slot of a bar opened on a day: a time of day counts when it is not midnight.
[[nodiscard]] QuickAddDateSlot initialDateSlot(const std::optional<LocalDateTime> &date);

[[nodiscard]] QuickAddDateSlot mergeParsedDate(const QuickAddDateSlot &slot, const ParsedTitle &parse,
                                               const LocalDateTime &now);

template<typename T>
struct MergedValue {
    std::optional<T> value;
    bool fromParse = false;
};

// A dismissed kind leaves the chip alone; a value the title gave goes when the title stops
// naming it; a value the user chose stays.
template<typename T>
[[nodiscard]] MergedValue<T> mergeParsedValue(const std::optional<T> &current, bool dismissed,
                                              bool fromParse, const std::optional<T> &parsed)
{
    if (dismissed)
        return {current, fromParse};
    if (!parsed)
        return fromParse ? MergedValue<T>{std::nullopt, false} : MergedValue<T>{current, fromParse};
    if (!current || fromParse)
        return {parsed, true};
    return {current, fromParse};
}

// The chips after a parse. Extra days come only with a day the slot took from the title and
// never with a repeat rule: a hand-picked schedule or a rule makes one task.
[[nodiscard]] ComposerChips applyParsedTitle(const ParsedTitle &parse, const ComposerChips &current,
                                             TokenTypeSet dismissed, const LocalDateTime &now);

// What dismissing one kind of phrase takes back of what the parse gave.
[[nodiscard]] ComposerChips revertDismissedType(NaturalLanguageTokenType type,
                                                const ComposerChips &chips);

// A phrase the user dismissed: its kind and its words as typed.
struct DismissedPhrase {
    NaturalLanguageTokenType type = NaturalLanguageTokenType::date;
    QString text;
    friend bool operator==(const DismissedPhrase &, const DismissedPhrase &) = default;
};

// The words of the parse's phrases of these kinds: what dismissing them holds on to.
[[nodiscard]] QList<DismissedPhrase> phrasesOfTypes(const ParsedTitle &parse, TokenTypeSet types);

struct DismissedParse {
    ComposerChips chips;
    TokenTypeSet dismissed;
    QList<DismissedPhrase> phrases;
};

// The chips after a parse when dismissals hold for their phrases only: a phrase whose words left
// the title is forgotten, and a kind is dismissed while the parse reads one of its dismissed
// phrases. A kind that comes under a dismissal again gives back what the title gave it.
[[nodiscard]] DismissedParse applyParsedTitleWithDismissals(const ParsedTitle &parse,
                                                            const ComposerChips &current,
                                                            TokenTypeSet dismissedBefore,
                                                            const QList<DismissedPhrase> &phrases,
                                                            const LocalDateTime &now);

// The first of date, deadline, start, recurrenceBound, recurrence, priority that the parse has a
// token of and that is not dismissed yet.
[[nodiscard]] std::optional<NaturalLanguageTokenType>
nextDismissableTokenType(const ParsedTitle &parse, TokenTypeSet dismissed);

// Each kept span less the parts that the removed spans cover.
[[nodiscard]] QList<TitleSpan> subtractSpans(QList<TitleSpan> kept, const QList<TitleSpan> &removed);

// The cleaned title when the dismissed phrases stay in it.
[[nodiscard]] QString cleanedTitleWithDismissals(const ParsedTitle &parse, TokenTypeSet dismissed);

// The slot's day (when it has one) and the further days.
[[nodiscard]] QList<LocalDateTime> allDates(const QuickAddDateSlot &slot,
                                            const QList<LocalDateTime> &extraDates);

// "Add note", "Add task" or "Add 3 tasks".
[[nodiscard]] QString submitLabel(bool noteMode, qsizetype dateCount);

} // namespace quick_add
