// Arbitrary bytes into the JSON readers of the records that come from the server. A read may
// fail, but must never crash, leak or trip a sanitizer; what reads must write, print and hash.
// Differential: the on-demand text reader and the tree reader get the same text, as every record
// the server sends; what the on-demand reader reads the tree reader must read to an equal record
// that writes the same text, and what the tree reader refuses the on-demand reader must not read.
#include "app/models/action_permission.h"
#include "app/models/app_version.h"
#include "app/models/area.h"
#include "app/models/auth.h"
#include "app/models/calendar.h"
#include "app/models/chat.h"
#include "app/models/date_range.h"
#include "app/models/entity_version.h"
#include "app/models/favorite.h"
#include "app/models/gamification.h"
#include "app/models/goal.h"
#include "app/models/goal_tasks.h"
#include "app/models/habit.h"
#include "app/models/knowledge.h"
#include "app/models/link.h"
#include "app/models/memory.h"
#include "app/models/note.h"
#include "app/models/organization.h"
#include "app/models/person.h"
#include "app/models/pinned_filter.h"
#include "app/models/project.h"
#include "app/models/record_text.h"
#include "app/models/search.h"
#include "app/models/section.h"
#include "app/models/statistics.h"
#include "app/models/tag.h"
#include "app/models/task.h"
#include "app/models/user.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace {

using namespace models;
using E = ChatStreamEvent;

template<typename... R>
struct Types {};

// Every record read from the server, whole or as part of a reply; requests and screen state are
// never read.
using ServerRecords = Types<
    // account and chat
    ActionPermission, AppVersionInfo, AuthResponse, GoogleSignInResult, SessionSummary, User, ChatMessage,
    ChatSession, E::MessageSaved, E::ToolCallStart, E::ToolApprovalRequired, E::ToolCallResult,
    E::ToolLimitReached, E::ContentDelta, E::MessageComplete, E::Error, E::SessionInfo,
    E::PersonaDetected,
    // habits, goals and gamification
    Achievement, GamificationProgress, GamificationStats, XpAwardResult, Goal, GoalProgressEntry,
    GoalTaskProgress, GoalTasksResponse, CheckinResponse, Habit, HabitCheckin,
    HabitCheckinRecordsResponse, HabitDaySummary, HabitHistoryResponse, HabitReminder,
    // notes, knowledge, memories, links and favourites
    Favorite, CoreFact, KnowledgeEntity, KnowledgePatch, PatchStatsResponse,
    ProfileSummaryResponse, Backlink, EntityLink, LinkedEntity, RankedEdge, WorkspaceGraphNode,
    WorkspaceGraph, HiddenDate, Memory,
    MemoryFeedback, MemoryHistoryResponse, MemorySourceItem, SuppressedItem, TodayMemoryResponse,
    Attachment, Note,
    // people, filters, search and tags
    Organization, Person, PersonWithOrg, FilterCriteria, PinnedFilter, HybridSearchResponse,
    HybridSearchResult, SearchResponse, SearchResult, EntityTagAssociation, MergeTagsResponse, Tag,
    TagContentItem, TagContents,
    // statistics and calendars
    CalendarPreference, DateEntitiesResponse, DateEntity, GoogleAccount, GoogleCalendar,
    GoogleCalendarEvent, GoogleEventAttendee, GoogleEventDateTime, GoogleEventOrganizer,
    AnalyticsStats, AreaAnalyticsSummary, AreasAnalyticsData, DayOfWeekDataPoint, EngagementStats,
    HourlyDataPoint, NoteStats, ProjectAnalyticsSummary, ProjectsAnalyticsData, RhythmCell,
    StreakInfo, StreaksData, TaskHistoryData, TaskHistoryPoint, TaskStats, TimePatternsData,
    TopProjectSummary, YearlySummaryData,
    // tasks, projects, areas and versions
    AreaWithProjects, Area, DateRange, EntityVersion, NoteVersionDetail, TaskVersionDetail,
    Project, ProjectWithSubprojects, Section, Task>;

// The records read as lists, bare or under the reply's member.
struct ListCase {
    void (*compare)(std::string_view text, std::string_view member);
    std::string_view member;
};

// Whole arrays are read for these; of a longer array only the first elements are read one by
// one as every record, to keep each input fast.
constexpr std::size_t kElementsRead = 8;

// What a record writes, it reads back equal; its printed form and hash do not crash.
template<typename R>
void exercise(const R &record)
{
    const Json written = toJson(record);
    (void)toString(record);
    (void)hashRecord(record);
    auto again = tryFromJson<R>(written);
    if (!again || !(*again == record))
        __builtin_trap();
}

