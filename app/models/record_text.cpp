// The on-demand reader of record_text.h, over simdjson's on-demand API. Any text it cannot vouch
// for (malformed, a rule broken, a repeated key, a bad element of a tolerant list) it declines,
// and the tree reader decides: so both readers give the same record or the same error.
// Built for SSE4.2 on x86-64 (this file alone); onDemandAvailable checks the processor.
#include "app/models/record_text.h"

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
#include "app/models/habit.h"
#include "app/models/json_object.h"
#include "app/models/knowledge.h"
#include "app/models/link.h"
#include "app/models/memory.h"
#include "app/models/note.h"
#include "app/models/organization.h"
#include "app/models/person.h"
#include "app/models/pinned_filter.h"
#include "app/models/project.h"
#include "app/models/search.h"
#include "app/models/section.h"
#include "app/models/statistics.h"
#include "app/models/tag.h"
#include "app/models/task.h"
#include "app/models/user.h"
#include "app/models/view_state.h"

#include <simdjson.h>

#include <array>
#include <utility>
#include <vector>

namespace models {
namespace {

namespace od = simdjson::ondemand;

// The on-demand reader does not vouch for the text: the tree reader decides.
struct Decline {};

[[noreturn]] void decline()
{
    throw Decline{};
}

template<typename T, typename Result>
T take(Result &&result)
{
    T value;
    if (std::forward<Result>(result).get(value) != simdjson::SUCCESS)
        decline();
    return value;
}

// Deeper than any record goes; deeper free values are left to the tree reader.
constexpr int kMaxWalkDepth = 512;

// A value no field reads, gone through so that the text is valid JSON wherever the tree
// parser would look.
[[gnu::noinline]] void walk(od::value value, int depth)
{
    if (depth > kMaxWalkDepth)
        decline();
    switch (take<od::json_type>(value.type())) {
    case od::json_type::object:
        for (auto member : take<od::object>(value.get_object())) {
            od::field f = take<od::field>(std::move(member));
            (void)take<std::string_view>(f.unescaped_key());
            walk(f.value(), depth + 1);
        }
        break;
    case od::json_type::array:
        for (auto element : take<od::array>(value.get_array()))
            walk(take<od::value>(std::move(element)), depth + 1);
        break;
    case od::json_type::string: (void)take<std::string_view>(value.get_string()); break;
    case od::json_type::number: (void)take<od::number>(value.get_number()); break;
    case od::json_type::boolean: (void)take<bool>(value.get_bool()); break;
    case od::json_type::null:
        if (!take<bool>(value.is_null()))
            decline();
        break;
    }
}

QString utf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

template<typename T, typename = void>
struct Read;

template<>
struct Read<QString> {
    [[gnu::noinline]] static void read(od::value &v, QString &out) { out = utf8(take<std::string_view>(v.get_string())); }
};

template<>
struct Read<qint64> {
    [[gnu::noinline]] static void read(od::value &v, qint64 &out)
    {
        od::number n = take<od::number>(v.get_number());
        switch (n.get_number_type()) {
        case od::number_type::signed_integer: out = n.get_int64(); return;
        case od::number_type::floating_point_number: {
            const double d = std::trunc(n.get_double());
            if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
                decline();
            out = qint64(d);
            return;
        }
        default: decline(); // above the signed range
        }
    }
};

template<>
struct Read<double> {
    [[gnu::noinline]] static void read(od::value &v, double &out) { out = take<double>(v.get_double()); }
};

template<>
struct Read<bool> {
    [[gnu::noinline]] static void read(od::value &v, bool &out) { out = take<bool>(v.get_bool()); }
};

template<>
struct Read<Timestamp> {
    [[gnu::noinline]] static void read(od::value &v, Timestamp &out)
    {
        const std::string_view s = take<std::string_view>(v.get_string());
        // The common short ASCII form goes to the parser's fast path without a QString.
        std::array<char16_t, 48> wide;
        std::optional<Timestamp> t;
        bool ascii = s.size() <= wide.size();
        for (std::size_t i = 0; ascii && i < s.size(); ++i) {
            if (static_cast<unsigned char>(s[i]) >= 0x80)
                ascii = false;
            else
                wide[i] = char16_t(s[i]);
        }
        if (ascii)
            t = Timestamp::parse(QStringView(wide.data(), qsizetype(s.size())));
        else
            t = Timestamp::parse(utf8(s));
        if (!t)
            decline();
        out = *t;
    }
};

template<>
struct Read<LocalDate> {
    [[gnu::noinline]] static void read(od::value &v, LocalDate &out)
    {
        const QString text = utf8(take<std::string_view>(v.get_string()));
        if (auto d = LocalDate::parse(text)) {
            out = *d;
            return;
        }
        if (auto t = Timestamp::parse(text)) {
            out = LocalDate::of(*t);
            return;
        }
        decline();
    }
};

template<>
struct Read<LocalDateTime> {
    [[gnu::noinline]] static void read(od::value &v, LocalDateTime &out)
    {
        const auto t = LocalDateTime::parse(utf8(take<std::string_view>(v.get_string())));
        if (!t)
            decline();
        out = *t;
    }
};

// The text of an object or a list parsed into the ordered tree, so its key order is kept.
Json parseRaw(std::string_view raw)
{
    auto json = Json::parse(raw.begin(), raw.end(), nullptr, false);
    if (json.is_discarded())
        decline();
    return json;
}

// A free value: containers through their own text, scalars typed as the tree parser types them.
[[gnu::noinline]] Json freeValue(od::value &v)
{
    switch (take<od::json_type>(v.type())) {
    case od::json_type::object: return parseRaw(take<std::string_view>(take<od::object>(v.get_object()).raw_json()));
    case od::json_type::array: return parseRaw(take<std::string_view>(take<od::array>(v.get_array()).raw_json()));
    case od::json_type::string: {
        const std::string_view s = take<std::string_view>(v.get_string());
        return Json(std::string(s));
    }
    case od::json_type::number: {
        od::number n = take<od::number>(v.get_number());
        switch (n.get_number_type()) {
        case od::number_type::signed_integer: {
            const std::int64_t i = n.get_int64();
            return i >= 0 ? Json(std::uint64_t(i)) : Json(i);
        }
        case od::number_type::unsigned_integer: return Json(n.get_uint64());
        default: return Json(n.get_double());
        }
    }
    case od::json_type::boolean: return Json(take<bool>(v.get_bool()));
    case od::json_type::null:
        if (!take<bool>(v.is_null()))
            decline();
        return Json(nullptr);
    }
    decline();
}

template<>
struct Read<JsonValue> {
    [[gnu::noinline]] static void read(od::value &v, JsonValue &out)
    {
        Json json = freeValue(v);
        // Printing, hashing and comparing walk the value recursively: absurd nesting is refused.
        if (jsonDepth(json) > kMaxJsonDepth)
            decline();
        out = JsonValue(std::move(json));
    }
};

template<>
struct Read<JsonObject> {
    [[gnu::noinline]] static void read(od::value &v, JsonObject &out)
    {
        out = JsonObject(parseRaw(take<std::string_view>(take<od::object>(v.get_object()).raw_json())));
    }
};

// Set by the field being read: the position of the enum value a text outside the table reads as.
thread_local int g_enumFallback = -1;

template<typename E>
struct Read<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(od::value &v, E &out)
    {
        const std::string_view text = take<std::string_view>(v.get_string());
        if (auto e = enumFromWire<E>(text))
            out = *e;
        else if (g_enumFallback >= 0)
            out = EnumTraits<E>::entries[std::size_t(g_enumFallback)].value;
        else
            decline();
    }
};

template<typename T>
struct Read<QList<T>> {
    static void read(od::value &v, QList<T> &out)
    {
        out.clear();
        for (auto element : take<od::array>(v.get_array())) {
            od::value ev = take<od::value>(std::move(element));
            T value{};
            Read<T>::read(ev, value);
            out.push_back(std::move(value));
        }
    }
};

template<typename T>
struct Read<QSet<T>> {
    static void read(od::value &v, QSet<T> &out)
    {
        QList<T> list;
        Read<QList<T>>::read(v, list);
        out = QSet<T>(list.begin(), list.end());
    }
};

template<typename T>
struct Read<QMap<QString, T>> {
    static void read(od::value &v, QMap<QString, T> &out)
    {
        out.clear();
        for (auto member : take<od::object>(v.get_object())) {
            od::field f = take<od::field>(std::move(member));
            QString key = utf8(take<std::string_view>(f.unescaped_key()));
            od::value fv = f.value();
            T value{};
            Read<T>::read(fv, value);
            out.insert(std::move(key), std::move(value));
        }
    }
};

template<typename R>
void readObject(od::object object, R &record);

template<typename R>
struct Read<R, std::enable_if_t<Record<R>>> {
    static void read(od::value &v, R &out)
    {
        out = R{};
        readObject(take<od::object>(v.get_object()), out);
    }
};

template<typename R>
inline constexpr auto kFields = R::fields();

template<typename R, std::size_t I>
void readFieldAt(void *target, od::value &v)
{
    R &record = *static_cast<R *>(target);
    constexpr auto f = std::get<I>(kFields<R>);
    using M = typename decltype(f)::Member;
    const bool isNull = take<bool>(v.is_null());
    if constexpr (detail::IsPatch<M>::value) {
        if (isNull) {
            record.*f.member = cleared;
        } else {
            typename M::value_type value{};
            g_enumFallback = f.fallback;
            Read<typename M::value_type>::read(v, value);
            record.*f.member = M(std::move(value));
        }
    } else if (isNull) {
        if (f.has(kRequired))
            decline();
        if constexpr (detail::IsOptional<M>::value)
            record.*f.member = std::nullopt;
    } else if constexpr (detail::IsOptional<M>::value) {
        typename M::value_type value{};
        g_enumFallback = f.fallback;
        Read<typename M::value_type>::read(v, value);
        record.*f.member = std::move(value);
    } else {
        g_enumFallback = f.fallback;
        Read<M>::read(v, record.*f.member);
    }
}

template<typename R, std::size_t I>
void absentAt(void *target)
{
    R &record = *static_cast<R *>(target);
    constexpr auto f = std::get<I>(kFields<R>);
    using M = typename decltype(f)::Member;
    if constexpr (detail::IsPatch<M>::value) {
        record.*f.member = M();
    } else {
        if (f.has(kRequired))
            decline();
        if constexpr (detail::IsOptional<M>::value)
            record.*f.member = std::nullopt;
    }
}

// What the object walk needs of a record type, without its type: one walk serves every record.
struct ObjectTable {
    std::size_t size;
    const std::string_view *keys;
    void (*const *reads)(void *, od::value &);
    void (*const *absents)(void *);
    const std::unordered_map<std::string_view, int> &(*index)();
};

template<typename R>
struct Table {
    static constexpr std::size_t N = detail::fieldCount<R>();
    using ReadFn = void (*)(void *, od::value &);
    using AbsentFn = void (*)(void *);

