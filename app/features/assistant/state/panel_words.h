#pragma once
// What the assistant panel says and reads, apart from its widgets: the home card's greeting and
// suggestions, the learned-knowledge banner, the typing dots' motion, the stored tool calls of a
// message as steps, and the subject line of an approval.

#include "app/models/chat.h"

#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

namespace assistant {

// "Good morning" before noon, "Good evening" from 17:00, "Good afternoon" between.
[[nodiscard]] QString assistantGreeting(QTime localTime);
// The greeting, ", " and the first word of the display name; "there" with nobody signed in.
[[nodiscard]] QString greetingLine(QTime localTime, const std::optional<QString> &displayName);

struct PromptTile {
    char32_t glyph;
    QString label;
    QString prompt;
};
[[nodiscard]] const QList<PromptTile> &promptTiles();

enum class SuggestionKind { overdue, screen };
struct Suggestion {
    QString text;
    SuggestionKind kind = SuggestionKind::screen;
    friend bool operator==(const Suggestion &, const Suggestion &) = default;
};
// None for no overdue task.
[[nodiscard]] std::optional<Suggestion> overdueRescheduleSuggestion(int overdueCount);
// The overdue suggestion first, then the pair of the screen behind the panel: three at most.
[[nodiscard]] QList<Suggestion> homeSuggestions(const QString &routeLocation, int overdueCount);

// "I learned 1 thing", "I learned 3 things"; none for nothing to review.
[[nodiscard]] std::optional<QString> learnedBannerText(int pendingCount);

// How far dot `index` (0 … 2) of the typing dots is through its rise, 0 … 1; 0 without a phase.
[[nodiscard]] qreal typingDotRise(std::optional<qreal> phase, int index);

// A message's stored tool calls as finished steps, in the stored order; "unknown" without a name.
[[nodiscard]] QList<models::ToolCallState> storedToolCalls(const models::ChatMessage &message);

// The item an approval is about, by its id: the first loaded list that has it names it.
using TitleLookup = std::function<std::optional<QString>(const QString &id)>;
// The title, name or summary argument (blank ones and UUIDs skipped); for a tool that changes an
// item by id, that item's name through `lookup`.
[[nodiscard]] std::optional<QString> approvalSubjectText(const QString &toolName,
                                                         const std::optional<models::JsonObject> &arguments,
                                                         const TitleLookup &lookup);

} // namespace assistant