// The keys of the text: each string followed by a colon, its escapes left as written. A cheap
// scan, so that an input is read as the records it names rather than as all of them.
std::vector<std::string_view> keysIn(std::string_view text)
{
    std::vector<std::string_view> keys;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"')
            continue;
        std::size_t end = i + 1;
        while (end < text.size() && text[end] != '"')
            end += text[end] == '\\' ? 2 : 1;
        if (end >= text.size())
            break;
        std::size_t after = end + 1;
        while (after < text.size()
               && (text[after] == ' ' || text[after] == '\t' || text[after] == '\n'
                   || text[after] == '\r'))
            ++after;
        if (after < text.size() && text[after] == ':')
            keys.push_back(text.substr(i + 1, end - i - 1));
        i = end;
    }
    return keys;
}

// Read as every input, whatever its keys: the paths of absent fields, unknown keys and escaped
// keys.
template<typename R>
constexpr bool kAlwaysRead = std::is_same_v<R, Task> || std::is_same_v<R, Note>
                             || std::is_same_v<R, Habit> || std::is_same_v<R, FilterCriteria>;

// The keys of one input as their hashes, sorted. A search with string comparisons for every
// field of every record took a third of each run, and a set of the keys' text, with each field's
// key hashed anew, still one part in fifteen; the fields' hashes are taken once. Two keys of one
// hash only have a record read that need not be.
using KeySet = std::vector<std::size_t>;