    template<std::size_t... I>
    static constexpr std::array<ReadFn, N> reads(std::index_sequence<I...>)
    {
        return {&readFieldAt<R, I>...};
    }
    template<std::size_t... I>
    static constexpr std::array<AbsentFn, N> absents(std::index_sequence<I...>)
    {
        return {&absentAt<R, I>...};
    }
    template<std::size_t... I>
    static constexpr std::array<std::string_view, N> keys(std::index_sequence<I...>)
    {
        return {std::get<I>(kFields<R>).key.view()...};
    }

    static constexpr auto kReads = reads(std::make_index_sequence<N>());
    static constexpr auto kAbsents = absents(std::make_index_sequence<N>());
    static constexpr auto kKeys = keys(std::make_index_sequence<N>());
    static constexpr ObjectTable kTable{N, kKeys.data(), kReads.data(), kAbsents.data(),
                                        &detail::keyIndex<R>};
};

[[gnu::noinline]] void readObjectWith(od::object object, void *record, const ObjectTable &t)
{
    constexpr std::size_t kInline = 128;
    std::array<bool, kInline> seenInline{};
    std::vector<bool> seenMore(t.size > kInline ? t.size : 0);
    const auto seen = [&](std::size_t i) -> bool {
        return t.size > kInline ? bool(seenMore[i]) : seenInline[i];
    };
    const auto mark = [&](std::size_t i) {
        if (t.size > kInline)
            seenMore[i] = true;
        else
            seenInline[i] = true;
    };
    std::size_t next = 0; // where the table's order expects the next key
    for (auto member : object) {
        od::field f = take<od::field>(std::move(member));
        const std::string_view key = take<std::string_view>(f.unescaped_key());
        std::size_t index;
        if (next < t.size && t.keys[next] == key) {
            index = next;
        } else {
            const auto &lookup = t.index();
            auto hit = lookup.find(key);
            if (hit == lookup.end()) {
                walk(f.value(), 1);
                continue;
            }
            index = std::size_t(hit->second);
        }
        // A repeated key: the tree keeps the last value in the first one's place.
        if (seen(index))
            decline();
        mark(index);
        next = index + 1;
        od::value value = f.value();
        t.reads[index](record, value);
    }
    for (std::size_t i = 0; i < t.size; ++i)
        if (!seen(i))
            t.absents[i](record);
}

template<typename R>
void readObject(od::object object, R &record)
{
    readObjectWith(object, &record, Table<R>::kTable);
}

// One parser per thread, and the text copied once into padded memory the parser may overread.
struct Reader {
    od::parser parser;
    std::vector<char> padded;

