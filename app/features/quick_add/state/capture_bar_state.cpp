/*
 * Holds everything the capture bar edits and turns it into tasks or a note. It starts from a kept
 * draft or, without one, from the placement; each title edit is then parsed and merged into the
 * chips, while the setters for chips overwrite them and clear their "from parse" flags. Kinds of
 * phrase the user has dismissed are remembered, so later parses take them into account. Changes
 * reach the view through one listener. `submit` and `addTagFromTrigger` are coroutines that may
 * resume after this object is gone, so they check a lifetime guard before touching members again.
 */
#include "app/features/quick_add/state/capture_bar_state.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/services/timezone_service.h"
#include "app/features/quick_add/core/title_parsing.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/tags/tags_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

namespace quick_add {

namespace ts = toolkit::state;
using T = NaturalLanguageTokenType;

CaptureBarState::CaptureBarState(ts::Container &container, CaptureBarPlacement placement,
                                 QString draftKey, Clock now)
    : m_container(container), m_placement(std::move(placement)), m_now(std::move(now)),
      m_draftKey(std::move(draftKey))
{
    start();
}

CaptureBarState::~CaptureBarState()
{
    // Ends the lifetime that the guards watch, so that a suspended coroutine or a pending retry
    // finds its guard false and leaves the members alone.
    m_lifetime.end();
}

LocalDateTime CaptureBarState::now() const
{
    // A clock passed to the constructor wins; otherwise the app clock is read and converted to
    // local time.
    if (m_now)
        return m_now();
    return LocalDateTime::of(services::toLocalTime(toolkit::time::clock().now()));
}

bool CaptureBarState::parsingOn() const
{
    try {
        return m_container.read(titleParsingEnabledProvider);
    } catch (...) {
        // A setting that cannot be read counts as on, so a failing read never blocks typing.
        return true;
    }
}

ParsedTitle CaptureBarState::parse(const QString &title) const
{
    NaturalLanguageOptions options;
    try {
        options = m_container.read(naturalLanguageOptionsProvider);
    } catch (...) {
        // The defaults.
    }
    return parseTaskTitle(title, options, now());
}

void CaptureBarState::start()
{
    const std::optional<ComposerDraft> draft = m_container.notifier(composerDraftStore).draftOf(m_draftKey);
    // A draft replaces the placement almost wholly; `restore` takes just the item type and, for a
    // default day, the date from it.
    if (draft) {
        restore(*draft);
        return;
    }
    m_itemType = m_placement.itemType.value_or(QuickAddItemType::task);
    m_areaId = validAreaIdOrNull(m_container, m_placement.areaId);
    m_projectId = validProjectIdOrNull(m_container, m_placement.projectId);
    // A section means nothing without its project, so it is dropped when the project id did not
    // pass validation.
    m_sectionId = m_projectId ? m_placement.sectionId : std::nullopt;
    m_chips.dateSlot = initialDateSlot(m_placement.date);
}

void CaptureBarState::restore(const ComposerDraft &draft)
{
    // The way the bar was opened beats the draft here: a placement that asks for a note opens a
    // note even if the draft was a task.
    m_itemType = m_placement.itemType.value_or(draft.itemType);
    m_title = draft.title;
    m_description = draft.description;
    m_titleMentions = draft.titleMentions;
    m_descriptionMentions = draft.descriptionMentions;
    // The area, project, goal or tags may have gone since the draft was kept, so their ids are
    // checked again.
    m_areaId = validAreaIdOrNull(m_container, draft.areaId);
    m_projectId = validProjectIdOrNull(m_container, draft.projectId);
    m_sectionId = m_projectId ? draft.sectionId : std::nullopt;
    m_chips.dateSlot = draft.dateSlot;
    m_durationMinutes = draft.durationMinutes;
    m_reminderOffsets = draft.reminderOffsets;
    m_chips.recurrence = draft.recurrence;
    m_chips.priority = draft.priority;
    m_chips.deadline = draft.deadline;
    m_dismissed = draft.dismissedTokenTypes;
    m_chips.recurrenceFromParse = draft.recurrenceFromParse;
    m_chips.priorityFromParse = draft.priorityFromParse;
    m_chips.deadlineFromParse = draft.deadlineFromParse;
    m_goalId = validGoalIdOrNull(m_container, draft.goalId);
    m_tagIds = validTagIds(m_container, draft.tagIds);
    // The draft holds the title but not its parse, so the title is read anew. The chips still come
    // from the draft and are not merged again, except for a default day below.
    if (!draft.title.isEmpty() && parsingOn())
        m_parsed = parse(draft.title);
    // The same title reads the same phrases: the dismissed ones are those of the dismissed kinds.
    if (m_parsed)
        m_dismissedPhrases = phrasesOfTypes(*m_parsed, m_dismissed);
    // Extra days are not part of the draft either; they come back from the parse unless dates were
    // dismissed.
    m_chips.extraDates = (m_parsed && !m_dismissed.contains(T::date)) ? m_parsed->dates : QList<LocalDateTime>();
    // A default day is made again from where the bar opened now, the title's day over it.
    if (draft.dateSlot.isDefault) {
        m_chips.dateSlot = initialDateSlot(m_placement.date);
        // A set `beforeNlp` shows that the title had put its own day over the default, so that is
        // repeated on the new default.
        if (draft.dateSlot.beforeNlp && m_parsed)
            m_chips.dateSlot = mergeParsedDate(m_chips.dateSlot, *m_parsed, now());
    }
}

void CaptureBarState::changed()
{
    if (m_listener)
        m_listener();
}

void CaptureBarState::reparse()
{
    // For a note, or with parsing off, the chips stay as they are, but the listener is still told,
    // since the title itself may have changed.
    if (isTask() && parsingOn()) {
        const LocalDateTime at = now();
        ParsedTitle parsed = parse(m_title);
        // The old chips and dismissals go in and their successors come out together, so all three
        // are replaced as one set. `parsed` is moved into the member only after this call has read
        // it.
        DismissedParse applied = applyParsedTitleWithDismissals(parsed, m_chips, m_dismissed, m_dismissedPhrases, at);
        m_chips = std::move(applied.chips);
        m_dismissed = applied.dismissed;
        m_dismissedPhrases = std::move(applied.phrases);
        m_parsed = std::move(parsed);
    }
    changed();
}

void CaptureBarState::setTitle(const QString &text)
{
    // An unchanged title is skipped only once it has a parse. A title restored while parsing was
    // off still gets read when the same text arrives again.
    if (text == m_title && m_parsed)
        return;
    m_title = text;
    reparse();
}

void CaptureBarState::setDescription(const QString &text)
{
    if (text == m_description)
        return;
    m_description = text;
    changed();
}

void CaptureBarState::setItemType(QuickAddItemType type)
{
    if (type == m_itemType)
        return;
    m_itemType = type;
    // A title typed as a note has not been parsed, so switching to a task has to read it now;
    // `reparse` notifies by itself.
    if (isTask())
        reparse();
    else
        changed();
}

ComposerValues CaptureBarState::values() const
{
    ComposerValues v;
    v.dateSlot = m_chips.dateSlot;
    v.durationMinutes = m_durationMinutes;
    v.recurrence = m_chips.recurrence;
    v.reminderOffsets = m_reminderOffsets;
    v.deadline = m_chips.deadline;
    v.priority = m_chips.priority;
    v.goalId = m_goalId;
    v.tagIds = m_tagIds;
    v.areaId = m_areaId;
    v.projectId = m_projectId;
    v.sectionId = m_sectionId;
    return v;
}

QList<TokenHighlightRange> CaptureBarState::tokenHighlights() const
{
    QList<TokenHighlightRange> ranges;
    if (!isTask() || !m_parsed)
        return ranges;
    for (const NaturalLanguageToken &token : m_parsed->tokens)
        if (!m_dismissed.contains(token.type))
            ranges.append({token.start, token.end, token.type});
    return ranges;
}

void CaptureBarState::dismissTokenType(NaturalLanguageTokenType type)
{
    m_dismissed.insert(type);
    // The phrases are kept along with the kind, so the next `reparse` can compare them with what
    // the title then says.
    if (m_parsed)
        m_dismissedPhrases.append(phrasesOfTypes(*m_parsed, {type}));
    m_chips = revertDismissedType(type, m_chips);
    changed();
}

bool CaptureBarState::escape()
{
    if (!isTask() || !m_parsed || m_parsed->tokens.isEmpty())
        return false;
    // Dismisses one kind per call. The result tells the caller whether the key was used up here or
    // is free for something else.
    const std::optional<T> next = nextDismissableTokenType(*m_parsed, m_dismissed);
    if (!next)
        return false;
    dismissTokenType(*next);
    return true;
}

void CaptureBarState::applySchedule(const ScheduleChange &change)
{
    QuickAddDateSlot slot;
    // Clearing the schedule also removes the duration, reminders and repeat, and leaves the slot
    // as constructed, without a day.
    if (change.cleared) {
        m_durationMinutes.reset();
        m_reminderOffsets.clear();
        m_chips.recurrence.reset();
    } else {
        slot.dateTime = change.date;
        slot.hasTime = change.hasTime;
        m_durationMinutes = change.durationMinutes;
        m_chips.recurrence = change.recurrence;
        m_reminderOffsets = change.reminderOffsets;
    }
    m_chips.dateSlot = slot;
    // The repeat now comes from the picker and not from the title. The picker sets a single day,
    // so the title's further days go too.
    m_chips.recurrenceFromParse = false;
    m_chips.extraDates.clear();
    changed();
}

void CaptureBarState::setDeadline(std::optional<LocalDate> deadline)
{
    m_chips.deadline = deadline;
    // Marks the value as chosen by hand; the flag is what tells the parse merge whether the
    // deadline came from the title. `setPriority` does the same.
    m_chips.deadlineFromParse = false;
    changed();
}

void CaptureBarState::setPriority(TaskPriority priority)
{
    m_chips.priority = priority;
    m_chips.priorityFromParse = false;
    changed();
}

void CaptureBarState::setGoal(std::optional<QString> goalId)
{
    m_goalId = std::move(goalId);
    changed();
}

void CaptureBarState::setTagIds(QList<QString> tagIds)
{
    m_tagIds = std::move(tagIds);
    changed();
}

void CaptureBarState::setTarget(std::optional<QString> areaId, std::optional<QString> projectId)
{
    // Compared before the project is overwritten. Moving to another project or to none drops the
    // section, while changing only the area keeps it.
    if (projectId != m_projectId)
        m_sectionId.reset();
    m_areaId = std::move(areaId);
    m_projectId = std::move(projectId);
    changed();
}

void CaptureBarState::setSection(std::optional<QString> sectionId)
{
    m_sectionId = std::move(sectionId);
    changed();
}

QCoro::Task<> CaptureBarState::addTagFromTrigger(models::Tag tag)
{
    const auto guard = m_lifetime.guard();
    std::optional<QString> id;
    // A tag without an id does not exist yet and is created first; an existing one is added
    // without waiting.
    if (!tag.id.isEmpty()) {
        id = tag.id;
    } else {
        try {
            models::CreateTagRequest request;
            request.name = tag.name;
            QCoro::Task<std::optional<models::Tag>> creating =
                m_container.notifier(tags::tagMutationsProvider).createTag(std::move(request));
            const std::optional<models::Tag> created = co_await std::move(creating);
            if (created)
                id = created->id;
        } catch (...) {
            if (guard)
                feedback::showOperationError(m_container, std::current_exception());
        }
    }
    // Checked after the wait: the bar may be gone, creation may have given nothing, or the tag may
    // already be on the list, which holds each id once.
    if (!guard || !id || m_tagIds.contains(*id))
        co_return;
    m_tagIds.append(*id);
    changed();
}

bool CaptureBarState::canSubmit() const
{
    return !m_title.trimmed().isEmpty() && !m_submitting;
}

QList<LocalDateTime> CaptureBarState::allDates() const
{
    return quick_add::allDates(m_chips.dateSlot, m_chips.extraDates);
}

QString CaptureBarState::submitLabel() const
{
    return quick_add::submitLabel(!isTask(), allDates().size());
}

bool CaptureBarState::showsParseNotice() const
{
    // Tasks only: shown for any warning, or when the title named more than one day.
    return isTask() && m_parsed && (!m_parsed->warnings.isEmpty() || !m_chips.extraDates.isEmpty());
}

QList<NaturalLanguageWarning> CaptureBarState::warnings() const
{
    return m_parsed ? m_parsed->warnings : QList<NaturalLanguageWarning>();
}

QCoro::Task<std::optional<QuickAddResult>> CaptureBarState::submit(RouteOpener openRoute)
{
    if (!canSubmit())
        co_return std::nullopt;
    const auto guard = m_lifetime.guard();
    // Set before the first wait, so a second Enter in the meantime fails `canSubmit` and cannot
    // create the task twice.
    m_submitting = true;
    changed();
    ts::Container *container = &m_container;
    std::optional<QuickAddResult> result;
    std::exception_ptr failure;
    try {
        if (isTask()) {
            TaskValues values;
            // The values are copied out of the members, so edits made while the creation runs do
            // not alter what is being saved.
            values.titleText = m_title;
            values.parse = m_parsed;
            values.titleMentions = m_titleMentions;
            values.descriptionMentions = m_descriptionMentions;
            values.description = m_description.trimmed();
            values.scheduleDate = m_chips.dateSlot.dateTime;
            values.hasTime = m_chips.dateSlot.hasTime;
            values.durationMinutes = m_durationMinutes;
            values.reminderOffsets = m_reminderOffsets;
            values.recurrence = m_chips.recurrence;
            values.priority = m_chips.priority;
            values.areaId = m_areaId;
            values.projectId = m_projectId;
            values.sectionId = m_sectionId;
            values.deadline = m_chips.deadline;
            values.goalId = m_goalId;
            values.tagIds = m_tagIds;
            values.extraDates = m_chips.extraDates;
            values.dismissed = m_dismissed;
            QCoro::Task<std::optional<QuickAddResult>> creating =
                QuickAddCreate::createTasks(container, std::move(values), openRoute);
            result = co_await std::move(creating);
        } else {
            QCoro::Task<std::optional<QuickAddResult>> creating = QuickAddCreate::createNote(
                container, m_title, m_description, m_areaId, m_projectId, m_tagIds, openRoute);
            result = co_await std::move(creating);
        }
    } catch (...) {
        // Kept rather than handled here, because the guard has to be checked before anything else
        // touches this object.
        failure = std::current_exception();
    }
    if (!guard)
        co_return result;
    if (result) {
        // From here `draftToKeep` returns nothing, so closing the bar does not bring back the
        // draft removed below.
        m_submitted = true;
        m_container.notifier(composerDraftStore).removeDraft(m_draftKey);
    } else if (failure) {
        // The error notice can outlive the bar, so its retry carries its own guard. A retry
        // submits what the bar holds at that moment, not the values that failed.
        const toolkit::async::Lifetime::Guard retryGuard = m_lifetime.guard();
        feedback::showOperationError(m_container, failure, [this, retryGuard, openRoute] {
            if (retryGuard)
                toolkit::async::runDetached(
                    [](CaptureBarState *bar, RouteOpener open) -> QCoro::Task<> {
                        // `bar` and `open` are parameters, not captures: parameters are copied
                        // into the coroutine frame, while captures would die with the lambda
                        // object.
                        QCoro::Task<std::optional<QuickAddResult>> again = bar->submit(std::move(open));
                        co_await std::move(again);
                    }(this, openRoute),
                    QStringLiteral("[QuickAdd] retry"));
        });
    }
    // Also reached when creation returned nothing without an error, so the bar can be submitted
    // again.
    m_submitting = false;
    changed();
    co_return result;
}

std::optional<ComposerDraft> CaptureBarState::draftToKeep() const
{
    // Only the title is trimmed: blanks alone in the title keep no draft, but blanks alone in the
    // description do.
    if (m_submitted || (m_title.trimmed().isEmpty() && m_description.isEmpty()))
        return std::nullopt;
    ComposerDraft d;
    d.itemType = m_itemType;
    d.title = m_title;
    d.description = m_description;
    d.titleMentions = m_titleMentions;
    d.descriptionMentions = m_descriptionMentions;
    d.areaId = m_areaId;
    d.projectId = m_projectId;
    d.sectionId = m_sectionId;
    d.dateSlot = m_chips.dateSlot;
    d.durationMinutes = m_durationMinutes;
    d.reminderOffsets = m_reminderOffsets;
    d.recurrence = m_chips.recurrence;
    d.priority = m_chips.priority;
    d.deadline = m_chips.deadline;
    d.goalId = m_goalId;
    d.tagIds = m_tagIds;
    // The dismissed kinds are enough, without their phrases: `restore` parses the same title and
    // finds the phrases again.
    d.dismissedTokenTypes = m_dismissed;
    // Without these flags a restored chip could not be told apart from one picked by hand when the
    // title is next edited.
    d.recurrenceFromParse = m_chips.recurrenceFromParse;
    d.priorityFromParse = m_chips.priorityFromParse;
    d.deadlineFromParse = m_chips.deadlineFromParse;
    return d;
}

} // namespace quick_add
