// The enum catalogue: printed forms, wire and value-name lookups, positions, and the soundness of
// every enum's table.
#include "app/models/enums/action_permission_level.h"
#include "app/models/enums/auth_status.h"
#include "app/models/enums/block_action.h"
#include "app/models/enums/block_diff_status.h"
#include "app/models/enums/board_column_fit.h"
#include "app/models/enums/calendar_shortcut.h"
#include "app/models/enums/calendar_view.h"
#include "app/models/enums/calendar_view_mode.h"
#include "app/models/enums/callout_type.h"
#include "app/models/enums/chat_entity_kind.h"
#include "app/models/enums/chat_reference_chip_kind.h"
#include "app/models/enums/chat_result_card.h"
#include "app/models/enums/chat_result_shape.h"
#include "app/models/enums/chat_role.h"
#include "app/models/enums/circuit_state.h"
#include "app/models/enums/click_modifier.h"
#include "app/models/enums/completion_status.h"
#include "app/models/enums/connectivity_status.h"
#include "app/models/enums/content_tab.h"
#include "app/models/enums/day_accent.h"
#include "app/models/enums/deadline_display_urgency.h"
#include "app/models/enums/deadline_picker_action.h"
#include "app/models/enums/deadline_urgency.h"
#include "app/models/enums/due_date_preset.h"
#include "app/models/enums/duration_preset.h"
#include "app/models/enums/edge_relationship_state.h"
#include "app/models/enums/edge_source_kind.h"
#include "app/models/enums/edge_tier.h"
#include "app/models/enums/editor_block_section.h"
#include "app/models/enums/editor_mode.h"
#include "app/models/enums/editor_save_status.h"
#include "app/models/enums/editor_text_block.h"
#include "app/models/enums/editor_width.h"
#include "app/models/enums/end_condition.h"
#include "app/models/enums/entity_type.h"
#include "app/models/enums/favorite_type.h"
#include "app/models/enums/find_mark.h"
#include "app/models/enums/goal_sort_option.h"
#include "app/models/enums/google_sync_state.h"
#include "app/models/enums/graph_density.h"
#include "app/models/enums/graph_edge_scope.h"
#include "app/models/enums/graph_view_mode.h"
#include "app/models/enums/guide_callout_variant.h"
#include "app/models/enums/import_entity_type.h"
#include "app/models/enums/import_item_outcome.h"
#include "app/models/enums/import_item_reason.h"
#include "app/models/enums/import_phase.h"
#include "app/models/enums/inline_rename_outside.h"
#include "app/models/enums/knowledge_category.h"
#include "app/models/enums/memory_feedback_reason.h"
#include "app/models/enums/memory_feedback_value.h"
#include "app/models/enums/memory_tier.h"
#include "app/models/enums/mention_form.h"
#include "app/models/enums/mention_trigger_kind.h"
#include "app/models/enums/mention_trigger_type.h"
#include "app/models/enums/meta_chip_density.h"
#include "app/models/enums/month_anchor.h"
#include "app/models/enums/natural_language_token_type.h"
#include "app/models/enums/natural_language_warning.h"
#include "app/models/enums/nav_count_kind.h"
#include "app/models/enums/nav_destination_id.h"
#include "app/models/enums/node_shape.h"
#include "app/models/enums/note_filter_type.h"
#include "app/models/enums/note_sort_option.h"
#include "app/models/enums/notification_permission_status.h"
#include "app/models/enums/notification_settings_route.h"
#include "app/models/enums/org_sort_option.h"
#include "app/models/enums/parent_completion_choice.h"
#include "app/models/enums/paste_outcome.h"
#include "app/models/enums/patch_status.h"
#include "app/models/enums/people_sort_option.h"
#include "app/models/enums/picker_entry_kind.h"
#include "app/models/enums/popover_alignment.h"
#include "app/models/enums/popover_side.h"
#include "app/models/enums/priority_hint.h"
#include "app/models/enums/quick_add_attribute.h"
#include "app/models/enums/quick_add_item_type.h"
#include "app/models/enums/quick_add_row.h"
#include "app/models/enums/recurrence_frequency.h"
#include "app/models/enums/recurrence_frequency_hint.h"
#include "app/models/enums/recurrence_schedule_hint.h"
#include "app/models/enums/recurrence_schedule_type.h"
#include "app/models/enums/refresh_outcome.h"
#include "app/models/enums/registration.h"
#include "app/models/enums/registration_outcome.h"
#include "app/models/enums/relationship_kind.h"
#include "app/models/enums/relationship_verdict.h"
#include "app/models/enums/replay_step.h"
#include "app/models/enums/review_action.h"
#include "app/models/enums/search_field_variant.h"
#include "app/models/enums/secondary_window_kind.h"
#include "app/models/enums/section_drop_edge.h"
#include "app/models/enums/sidebar_item.h"
#include "app/models/enums/sidebar_section.h"
#include "app/models/enums/skeleton_leading.h"
#include "app/models/enums/stat_emphasis.h"
#include "app/models/enums/stats_range.h"
#include "app/models/enums/store_destination.h"
#include "app/models/enums/surface_intent.h"
#include "app/models/enums/surface_presentation.h"
#include "app/models/enums/tag_sort.h"
#include "app/models/enums/taggable_entity_type.h"
#include "app/models/enums/task_match_kind.h"
#include "app/models/enums/task_menu_slot.h"
#include "app/models/enums/task_priority.h"
#include "app/models/enums/task_priority_filter.h"
#include "app/models/enums/task_sort_option.h"
#include "app/models/enums/task_view_mode.h"
#include "app/models/enums/tick_tick_kind.h"
#include "app/models/enums/time_preset.h"
#include "app/models/enums/title_parsing_word.h"
#include "app/models/enums/toast_tone.h"
#include "app/models/enums/token_persist_outcome.h"
#include "app/models/enums/tool_call_status.h"
#include "app/models/enums/tool_kind.h"
#include "app/models/enums/tray_icon_state.h"
#include "app/models/enums/update_mechanism.h"
#include "app/models/enums/update_phase.h"
#include "app/models/enums/update_status.h"
#include "app/models/enums/version_entity_type.h"
#include "app/models/enums/weather_unit.h"
#include "app/models/enums/weather_view_mode.h"