    simdjson::padded_string_view pad(std::string_view text)
    {
        const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
        if (padded.size() < need)
            padded.resize(need);
        std::copy(text.begin(), text.end(), padded.begin());
        std::fill_n(padded.begin() + std::ptrdiff_t(text.size()), simdjson::SIMDJSON_PADDING, '\0');
        return simdjson::padded_string_view(padded.data(), text.size(), padded.size());
    }
    // Memory of a very large text is not kept for the thread's life.
    void release(std::size_t size)
    {
        constexpr std::size_t kKeptBytes = 64u << 20;
        if (size > kKeptBytes) {
            parser = od::parser();
            std::vector<char>().swap(padded);
        }
    }
};

Reader &reader()
{
    thread_local Reader r;
    return r;
}

// The root done, nothing but white space may follow.
void expectEnd(od::document &doc)
{
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
        decline();
}

template<typename Body>
auto withDocument(std::string_view text, Body body) -> std::optional<decltype(body(std::declval<od::document &>()))>
{
    if (!readers::onDemandAvailable())
        return std::nullopt;
    Reader &r = reader();
    std::optional<decltype(body(std::declval<od::document &>()))> result;
    try {
        od::document doc = take<od::document>(r.parser.iterate(r.pad(text)));
        result = body(doc);
        expectEnd(doc);
    } catch (const Decline &) {
        result.reset();
    }
    r.release(text.size());
    return result;
}

template<typename R>
QList<R> readArray(od::array array)
{
    QList<R> records;
    for (auto element : array) {
        R record{};
        readObject(take<od::object>(take<od::value>(std::move(element)).get_object()), record);
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace

template<Record R>
std::optional<R> readers::onDemand(std::string_view text)
{
    return withDocument(text, [](od::document &doc) {
        R record{};
        readObject(take<od::object>(doc.get_object()), record);
        return record;
    });
}

template<Record R>
std::optional<QList<R>> readers::onDemandList(std::string_view text, std::string_view member)
{
    return withDocument(text, [member](od::document &doc) {
        if (member.empty())
            return readArray<R>(take<od::array>(doc.get_array()));
        QList<R> records;
        bool found = false;
        for (auto m : take<od::object>(doc.get_object())) {
            od::field f = take<od::field>(std::move(m));
            const std::string_view key = take<std::string_view>(f.unescaped_key());
            if (key == member) {
                if (found)
                    decline(); // repeated: the tree reader keeps the last
                found = true;
                records = readArray<R>(take<od::array>(f.value().get_array()));
            } else {
                walk(f.value(), 1);
            }
        }
        if (!found)
            decline();
        return records;
    });
}

bool readers::parseOnly(std::string_view text)
{
    return withDocument(text, [](od::document &doc) {
               walk(take<od::value>(doc.get_value()), 0);
               return true;
           })
        .value_or(false);
}

#define MODELS_DEFINE_TEXT_READER(R)                                                               \
    template std::optional<R> readers::onDemand<R>(std::string_view);                              \
    template std::optional<QList<R>> readers::onDemandList<R>(std::string_view, std::string_view)

#define MODELS_TEXT_READERS(X)                                                                     \
    X(AppVersionInfo); X(Area); X(AreaWithProjects); X(CreateAreaRequest); X(UpdateAreaRequest);   \
    X(AuthResponse); X(AuthState); X(GoogleSignInResult); X(CalendarPreference);                   \
    X(DateEntitiesResponse); X(DateEntity); X(GoogleAccount); X(GoogleCalendar);                   \
    X(GoogleCalendarEvent); X(GoogleEventAttendee); X(GoogleEventDateTime);                        \
    X(GoogleEventOrganizer); X(ChatMessage); X(ChatSession); X(ToolCallState);                     \
    X(ChatStreamEvent::MessageSaved); X(ChatStreamEvent::ToolCallStart);                           \
    X(ChatStreamEvent::ToolApprovalRequired); X(ChatStreamEvent::ToolCallResult);                  \
    X(ChatStreamEvent::ToolLimitReached); X(ChatStreamEvent::ContentDelta);                        \
    X(ChatStreamEvent::MessageComplete); X(ChatStreamEvent::Error);                                \
    X(ChatStreamEvent::SessionInfo); X(ChatStreamEvent::PersonaDetected);                          \
    X(DateRange); X(EntityVersion); X(NoteVersionDetail); X(TaskVersionDetail); X(Favorite);       \
    X(Achievement); X(GamificationProgress); X(GamificationStats); X(XpAwardResult);               \
    X(CreateGoalRequest); X(Goal); X(GoalProgressEntry); X(GoalProgressRequest);                   \
    X(GoalTaskProgress); X(GoalTasksResponse); X(UpdateGoalRequest); X(CheckinRequest);            \
    X(CheckinResponse); X(CreateHabitRequest); X(Habit); X(HabitCheckin);                          \
    X(HabitCheckinRecordsResponse); X(HabitDaySummary); X(HabitHistoryResponse);                   \
    X(HabitReminder); X(UpdateHabitRequest); X(CoreFact); X(KnowledgeEntity); X(KnowledgePatch);   \
    X(PatchStatsResponse); X(ProfileSummaryResponse); X(Backlink); X(CreateLinkRequest);           \
    X(EntityLink); X(LinkedEntity); X(RankedEdge); X(HiddenDate); X(Memory); X(MemoryFeedback);    \
    X(MemoryHistoryResponse); X(MemorySourceItem); X(SuppressedItem); X(TodayMemoryResponse);      \
    X(Attachment); X(CreateNoteRequest); X(Note); X(UpdateNoteRequest);                            \
    X(CreateOrganizationRequest); X(Organization); X(UpdateOrganizationRequest);                   \
    X(CreatePersonRequest); X(Person); X(PersonWithOrg); X(UpdatePersonRequest);                   \
    X(CreatePinnedFilterRequest); X(FilterCriteria); X(PinnedFilter);                              \
    X(UpdatePinnedFilterRequest); X(CreateProjectRequest); X(Project); X(ProjectWithSubprojects);  \
    X(UpdateProjectRequest); X(HybridSearchResponse); X(HybridSearchResult); X(SearchResponse);    \
    X(SearchResult); X(CreateSectionRequest); X(Section); X(UpdateSectionRequest);                 \
    X(AnalyticsStats); X(AreaAnalyticsSummary); X(AreasAnalyticsData); X(DayOfWeekDataPoint);      \
    X(EngagementStats); X(HourlyDataPoint); X(NoteStats); X(ProjectAnalyticsSummary);              \
    X(ProjectsAnalyticsData); X(RhythmCell); X(StreakInfo); X(StreaksData); X(TaskHistoryData);    \
    X(TaskHistoryPoint); X(TaskStats); X(TimePatternsData); X(TopProjectSummary);                  \
    X(YearlySummaryData); X(CreateTagRequest); X(EntityTagAssociation); X(MergeTagsRequest);       \
    X(MergeTagsResponse); X(Tag); X(TagContentItem); X(TagContents); X(UpdateTagRequest);          \
    X(CreateTaskRequest); X(SetRecurrenceRequest); X(Task); X(UpdateTaskRequest);                  \
    X(SessionSummary); X(User); X(GoalCelebration); X(InScreenFindState);                          \
    X(MemoriesHistoryState); X(OnboardingState)

MODELS_TEXT_READERS(MODELS_DEFINE_TEXT_READER);

} // namespace models
