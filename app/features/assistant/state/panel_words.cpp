/*
 * Builds the assistant panel's texts and values from plain inputs: the clock, a name, counts, a
 * route, a stored message or a tool's arguments. The functions keep no state between calls apart
 * from constant tables built once, so they can be called in any order. Absent content comes back
 * as nullopt or an empty list. Only the approval subject reaches outside, through the lookup the
 * caller passes in.
 */
#include "app/features/assistant/state/panel_words.h"

#include "app/features/assistant/state/tool_words.h"
#include "toolkit/json/json.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace assistant {

QString assistantGreeting(QTime localTime)
{
    // An invalid QTime reports hour -1 and so reads as morning. The two tests leave 12:00 to 16:59
    // for the afternoon.
    if (localTime.hour() < 12)
        return QStringLiteral("Good morning");
    if (localTime.hour() >= 17)
        return QStringLiteral("Good evening");
    return QStringLiteral("Good afternoon");
}

QString greetingLine(QTime localTime, const std::optional<QString> &displayName)
{
    // "Ada Lovelace" gives "Ada". The fallback word depends on the optional alone, not on what the
    // name contains.
    const QString name = displayName ? displayName->section(u' ', 0, 0) : QStringLiteral("there");
    return assistantGreeting(localTime) + QStringLiteral(", ") + name;
}

const QList<PromptTile> &promptTiles()
{
    static const QList<PromptTile> tiles{
        {0xE05B, QStringLiteral("New task"), QStringLiteral("Create a new task")},
        {0xEFAE, QStringLiteral("New note"), QStringLiteral("Create a new note")},
        {0xF4BC, QStringLiteral("My day"), QStringLiteral("What's on my schedule today?")},
        {0xF07B, QStringLiteral("Priorities"), QStringLiteral("What should I focus on today?")},
    };
    return tiles;
}

std::optional<Suggestion> overdueRescheduleSuggestion(int overdueCount)
{
    if (overdueCount <= 0)
        return std::nullopt;
    // One task has its own sentence because the counted form below is worded for a plural.
    if (overdueCount == 1)
        return Suggestion{QStringLiteral("Reschedule the task I missed"), SuggestionKind::overdue};
    return Suggestion{QStringLiteral("Reschedule my %1 overdue tasks").arg(overdueCount), SuggestionKind::overdue};
}

QList<Suggestion> homeSuggestions(const QString &routeLocation, int overdueCount)
{
    struct Pair {
        const char *word;
        const char *first;
        const char *second;
    };
    // The words are searched for anywhere in the route and the first row that matches wins, so the
    // order of the rows decides for a route holding two of them.
    static constexpr Pair kPairs[] = {
        {"notes", "Summarise my recent notes", "What did I write about last week?"},
        {"calendar", "Find a free slot tomorrow", "Block two hours for deep work"},
        {"people", "Who should I follow up with?", "Show tasks linked to a person"},
    };
    QList<Suggestion> suggestions;
    if (std::optional<Suggestion> overdue = overdueRescheduleSuggestion(overdueCount))
        suggestions.push_back(*overdue);
    // The pair for a route that matches no row.
    const char *first = "What should I do first today?";
    const char *second = "Plan the rest of my week";
    for (const Pair &pair : kPairs)
        if (routeLocation.contains(QLatin1String(pair.word))) {
            first = pair.first;
            second = pair.second;
            break;
        }
    // With an overdue suggestion the list holds one entry here and ends at three; without one it
    // ends at two.
    for (const char *text : {first, second})
        if (suggestions.size() < 3)
            suggestions.push_back({QString::fromUtf8(text), SuggestionKind::screen});
    return suggestions;
}

std::optional<QString> learnedBannerText(int pendingCount)
{
    if (pendingCount <= 0)
        return std::nullopt;
    return QStringLiteral("I learned %1 %2").arg(pendingCount).arg(pendingCount == 1 ? u"thing" : u"things");
}

qreal typingDotRise(std::optional<qreal> phase, int index)
{
    if (!phase)
        return 0;
    // Each dot runs 0.15 of a cycle ahead of the one before it. Phase 0.9 for dot 1 gives 1.05,
    // which wraps to 0.05.
    qreal at = std::fmod(*phase + 0.15 * index, 1.0);
    // fmod keeps the sign of its input, so a negative phase has to be moved up: -0.25 becomes
    // 0.75.
    if (at < 0)
        at += 1;
    // Half a sine wave over the cycle: 0 at the start, 1 at 0.5 and back towards 0 at the end, so
    // the wrap shows no jump.
    return std::sin(at * std::numbers::pi);
}

QList<models::ToolCallState> storedToolCalls(const models::ChatMessage &message)
{
    QList<models::ToolCallState> calls;
    if (!message.toolCalls)
        return calls;
    // The object's keys are the call ids. An entry that is not an object still gives a step, with
    // the name "unknown" and neither result nor error.
    for (const auto &[key, value] : message.toolCalls->json().items()) {
        models::ToolCallState call;
        call.id = QString::fromStdString(key);
        call.isComplete = true;
        const Json *name = value.is_object() ? toolkit::json::member(value, "name") : nullptr;
        call.name = name && name->is_string() ? toolkit::json::toQString(name->get<std::string>())
                                              : QStringLiteral("unknown");
        // A result counts only as an object and an error only as a string; other types leave the
        // field unset.
        if (const Json *result = value.is_object() ? toolkit::json::member(value, "result") : nullptr;
            result && result->is_object())
            call.result = models::JsonObject(*result);
        if (const Json *error = value.is_object() ? toolkit::json::member(value, "error") : nullptr;
            error && error->is_string())
            call.error = toolkit::json::toQString(error->get<std::string>());
        calls.push_back(std::move(call));
    }
    return calls;
}

namespace {

bool looksLikeUuid(const QString &text)
{
    // Compiled once and kept. The anchors make the whole text match, so a title that merely
    // contains a UUID is still shown.
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return uuid.match(text).hasMatch();
}

// The trimmed text of an argument; a missing key, a value that is not a string and a blank string
// all read as none.
std::optional<QString> textArgument(const models::JsonObject &arguments, const QString &key)
{
    const Json *value = arguments.value(key.toStdString());
    if (!value || !value->is_string())
        return std::nullopt;
    const QString text = toolkit::json::toQString(value->get<std::string>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> approvalSubjectText(const QString &toolName, const std::optional<models::JsonObject> &arguments,
                                           const TitleLookup &lookup)
{
    if (!arguments || arguments->isEmpty())
        return std::nullopt;
    const ToolLabels labels = toolLabelsFor(toolName);
    // A tool that names its target by id is settled here. When the id is missing or the lookup
    // finds nothing the subject stays empty, and the title argument is not used instead.
    if (labels.targetIdKey) {
        const std::optional<QString> id = textArgument(*arguments, *labels.targetIdKey);
        if (!id || !lookup)
            return std::nullopt;
        return lookup(*id);
    }
    // Tried in this order. A value that looks like a UUID does not end the search: with a UUID as
    // title and "Trip" as name, the subject is "Trip".
    for (const char *key : {"title", "name", "summary"}) {
        const std::optional<QString> text = textArgument(*arguments, QString::fromLatin1(key));
        if (text && !looksLikeUuid(*text))
            return text;
    }
    return std::nullopt;
}

} // namespace assistant
