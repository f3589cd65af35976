#pragma once
// The local stand-in for the assistant's model: a pure planner from the user's message, its
// mentions and the caller's items to the tool calls a reply makes and the kind of words it ends
// with. The same message over the same items always gives the same plan.
//
// The message is read lower-cased, its spaces collapsed and its end punctuation dropped; the
// first of these that matches decides:
//   create / add / new task X [today, tomorrow, a weekday, YYYY-MM-DD] ["urgent"]; remind me
//     to X                                     create_task {"title", "due_date"?, "priority"?}
//   create / write / new note X; "note:" X     create_note {"title", "content"}
//   complete / mark X done; delete task X; move X to a date
//                                              complete_task, delete_task, update_task
//   reschedule my overdue tasks / the task I missed
//                                              get_tasks {"filter": "overdue"}, then update_task
//                                              per task, due today, oldest first
//   schedule today; focus / do first today; plan my week
//                                              get_tasks {"filter": "today" or "next_7_days"}
//   summarise my recent notes / last week's; summarise note X
//                                              get_notes {"limit": 5} or {"since"}; get_note_detail
//   search / find / look for X                 search_entities {"query"}
//   related to X; how is X connected           find_related_entities, explore_connections
//   my stats; list projects, areas, tags, tasks, notes; history of X
//                                              get_productivity_stats, get_projects, ...,
//                                              get_task_versions
//   weather ...                                get_weather
//   hello, help, anything else                 words only: what it can do, with an example
// The message the client sends to retry a failed call is read before all of these (it quotes
// the failure, whose words could match any of them): the same tool again, same arguments.
//
// An item is a mention, else the one whose title is the text, else the only one whose title
// holds its words; none says so, several list the matches and ask which one.

#include "server/chat/chat_records.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct ChatMention final {
    std::string entityType;
    std::string entityId;
    std::string displayName;
};

// A task or note of the caller, as the planner needs it.
struct PlannerItem final {
    std::string kind; // "task" or "note"
    std::string id;
    std::string title;
    std::optional<QDate> dueDay; // a task's calendar day
    std::int64_t dueMs = 0;
    bool hasDueTime = false;
    std::string priority = "none";
    bool completed = false;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
};

struct PlannerInput final {
    std::string message;
    std::vector<ChatMention> mentions;
    std::vector<PlannerItem> items;
    QDate today; // in the caller's zone
    std::vector<PastToolCall> pastCalls; // the session's, newest first
};

struct ToolStep final {
    std::string tool;
    Json arguments = Json::object();
};

struct ReplyPlan final {
    // What the words at the end tell (see chat_words.h): "task_created", "help", ...
    std::string kind;
    // What they name besides the calls' results: a title, the query, a day, a count.
    Json facts = Json::object();
    std::vector<ToolStep> calls;
};

[[nodiscard]] ReplyPlan planReply(const PlannerInput &input);

// Lower-cased, spaces collapsed, end punctuation dropped.
[[nodiscard]] QString normalizedMessage(const QString &text);

// The tools that change data; every other tool only reads.
[[nodiscard]] bool isWriteTool(std::string_view tool);

// A plan as "/continue" keeps it, and back; a text that does not read gives none.
[[nodiscard]] Json planJson(const ReplyPlan &plan);
[[nodiscard]] std::optional<ReplyPlan> planFromJson(const Json &json);

} // namespace server