#include <gtest/gtest.h>

using namespace models;

namespace {

// An empty type whose only content is its parameter pack. It lets a list of enum types travel as
// an ordinary function argument, from which a template can deduce every member. An enum is covered
// by the compile-time check below only once it is named in AllEnums, so a newly declared enum has
// to be added there by hand.
template<typename... E>
struct EnumList {};

using AllEnums = EnumList<
    CircuitState, RefreshOutcome, ConnectivityStatus, ReplayStep,
    NavDestinationId, NavCountKind, TokenPersistOutcome, RegistrationOutcome, AuthStatus,
    TaskPriority, DeadlineUrgency, RecurrenceFrequency, RecurrenceScheduleType,
    ParentCompletionChoice, TaskViewMode, TaskSortOption, TaskPriorityFilter, TaskMenuSlot,
    ContentTab, InlineRenameOutside, MetaChipDensity, ClickModifier, SkeletonLeading, PopoverSide,
    PopoverAlignment, SurfaceIntent, SurfacePresentation, ToastTone, PickerEntryKind, TimePreset,
    DurationPreset, MonthAnchor, EndCondition, PriorityHint, NaturalLanguageWarning,
    NaturalLanguageTokenType, RecurrenceFrequencyHint, RecurrenceScheduleHint, TitleParsingWord,
    QuickAddAttribute, QuickAddRow, QuickAddItemType, DayAccent, DeadlineDisplayUrgency,
    VersionEntityType, BlockDiffStatus, DeadlinePickerAction, SidebarItem, SidebarSection,
    SectionDropEdge, BoardColumnFit, NoteFilterType, NoteSortOption, MentionForm, CalloutType,
    GuideCalloutVariant, EditorSaveStatus, EditorTextBlock, EditorBlockSection, BlockAction,
    EditorMode, EditorWidth, PasteOutcome, CalendarViewMode, GoogleSyncState, CalendarShortcut,
    CalendarView, FavoriteType, EntityType, DueDatePreset, CompletionStatus, KnowledgeCategory,
    PatchStatus, ReviewAction, TaggableEntityType, TagSort, GraphEdgeScope, GraphDensity,
    EdgeSourceKind, EdgeTier, EdgeRelationshipState, RelationshipVerdict, GraphViewMode,
    RelationshipKind, NodeShape, ChatRole, ToolCallStatus, ChatResultShape, ChatResultCard,
    ChatReferenceChipKind, ToolKind, ChatEntityKind, ActionPermissionLevel, TaskMatchKind,
    FindMark, MentionTriggerKind, MentionTriggerType, SearchFieldVariant, GoalSortOption,
    OrgSortOption, PeopleSortOption, StatsRange, StatEmphasis, MemoryTier, MemoryFeedbackValue,
    MemoryFeedbackReason, NotificationPermissionStatus, NotificationSettingsRoute, Registration,
    TrayIconState, SecondaryWindowKind, StoreDestination, UpdatePhase, UpdateMechanism,
    UpdateStatus, ImportItemOutcome, ImportItemReason, ImportEntityType, TickTickKind, ImportPhase,
    WeatherUnit, WeatherViewMode>;

// The parameter is unnamed because its value is never read; it exists so that the compiler can
// deduce E... from EnumList<E...>. The function must stay constexpr, since its one use is inside a
// static_assert, where the result has to be known while compiling.
template<typename... E>
constexpr bool allSound(EnumList<E...>)
{
    // The fold joins the result for each enum with &&, so one unsound table makes the whole list
    // false. For an empty list a fold over && yields true. The outcome is a single bool that does
    // not carry which enum failed; checking enumTableIsSound for one enum at a time narrows it
    // down.
    return (enumTableIsSound<E>() && ...);
}

// Value names unique, wire names unique and given for all values or none, entries in
// declaration order: every lookup by name, wire name or position depends on it.
static_assert(allSound(AllEnums{}));

// Builds the actual side of the catalogue comparison by walking the enum's table from first entry
// to last. For TaskViewMode it returns "list, board, calendar". E appears in no parameter, so
// callers have to name it explicitly.
template<typename E>
QString joinedNames()
{
    QStringList names;
    // The length is passed along with the pointer because a name is held as data and size, and a
    // terminating zero is not something to rely on. The cast turns the unsigned size into the
    // signed length type that Qt takes.
    for (const auto &entry : EnumTraits<E>::entries)
        names << QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
    // The separator is part of what gets compared. The expected lists in the test below must use a
    // comma and one space as well, also where a long list is split over several adjacent literals;
    // a literal that ends without ", " would run two names together.
    return names.join(QStringLiteral(", "));
}

// Holds one enum's actual and expected text. Keeping only strings removes the enum type, which is
// what lets rows for many different enums sit in one vector. The rows are filled by position and
// all five fields are QString, so reordering the fields here without changing catalogueRow would
// still compile and would compare the wrong texts.
struct CatalogueRow {
    // Used only as the label of a failed comparison; it is not itself checked against anything.
    QString enumName;
    QString names;
    QString wires;
    // The expected texts are written out by hand at each call, while names and wires are read from
    // the enum's own table. That independence is what makes the comparison meaningful.
    QString expectedNames;
    QString expectedWires;
};

// Pairs what the table of E says with what the caller expects. E cannot be deduced from two plain
// strings, so each call names it. Nothing is compared here; the loop at the end of the test does
// that once all rows exist.
template<typename E>
CatalogueRow catalogueRow(const char *names, const char *wires)
{
    const std::string_view kName = EnumTraits<E>::kName;
    // The order of these values follows the field order of CatalogueRow: label, actual names,
    // actual wire names, expected names, expected wire names. The wire names are joined with the
    // same separator as the value names, so both columns are compared in the same form.
    return {QString::fromLatin1(kName.data(), qsizetype(kName.size())), joinedNames<E>(),
            enumWireNames<E>().join(QStringLiteral(", ")), QString::fromLatin1(names),
            QString::fromLatin1(wires)};
}

// The enums whose order is behaviour (offered or walked in order, or picked by position) and those
// with a wire table.
TEST(EnumCatalogue, OrderedAndWiredEnumsHoldTheirValuesInOrder)
{
    // These literals pin the order that the static assertion leaves open: swapping two values in
    // both the enum and its table keeps the table sound, yet fails here. Adding, removing or
    // renaming a value also needs its row updated. Similar enums may run in different orders:
    // TaskPriority is "none, low, medium, high" but TaskPriorityFilter is "all, high, medium,
    // low", so a position in one must not be used as a position in the other.
    const std::vector<CatalogueRow> rows = {
        catalogueRow<NavDestinationId>("today, inbox, tomorrow, next7Days, someday, completed, "
                                       "calendar, goals, habits, notes, people, organizations, "
                                       "graph, scratchPad, aiChat, statistics, memories, "
                                       "settings, journal",
                                       ""),
        catalogueRow<NavCountKind>("none, inbox, today, tomorrow, next7Days, notes, people", ""),
        catalogueRow<TaskPriority>("none, low, medium, high", "none, low, medium, high"),
        catalogueRow<RecurrenceFrequency>("daily, weekly, monthly, yearly",
                                          "daily, weekly, monthly, yearly"),
        catalogueRow<RecurrenceScheduleType>("fixed, relative", "fixed, relative"),
        catalogueRow<TaskViewMode>("list, board, calendar", ""),
        catalogueRow<TaskSortOption>("manual, dueDate, dueDateDesc, priority, priorityAsc, "
                                     "alphabetical, alphabeticalDesc, dateCreated, "
                                     "dateCreatedAsc",
                                     ""),
        catalogueRow<TaskPriorityFilter>("all, high, medium, low", ""),
        catalogueRow<ContentTab>("tasks, notes", ""),
        catalogueRow<MonthAnchor>("day, weekday", ""),
        catalogueRow<NaturalLanguageWarning>("repeatNotUnderstood, relativeOffsetUnsupported, "
                                             "tooManyDates",
                                             ""),
        catalogueRow<NaturalLanguageTokenType>("date, deadline, start, recurrenceBound, "
                                               "recurrence, priority",
                                               ""),
        catalogueRow<RecurrenceFrequencyHint>("daily, weekly, monthly, yearly", ""),
        catalogueRow<TitleParsingWord>("morning, afternoon, evening, night, endOfDay", ""),
        catalogueRow<QuickAddAttribute>("schedule, deadline, priority, goal, tags, location", ""),
        catalogueRow<SidebarItem>("tomorrow, next7Days, calendar, someday, completed, "
                                  "savedFilters, notes, goals, habits, people, organizations, "
                                  "graph, statistics, memories, tags, journal",
                                  ""),
        catalogueRow<SidebarSection>("views, organization, areas, tags, filters, favorites", ""),
        catalogueRow<NoteSortOption>("manual, alphabetical, alphabeticalDesc, dateModified, "
                                     "dateModifiedAsc, dateCreated, dateCreatedAsc",
                                     ""),
        catalogueRow<MentionForm>("at, wikiLink, hash", ""),
        catalogueRow<CalloutType>("tip, info, note", ""),
        catalogueRow<GuideCalloutVariant>("tip, info, note", ""),
        catalogueRow<EditorTextBlock>("text, heading1, heading2, heading3, bulletList, "
                                      "numberedList, todoList, quote",
                                      ""),
        catalogueRow<BlockAction>("turnIntoText, turnIntoHeading1, turnIntoHeading2, "
                                  "turnIntoHeading3, turnIntoBullet, turnIntoNumbered, "
                                  "turnIntoTodo, turnIntoQuote, moveUp, moveDown, duplicate, "
                                  "delete",
                                  ""),
        catalogueRow<EditorWidth>("comfortable, wide", ""),
        catalogueRow<CalendarViewMode>("day, timeline, month, year", ""),
        catalogueRow<CalendarShortcut>("previousPeriod, nextPeriod, today, dayView, "
                                       "multiDayView, monthView, yearView",
                                       ""),
        catalogueRow<CalendarView>("day, multiDay, month, year", ""),
        catalogueRow<FavoriteType>("project, area, person, organization, filter, task, note",
                                   "project, area, person, organization, filter, task, note"),
        catalogueRow<EntityType>("task, note, person, organization", ""),
        catalogueRow<DueDatePreset>("today, tomorrow, thisWeek, nextWeek, overdue, noDate",
                                    "today, tomorrow, this_week, next_week, overdue, no_date"),
        catalogueRow<CompletionStatus>("active, completed, all", "active, completed, all"),
        catalogueRow<KnowledgeCategory>("personal, preferences, work, people, projects, "
                                        "interests, schedule, context",
                                        "personal, preferences, work, people, projects, "
                                        "interests, schedule, context"),
        catalogueRow<PatchStatus>("pending, approved, rejected", "pending, approved, rejected"),
        catalogueRow<TaggableEntityType>("task, note, person, organization, habit, project, "
                                         "goal, area",
                                         ""),
        catalogueRow<TagSort>("usage, name, recent, manual", ""),
        catalogueRow<GraphDensity>("direct, nearby, all", ""),
        catalogueRow<ChatRole>("user, assistant, system, tool", "user, assistant, system, tool"),
        catalogueRow<ToolCallStatus>("running, success, failed, declined", ""),
        catalogueRow<ActionPermissionLevel>("ask, alwaysAllow, alwaysDeny", "ask, always_allow, always_deny"),
        catalogueRow<ChatResultShape>("list, single, figures, versions, confirmation", ""),
        catalogueRow<ChatEntityKind>("task, note, person, project, area, event, goal, memory, reference, weather", ""),
        catalogueRow<ChatResultCard>("relation, links, usage, archived", ""),
        catalogueRow<FindMark>("none, match, current", ""),
        catalogueRow<MentionTriggerType>("at, wikiLink, hash", ""),
        catalogueRow<GoalSortOption>("manual, progress, progressAsc, targetDate, "
                                     "targetDateDesc, alphabetical, alphabeticalDesc, "
                                     "dateCreated, dateCreatedAsc",
                                     ""),
        catalogueRow<OrgSortOption>("alphabetical, dateAdded", ""),
        catalogueRow<PeopleSortOption>("byOrganization, alphabetical, dateAdded", ""),
        catalogueRow<StatsRange>("week, month, year, all", ""),
        catalogueRow<MemoryTier>("onThisDay, aroundThisTime, thisWeek, monthsAgo",
                                 "on_this_day, around_this_time, this_week, months_ago"),
        catalogueRow<MemoryFeedbackValue>("positive, negative", "positive, negative"),
        catalogueRow<MemoryFeedbackReason>("tooRepetitive, notMeaningful, dontShowTopic",
                                           "too_repetitive, not_meaningful, dont_show_topic"),
        catalogueRow<TrayIconState>("synced, syncing, offline, error", ""),
        catalogueRow<SecondaryWindowKind>("scratchPad", "scratch_pad"),
        catalogueRow<StoreDestination>("appStore, testFlight", ""),
        catalogueRow<UpdateMechanism>("none, windowsInstaller, appcastUpdater, storeRedirect", ""),
        catalogueRow<ImportEntityType>("area, project, section, tag, note, task", ""),
        catalogueRow<ImportPhase>("idle, parsing, preview, running, done", ""),
        catalogueRow<ImportItemOutcome>("created, skipped, failed", "created, skipped, failed"),
        catalogueRow<ImportItemReason>("created, alreadyImported, duplicateInBatch, invalid, parentFailed, referenceNotFound",
                                       "created, already_imported, duplicate_in_batch, invalid, parent_failed, "
                                       "reference_not_found"),
        catalogueRow<WeatherUnit>("fahrenheit, celsius", ""),
    };
    // EXPECT_EQ records a failure and carries on, so one run reports every row that differs
    // instead of stopping at the first.
    for (const CatalogueRow &row : rows) {
        // The label is converted to std::string, which a gtest message can stream. It names the
        // enum, which the two compared lists alone would not show.
        EXPECT_EQ(row.names, row.expectedNames) << row.enumName.toStdString();
        // Checked apart from the value names because the two can change independently. For
        // DueDatePreset the names column holds "thisWeek" where the wire column holds "this_week",
        // so renaming the value must not disturb the text that is sent.
        EXPECT_EQ(row.wires, row.expectedWires) << row.enumName.toStdString();
    }
}

// The enum name in the printed form is not always the C++ type name: ReplayStep prints with a
// leading underscore, and DeadlineDisplayUrgency prints under another name altogether. Renaming a
// C++ type is therefore no reason to change the expected text here.
TEST(EnumCatalogue, PrintedFormIsTheEnumNameAPointAndTheValueName)
{
    EXPECT_EQ(enumPrinted(TaskPriority::high), QStringLiteral("TaskPriority.high"));
    EXPECT_EQ(enumPrinted(DueDatePreset::noDate), QStringLiteral("DueDatePreset.noDate"));
    // Enums private to one component keep the underscore of their name.
    EXPECT_EQ(enumPrinted(ReplayStep::next), QStringLiteral("_ReplayStep.next"));
    EXPECT_EQ(enumPrinted(CalendarView::multiDay), QStringLiteral("_CalendarView.multiDay"));
    EXPECT_EQ(enumPrinted(PickerEntryKind::area), QStringLiteral("_PickerEntryKind.area"));
    EXPECT_EQ(enumPrinted(Registration::pending), QStringLiteral("_Registration.pending"));
    // Two enums share the name but for the underscore; their values print apart.
    EXPECT_EQ(enumPrinted(DeadlineDisplayUrgency::past), QStringLiteral("_DeadlineUrgency.past"));
    // Both enums have a value called past, so the leading underscore is the only thing that tells
    // the two printed texts apart. Dropping it from either expectation would hide a mix-up between
    // the two.
    EXPECT_EQ(enumPrinted(DeadlineUrgency::past), QStringLiteral("DeadlineUrgency.past"));
    // A value whose name is a C++ keyword prints and reads by its own name.
    EXPECT_EQ(enumPrinted(TaskMenuSlot::delete_), QStringLiteral("TaskMenuSlot.delete"));
    // The trailing underscore belongs to the C++ identifier only, because inline cannot be used as
    // an enumerator name. It must not reach the printed text.
    EXPECT_EQ(enumPrinted(SearchFieldVariant::inline_),
              QStringLiteral("SearchFieldVariant.inline"));
    // The reverse direction of the same rule: the text "delete" finds delete_. The lookup returns
    // an optional, and comparing it directly with the value means that an empty result fails the
    // test without being dereferenced.
    EXPECT_EQ(enumFromName<BlockAction>("delete"), BlockAction::delete_);
}

// Uses values whose wire name differs from their value name. For a value such as
// DueDatePreset::today, or for all of TaskPriority, the two texts are the same, and a lookup that
// consulted the wrong column would still pass.
TEST(EnumCatalogue, WireNamesMapBothWays)
{
    EXPECT_EQ(enumWire(DueDatePreset::noDate), "no_date");
    EXPECT_EQ(enumFromWire<DueDatePreset>("no_date"), DueDatePreset::noDate);
    EXPECT_EQ(enumWire(MemoryTier::aroundThisTime), "around_this_time");
    EXPECT_EQ(enumFromWire<MemoryFeedbackReason>("dont_show_topic"),
              MemoryFeedbackReason::dontShowTopic);
    // This enum has a single value, so the pair of checks on it, this one and the one for
    // "scratchPad" below, shows that the lookup reads the text and does not simply return the only
    // entry.
    EXPECT_EQ(enumFromWire<SecondaryWindowKind>("scratch_pad"), SecondaryWindowKind::scratchPad);
    // The value name is not a wire name, and an enum without a table reads nothing.
    EXPECT_EQ(enumFromWire<DueDatePreset>("noDate"), std::nullopt);
    EXPECT_EQ(enumFromWire<SecondaryWindowKind>("scratchPad"), std::nullopt);
    // The text "manual" is a valid value name of TaskSortOption, so this result shows that the
    // wire lookup does not fall back to value names. An enum without wire names has to be read
    // with enumFromName.
    EXPECT_EQ(enumFromWire<TaskSortOption>("manual"), std::nullopt);
}

// Checks that every listed value of E can be turned into text and read back as the same value.
// Both directions use the enum's current names, so a renamed value still passes; it is the literal
// lists in the ordered test that notice a rename, for the enums that have a row there.
template<typename E>
void expectNamesRoundTrip()
{
    // Walking the table means that a value added to it is covered without touching this helper.
    for (const auto &entry : EnumTraits<E>::entries) {
        const QString stored = enumNameText(entry.value);
        // If two values shared a name, the lookup could return only one of them and this
        // comparison would fail for the other. The streamed text tells which value broke, since
        // the loop runs through many of them on the same line.
        EXPECT_EQ(enumFromName<E>(stored), entry.value) << stored.toStdString();
    }
    // A stored text that is no value name gives none; the reader applies its own fallback.
    EXPECT_EQ(enumFromName<E>(QStringLiteral("no_such_value")), std::nullopt);
    // A null QString is tested separately from unknown text: it must also give no value, and not
    // the first entry of the table, so that the caller can tell that nothing was stored.
    EXPECT_EQ(enumFromName<E>(QString()), std::nullopt);
}

// The enums stored or sent by their value names (preferences, stored documents, a few requests).
TEST(EnumCatalogue, EnumsStoredByValueNameRoundTrip)
{
    // The enum is a template argument, so the calls cannot be folded into a run-time loop, and an
    // enum that starts to be stored by value name needs its own line here. A rename in such an
    // enum leaves text saved under the old name without a match, even though the round trip still
    // succeeds.
    expectNamesRoundTrip<TaskSortOption>();
    expectNamesRoundTrip<TaskViewMode>();
    expectNamesRoundTrip<TaskPriorityFilter>();
    // TaskPriority also has wire names, and they are spelled like its value names.
    // KnowledgeCategory below is in the same position, so for these two either reader accepts the
    // same text.
    expectNamesRoundTrip<TaskPriority>();
    expectNamesRoundTrip<NoteSortOption>();
    // NoteFilterType has no row in the ordered test, and neither do RelationshipVerdict,
    // ReviewAction, RefreshOutcome and ToolKind. For these the round trip checks that names and
    // values agree, but does not fix the order or the full spelling.
    expectNamesRoundTrip<NoteFilterType>();
    expectNamesRoundTrip<GoalSortOption>();
    expectNamesRoundTrip<OrgSortOption>();
    expectNamesRoundTrip<PeopleSortOption>();
    expectNamesRoundTrip<TagSort>();
    expectNamesRoundTrip<KnowledgeCategory>();
    expectNamesRoundTrip<WeatherUnit>();
    expectNamesRoundTrip<SidebarItem>();
    expectNamesRoundTrip<SidebarSection>();
    expectNamesRoundTrip<NavDestinationId>();
    expectNamesRoundTrip<QuickAddAttribute>();
    expectNamesRoundTrip<EditorWidth>();
    expectNamesRoundTrip<GuideCalloutVariant>();
    expectNamesRoundTrip<MentionTriggerType>();
    expectNamesRoundTrip<TaggableEntityType>();
    expectNamesRoundTrip<ImportEntityType>();
    expectNamesRoundTrip<RelationshipVerdict>();
    expectNamesRoundTrip<ReviewAction>();
    expectNamesRoundTrip<RefreshOutcome>();
    expectNamesRoundTrip<StatsRange>();
    expectNamesRoundTrip<ToolKind>();

    // The stored text is the value's own name, not a snake_case form.
    EXPECT_EQ(enumNameText(TaskSortOption::dueDateDesc), QStringLiteral("dueDateDesc"));
    // The snake_case spelling is the style that wire names use elsewhere, for example "due_date"
    // forms like "no_date". It must not be accepted as a value name, or two spellings of one
    // setting could both be read.
    EXPECT_EQ(enumFromName<TaskSortOption>("due_date_desc"), std::nullopt);
    EXPECT_EQ(enumNameText(RelationshipVerdict::confirmed), QStringLiteral("confirmed"));
    // Names are exact: no case folding.
    EXPECT_EQ(enumFromName<TaskSortOption>("DueDateDesc"), std::nullopt);
}

TEST(EnumCatalogue, PositionsFollowTheListedOrder)
{
    // The size is checked along with both ends: 19 entries counted from zero put the last one,
    // journal, at position 18. Inserting a destination anywhere before journal moves that last
    // position, so the count and the position change together.
    EXPECT_EQ(EnumTraits<NavDestinationId>::entries.size(), 19u);
    EXPECT_EQ(enumPosition(NavDestinationId::today), 0u);
    EXPECT_EQ(enumPosition(NavDestinationId::journal), 18u);
    // Counting from zero gives none, inbox, today, tomorrow, so position 3 is tomorrow. In
    // NavDestinationId tomorrow stands at position 2, because that list has no leading none;
    // positions are meaningful only within their own enum.
    EXPECT_EQ(enumAt<NavCountKind>(3), NavCountKind::tomorrow);
    // NavCountKind has seven values at positions 0 to 6, so 7 is the first position past the end.
    // It gives an empty optional and not the last value.
    EXPECT_EQ(enumAt<NavCountKind>(7), std::nullopt);
}

// Covers the functions that turn a value of one enum into the matching value of another. The match
// is asserted by value or by name, so it holds the meaning fixed even if one of the two enums is
// reordered.
TEST(EnumCatalogue, HintsMapToTheirTargetValues)
{
    // A help-guide step without a callout type shows tip; positions map one to one.
    EXPECT_EQ(guideCalloutVariantOf(std::nullopt), GuideCalloutVariant::tip);
    // Position 1 of "tip, info, note" is info. The optional is dereferenced without a check
    // because CalloutType has three values, so this position exists; shortening that enum to one
    // value would break this precondition.
    EXPECT_EQ(guideCalloutVariantOf(*enumAt<CalloutType>(1)), GuideCalloutVariant::info);
    EXPECT_EQ(guideCalloutVariantOf(CalloutType::note), GuideCalloutVariant::note);

    // Each hint must arrive at the priority of the same name. TaskPriority begins with none, so
    // its low, medium and high stand at positions 1, 2 and 3, and a conversion by bare position
    // would need both enums to line up.
    EXPECT_EQ(taskPriorityOf(PriorityHint::high), TaskPriority::high);
    EXPECT_EQ(taskPriorityOf(PriorityHint::medium), TaskPriority::medium);
    EXPECT_EQ(taskPriorityOf(PriorityHint::low), TaskPriority::low);

    // The hint and its result are different enum types and cannot be compared directly, so their
    // value names are compared instead: weekly must lead to weekly. Looping over the table covers
    // all four hints, and a hint added later is checked as well, provided that the target uses the
    // same name.
    for (const auto &entry : EnumTraits<RecurrenceFrequencyHint>::entries)
        EXPECT_EQ(enumNameText(recurrenceFrequencyOf(entry.value)), enumNameText(entry.value));
}

// Compares the complete text for each of the three warnings, so any change in wording, punctuation
// or spacing has to be made here too.
TEST(EnumCatalogue, NaturalLanguageWarningMessages)
{
    // The escaped quotation marks are part of the message itself and surround the two sample
    // phrases.
    EXPECT_EQ(naturalLanguageWarningMessage(NaturalLanguageWarning::repeatNotUnderstood),
              QStringLiteral(
                  "Could not read that repeat. Try \"every Monday\" or \"every 2 weeks\"."));
    EXPECT_EQ(naturalLanguageWarningMessage(NaturalLanguageWarning::relativeOffsetUnsupported),
              QStringLiteral(
                  "Varnoset cannot schedule from another date yet. Pick the day instead."));
    // The number 8 is part of the compared text, so a message that names a different limit fails
    // here.
    EXPECT_EQ(naturalLanguageWarningMessage(NaturalLanguageWarning::tooManyDates),
              QStringLiteral("That is more than 8 dates. Only the first was used."));
}

} // namespace
