#pragma once
// The capture bar's state: what the composer shows and does, without its widgets. It starts from
// where it was opened or from a kept draft, re-parses the title on every change and merges the
// parse into the chips (a value picked by hand always wins), lets the user dismiss one kind of
// recognised phrase at a time, takes the pickers' results, submits once at a time, and says what
// to keep as a draft when it closes without adding.

#include "app/features/quick_add/core/task_request_build.h"
#include "app/features/quick_add/state/composer_draft.h"
#include "app/features/quick_add/state/quick_add_create.h"
#include "app/models/tag.h"
#include "app/models/task_changes.h"
#include "toolkit/async/lifetime.h"

#include <functional>

namespace quick_add {

using models::NaturalLanguageTokenType;
using models::NaturalLanguageWarning;

// Where the bar was opened; fixed for its life.
struct CaptureBarPlacement {
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    std::optional<LocalDateTime> date;
    std::optional<QuickAddItemType> itemType;
};

// What the schedule picker reports.
struct ScheduleChange {
    bool cleared = false;
    std::optional<LocalDateTime> date;
    bool hasTime = false;
    std::optional<qint64> durationMinutes;
    std::optional<SetRecurrenceRequest> recurrence;
    QList<qint64> reminderOffsets;
};

// A recognised phrase of the title, drawn highlighted; a tap dismisses its kind.
struct TokenHighlightRange {
    int start = 0;
    int end = 0;
    NaturalLanguageTokenType type = NaturalLanguageTokenType::date;
    friend bool operator==(const TokenHighlightRange &, const TokenHighlightRange &) = default;
};

// The snapshot the footer's chips read.
struct ComposerValues {
    QuickAddDateSlot dateSlot;
    std::optional<qint64> durationMinutes;
    std::optional<SetRecurrenceRequest> recurrence;
    QList<qint64> reminderOffsets;
    std::optional<LocalDate> deadline;
    TaskPriority priority = TaskPriority::none;
    std::optional<QString> goalId;
    QList<QString> tagIds;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
};

class CaptureBarState final {
public:
    using Clock = std::function<LocalDateTime()>;

    // `draftKey` names the placement's drafts (area, project and section ids joined by "|");
    // `now` gives the current wall clock in the user's zone (the system clock when unset).
    CaptureBarState(toolkit::state::Container &container, CaptureBarPlacement placement,
                    QString draftKey, Clock now = {});
    ~CaptureBarState();
    CaptureBarState(const CaptureBarState &) = delete;
    CaptureBarState &operator=(const CaptureBarState &) = delete;

    // Called after every change.
    void setListener(std::function<void()> listener) { m_listener = std::move(listener); }

    [[nodiscard]] QuickAddItemType itemType() const { return m_itemType; }
    [[nodiscard]] bool isTask() const { return m_itemType == QuickAddItemType::task; }
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const QString &description() const { return m_description; }
    [[nodiscard]] const QList<mention_text::MentionSpan> &titleMentions() const { return m_titleMentions; }
    [[nodiscard]] const QList<mention_text::MentionSpan> &descriptionMentions() const
    {
        return m_descriptionMentions;
    }
    [[nodiscard]] const ComposerChips &chips() const { return m_chips; }
    [[nodiscard]] const std::optional<ParsedTitle> &parsed() const { return m_parsed; }
    [[nodiscard]] TokenTypeSet dismissed() const { return m_dismissed; }
    [[nodiscard]] bool submitting() const { return m_submitting; }
    [[nodiscard]] bool submitted() const { return m_submitted; }
    [[nodiscard]] ComposerValues values() const;
    [[nodiscard]] const QString &draftKey() const { return m_draftKey; }

    void setTitle(const QString &text);
    void setDescription(const QString &text);
    void setTitleMentions(QList<mention_text::MentionSpan> mentions) { m_titleMentions = std::move(mentions); }
    void setDescriptionMentions(QList<mention_text::MentionSpan> mentions)
    {
        m_descriptionMentions = std::move(mentions);
    }
    void setItemType(QuickAddItemType type);

    [[nodiscard]] QList<TokenHighlightRange> tokenHighlights() const;
    void dismissTokenType(NaturalLanguageTokenType type);
    // Escape: dismisses the next kind of phrase; false when nothing is left (the surface closes).
    bool escape();

    // Edits by hand.
    void applySchedule(const ScheduleChange &change);
    void setDeadline(std::optional<LocalDate> deadline);
    void setPriority(TaskPriority priority);
    void setGoal(std::optional<QString> goalId);
    void setTagIds(QList<QString> tagIds);
    void setTarget(std::optional<QString> areaId, std::optional<QString> projectId);
    void setSection(std::optional<QString> sectionId);
    // A tag from the "#" popup: created first when it has no id.
    QCoro::Task<> addTagFromTrigger(models::Tag tag);

    [[nodiscard]] bool canSubmit() const;
    [[nodiscard]] QList<LocalDateTime> allDates() const;
    [[nodiscard]] QString submitLabel() const;
    // The parse notice: in task mode, with warnings or further days.
    [[nodiscard]] bool showsParseNotice() const;
    [[nodiscard]] QList<NaturalLanguageWarning> warnings() const;

    // Creates what the bar holds; none while a submit runs, for a blank title, or when nothing was
    // made. A failure shows the error with "Retry" and keeps the bar's values.
    QCoro::Task<std::optional<QuickAddResult>> submit(RouteOpener openRoute);

    // What to keep when the bar closes without adding; none means remove the key.
    [[nodiscard]] std::optional<ComposerDraft> draftToKeep() const;

private:
    void start();
    void restore(const ComposerDraft &draft);
    void reparse();
    void changed();
    [[nodiscard]] LocalDateTime now() const;
    [[nodiscard]] ParsedTitle parse(const QString &title) const;
    [[nodiscard]] bool parsingOn() const;

    toolkit::state::Container &m_container;
    CaptureBarPlacement m_placement;
    Clock m_now;
    QString m_draftKey;

    QuickAddItemType m_itemType = QuickAddItemType::task;
    QString m_title;
    QString m_description;
    QList<mention_text::MentionSpan> m_titleMentions;
    QList<mention_text::MentionSpan> m_descriptionMentions;
    std::optional<QString> m_areaId;
    std::optional<QString> m_projectId;
    std::optional<QString> m_sectionId;
    ComposerChips m_chips;
    std::optional<qint64> m_durationMinutes;
    QList<qint64> m_reminderOffsets;
    std::optional<QString> m_goalId;
    QList<QString> m_tagIds;
    std::optional<ParsedTitle> m_parsed;
    // The kinds dismissed in the current parse, and the phrases they were dismissed for: a
    // dismissal ends when its words leave the title.
    TokenTypeSet m_dismissed;
    QList<DismissedPhrase> m_dismissedPhrases;
    bool m_submitting = false;
    bool m_submitted = false;

    std::function<void()> m_listener;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace quick_add