std::size_t keyHash(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

bool holds(const KeySet &keys, std::size_t hash)
{
    return std::binary_search(keys.begin(), keys.end(), hash);
}

template<typename R>
struct FieldHashes {
    std::vector<std::size_t> required;
    std::vector<std::size_t> optional;
};

template<typename R>
const FieldHashes<R> &fieldHashes()
{
    static const FieldHashes<R> hashes = [] {
        FieldHashes<R> h;
        static constexpr auto fields = R::fields();
        fields.apply([&](const auto &...f) {
            ((f.has(kRequired) ? h.required : h.optional).push_back(keyHash(f.key.view())), ...);
        });
        return h;
    }();
    return hashes;
}

// The text names the record: every key it requires, or for a record that requires none, any of
// its keys.
template<typename R>
bool names(const KeySet &keys)
{
    const FieldHashes<R> &fields = fieldHashes<R>();
    const auto has = [&keys](std::size_t hash) { return holds(keys, hash); };
    if (!fields.required.empty())
        return std::all_of(fields.required.begin(), fields.required.end(), has);
    return std::any_of(fields.optional.begin(), fields.optional.end(), has);
}

// `json`: the tree parser's reading of `text`, null when it is not JSON.
template<typename R>
void compareReaders(std::string_view text, const Json *json, const KeySet &keys)
{
    if constexpr (!kAlwaysRead<R>) {
        // JSON other than an object is no record: the records always read check that it is not
        // read as one.
        if ((json && !json->is_object()) || !names<R>(keys))
            return;
    }
    const std::optional<R> fast = readers::onDemand<R>(text);
    // The tree reader is fromJson over the tree parse; a value that is not an object fails it.
    std::optional<R> tree;
    if (json && json->is_object())
        tree = tryFromJson<R>(*json);
    if (fast) {
        if (!tree || !(*fast == *tree) || encode(*fast) != encode(*tree)
            || hashRecord(*fast) != hashRecord(*tree))
            __builtin_trap();
    }
    if (tree)
        exercise(*tree);
    // The entry gives the tree reader's answer whenever the on-demand reader declines. Text that
    // is not JSON only the on-demand reader is asked about, above: the tree readers parse it as
    // `json` was parsed, and most inputs are such text.
    if constexpr (kAlwaysRead<R>) {
        if (json && !fast && tree != tryDecode<R>(text))
            __builtin_trap();
    }
}

template<typename... R>
void compareAll(Types<R...>, std::string_view text, const Json *json, const KeySet &keys)
{
    (compareReaders<R>(text, json, keys), ...);
}

// Records the on-demand reader vouched for are the tree reader's, which must read the text too.
template<typename R>
void expectTreeList(const QList<R> &fast, std::string_view text, std::string_view member)
{
    try {
        if (!(fast == readers::treeList<R>(text, member)))
            __builtin_trap();
    } catch (const RecordReadError &) {
        __builtin_trap();
    }
}

template<typename R>
void compareList(std::string_view text, std::string_view member)
{
    if (const auto fast = readers::onDemandList<R>(text, member))
        expectTreeList(*fast, text, member);
}

// Stored collections (name -> record): what the on-demand reader reads whole is the tree's, and
// the entry skips exactly the rows the tree reader skips.
template<typename R>
void compareMembers(std::string_view text, const Json *json)
{
    const auto fast = readers::onDemandMembers<R>(text);
    // The tree reader and the entry refuse all else than a JSON object outright.
    if (!json || !json->is_object()) {
        if (fast)
            __builtin_trap();
        return;
    }
    QStringList treeSkipped;
    std::optional<QList<R>> tree;
    try {
        tree = readers::treeMembers<R>(text, treeSkipped);
    } catch (const RecordReadError &) {
    }
    if (fast && (!tree || !treeSkipped.isEmpty() || !(*fast == *tree)))
        __builtin_trap();
    QStringList skipped;
    std::optional<QList<R>> entry;
    try {
        entry = decodeMembers<R>(text, skipped);
    } catch (const RecordReadError &) {
    }
    if (entry.has_value() != tree.has_value())
        __builtin_trap();
    if (entry && (!(*entry == *tree) || skipped != treeSkipped))
        __builtin_trap();
}

// A list read for the cache: its records are the strict list's, and its collection holds every
// element under its id, as the cache's tree writer names and places them.
template<typename R>
void compareListCollection(std::string_view text, std::string_view member)
{
    const auto fast = readers::onDemandListCollection<R>(text, member);
    if (!fast)
        return;
    expectTreeList(fast->records, text, member);
    const auto parsed = toolkit::json::tryParse(text);
    const auto collection = toolkit::json::tryParse(fast->collection);
    if (!parsed || !collection)
        __builtin_trap();
    const Json &rows = member.empty() ? *parsed : parsed->at(std::string(member));
    Json expected = Json::object();
    for (const Json &row : rows)
        expected[row.at("id").get<std::string>()] = row;
    if (!(*collection == expected))
        __builtin_trap();
}

constexpr ListCase kLists[] = {
    {&compareListCollection<Task>, {}}, {&compareListCollection<Task>, "tasks"},
    {&compareListCollection<Section>, {}},
    {&compareList<Task>, {}},           {&compareList<Task>, "tasks"},
    {&compareList<Note>, {}},           {&compareList<Habit>, "habits"},
    {&compareList<Tag>, {}},            {&compareList<Memory>, "memories"},
    {&compareList<ChatMessage>, "messages"}, {&compareList<Favorite>, {}},
};

// A list reader declines text that holds no such list at once; it is asked only about text that
// may: an array for a bare list, a key of the member's name (or any escaped key) otherwise.
bool mayHoldList(std::string_view text, const KeySet &keys, bool escapedKeys,
                 std::string_view member)
{
    if (member.empty()) {
        const std::size_t first = text.find_first_not_of(" \t\n\r");
        return first != std::string_view::npos && text[first] == '[';
    }
    return escapedKeys || holds(keys, keyHash(member));
}

void compareText(std::string_view text, const Json *json)
{
    // Text the on-demand reader does not even index, as most inputs, every reader declines at
    // that first step before anything of its own: one record's stands for them all, and one
    // collection's for the members' entry, which reads large text in pieces.
    if (!json && !readers::indexes(text)) {
        compareReaders<Task>(text, json, {});
        compareMembers<Task>(text, json);
        return;
    }
    const std::vector<std::string_view> found = keysIn(text);
    KeySet keys;
    keys.reserve(found.size());
    for (std::string_view key : found)
        keys.push_back(keyHash(key));
    std::sort(keys.begin(), keys.end());
    const bool escapedKeys = std::any_of(found.begin(), found.end(), [](std::string_view key) {
        return key.find('\\') != std::string_view::npos;
    });
    compareAll(ServerRecords{}, text, json, keys);
    for (const ListCase &c : kLists)
        if (mayHoldList(text, keys, escapedKeys, c.member))
            c.compare(text, c.member);
    compareMembers<Task>(text, json);
    compareMembers<Section>(text, json);
}

void readStreamEvent(const Json &json)
{
    try {
        const auto event = ChatStreamEvent::fromJson(json);
        (void)toString(event);
        (void)hashRecord(event);
        if (!(event == event))
            __builtin_trap();
    } catch (const RecordReadError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto json = toolkit::json::tryParse(text);
    compareText(text, json ? &*json : nullptr);
    if (!json)
        return 0;
    readStreamEvent(*json);
    if (json->is_array()) {
        std::size_t read = 0;
        for (const auto &element : *json) {
            if (read++ == kElementsRead)
                break;
            readStreamEvent(element);
            // The element is what its text parses to: written and read back, a tree is the same.
            compareText(toolkit::json::dump(element), &element);
        }
    }
    return 0;
}
