/*
 * Carries out a reply: runs the planned tool calls, streams each step and the words, and stores
 * the outcome. replyToMessage builds a plan from the user's tasks, notes and past calls, while
 * continueReply takes the one left by a paused reply; both pass it to Reply::run. There the calls
 * come first, up to the round limit, then the text, then the stored message, and last the closing
 * events. A failed send means the peer has gone: the reply stops early but still stores what was
 * finished. Events are sent, and approvals awaited, outside database transactions, so a slow
 * client does not hold one open.
 */
#include "server/chat/chat_runner.h"

#include "server/assistant/action_permissions.h"
#include "server/chat/chat_records.h"
#include "server/chat/chat_tools.h"
#include "server/chat/chat_words.h"
#include "server/server_context.h"
#include "server/store/database.h"
#include "server/tasks/task_records.h"
#include "server/users/user_records.h"

#include <QDateTime>
#include <QTimeZone>

#include <random>
#include <thread>

namespace server {

namespace {

Json event(const char *type)
{
    return Json{{"type", type}};
}

// Call ids stand in paths: letters and digits only.
std::string newCallId()
{
    // One generator per thread, since replies run at the same time and the engine has no lock of
    // its own.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    // The underscore is among the characters pathCallId accepts. With 16 digits an id is 21
    // characters long.
    std::string id = "call_";
    for (int i = 0; i < 16; ++i)
        id += digits[random() % 16];
    return id;
}

// The day depends on the user's zone: 23:30 UTC is already tomorrow at UTC+2.
QDate todayOf(Database &database, const std::string &userId, std::int64_t nowMs)
{
    return QDateTime::fromMSecsSinceEpoch(nowMs, userTimeZone(database, userId)).date();
}

// Decides what run() keeps: a call that ended in done or goneAfter is stored, one that ended in
// goneBefore is dropped. That is sound because each goneBefore is returned before the tool runs. A
// stopping server also counts as goneBefore.
enum class CallEnd {
    done,           // it finished and was told
    goneAfter,      // it finished, the peer had gone when it was told
    goneBefore,     // the peer went before it finished
};

// Serves one reply. The day is fixed when it is made, so a reply that runs past midnight keeps to
// a single "today".
class Reply final {
public:
    Reply(const ReplyEnvironment &environment, QDate today)
        : m_env(environment), m_tools{environment.context, environment.userId, today}
    {
    }

    void run(const ReplyPlan &plan);

private:
    [[nodiscard]] bool send(const Json &value) const { return m_env.send(value); }
    [[nodiscard]] bool stopping() const { return m_env.context.changes.stopping(); }
    [[nodiscard]] CallEnd runCall(ReplyCall &call) const;
    [[nodiscard]] CallEnd told(const ReplyCall &call) const;
    void store(const std::string &sent, const std::vector<ReplyCall> &calls, const std::optional<Json> &rest,
               std::string *messageId) const;

    // Not a copy: the environment must outlive this object.
    const ReplyEnvironment &m_env;
    ToolContext m_tools;
};

// Sends either the error or the result, never both.
CallEnd Reply::told(const ReplyCall &call) const
{
    Json result = event("tool_call_result");
    result["id"] = call.id;
    if (call.error)
        result["error"] = *call.error;
    else
        result["result"] = call.result;
    return send(result) ? CallEnd::done : CallEnd::goneAfter;
}

// A read tool runs at once. A write tool first goes through the user's permission: always_deny
// ends it, always_allow lets it run, and anything else asks and waits.
CallEnd Reply::runCall(ReplyCall &call) const
{
    ServerContext &context = m_env.context;
    if (isWriteTool(call.tool)) {
        // Read anew for each call, so a permission changed during the reply counts for its later
        // calls. The transaction is over before anything is sent.
        const std::string level = context.database.transaction(
            [&] { return actionPermissionLevel(context.database, m_env.userId, call.tool); });
        if (level == "always_deny") {
            // The start event goes out although the tool will not run, so the client knows the
            // call its error belongs to. A call turned down after asking has no start event; the
            // approval request has already introduced it.
            Json start = event("tool_call_start");
            start["id"] = call.id;
            start["name"] = call.tool;
            if (!send(start))
                return CallEnd::goneBefore;
            call.error = "permission_denied";
            return told(call);
        }
        if (level != "always_allow") {
            const ChatHub::ApprovalKey key{m_env.userId, m_env.sessionId, call.id};
            // Registered before the question is sent, or a quick answer would find nothing waiting
            // and get a 404.
            context.chat.expectApproval(key, call.tool);
            // Ends the wait on each way out of this block, early returns included. An approved
            // call is also forgotten before its tool runs, so a second answer to it finds nothing.
            struct Forget {
                ChatHub &hub;
                const ChatHub::ApprovalKey &key;
                ~Forget() { hub.forgetApproval(key); }
            } forget{context.chat, key};
            Json ask = event("tool_approval_required");
            ask["id"] = call.id;
            ask["name"] = call.tool;
            ask["arguments"] = call.arguments;
            if (!send(ask))
                return CallEnd::goneBefore;
            using Clock = std::chrono::steady_clock;
            const Clock::time_point deadline = Clock::now() + std::chrono::seconds(context.options.approvalSeconds);
            Clock::time_point nextInfo = Clock::now() + kSessionInfoInterval;
            std::optional<ApprovalAnswer> answer;
            while (!answer) {
                // Wakes at the nearer of the two times. With 60 seconds to answer and an interval
                // of, say, 15, that is at 15, 30, 45 and 60.
                answer = context.chat.waitForApproval(key, std::min(deadline, nextInfo), [this] { return stopping(); });
                if (answer)
                    break;
                // Looked at only after the answer, so an answer that arrives together with the
                // stop still counts.
                if (stopping())
                    return CallEnd::goneBefore;
                const Clock::time_point now = Clock::now();
                // Checked before the info event, so the last wake-up ends the wait instead of
                // sending one more.
                if (now >= deadline)
                    break;
                if (now >= nextInfo) {
                    // An event, not a comment: the client's clock counts only events.
                    Json info = event("session_info");
                    info["session_id"] = m_env.sessionId;
                    if (!send(info))
                        return CallEnd::goneBefore;
                    // Counted from now and not from the missed time, so a slow send is not
                    // followed by a burst of events.
                    nextInfo = now + kSessionInfoInterval;
                }
            }
            // No answer is a timeout; a "no" gives the same error as always_deny. Neither ends the
            // reply: run() goes on with the next call.
            if (!answer || !answer->approved) {
                call.error = answer ? "permission_denied" : "approval_timeout";
                return told(call);
            }
        }
    }
    Json start = event("tool_call_start");
    start["id"] = call.id;
    start["name"] = call.tool;
    if (!send(start))
        return CallEnd::goneBefore;
    ToolOutcome outcome = runTool(m_tools, ToolStep{call.tool, call.arguments});
    call.result = std::move(outcome.result);
    call.error = std::move(outcome.error);
    return told(call);
}

// With a messageId the message is stored even when it is empty, because its id is about to be
// sent. With nullptr, after the peer has gone, it is stored only if there are words or calls to
// keep.
void Reply::store(const std::string &sent, const std::vector<ReplyCall> &calls, const std::optional<Json> &rest,
                  std::string *messageId) const
{
    Json toolCalls = Json::object();
    Json arguments = Json::object();
    for (const ReplyCall &call : calls) {
        // A failed call keeps its error and a null result, which is the shape pastToolCalls reads.
        toolCalls[call.id] = Json{{"name", call.tool},
                                  {"result", call.error ? Json(nullptr) : call.result},
                                  {"error", call.error ? Json(*call.error) : Json(nullptr)}};
        arguments[call.id] = call.arguments;
    }
    ServerContext &context = m_env.context;
    context.database.transaction([&] {
        if (messageId || !sent.empty() || !calls.empty()) {
            const std::string id = insertChatMessage(context.database, m_env.userId, m_env.sessionId,
                                                     {"assistant", sent, toolCalls, arguments}, nowMilliseconds());
            if (messageId)
                *messageId = id;
        }
        // Written every time, also as nullopt: any reply that ends without pausing clears a plan
        // left by an earlier one.
        setPausedPlan(context.database, m_env.userId, m_env.sessionId, rest);
    });
}

void Reply::run(const ReplyPlan &plan)
{
    // At least one call per reply; with a limit of 0, each continue would pause again without
    // getting any further.
    const int maxRounds = std::max(1, m_env.context.options.chatMaxRounds);
    std::vector<ReplyCall> calls;
    std::size_t next = 0;
    bool gone = false;
    // With five calls and a limit of 3, calls 0 to 2 run and next stops at 3. The reply pauses,
    // and the continue runs the remaining two.
    for (; next < plan.calls.size() && int(calls.size()) < maxRounds; ++next) {
        ReplyCall call{newCallId(), plan.calls[next].tool, plan.calls[next].arguments};
        const CallEnd end = runCall(call);
        if (end != CallEnd::goneBefore)
            calls.push_back(std::move(call));
        if (end != CallEnd::done) {
            gone = true;
            break;
        }
    }
    // When the peer has gone, the calls not yet run are dropped, not kept for a continue.
    const bool paused = !gone && next < plan.calls.size();
    std::string sent;
    if (!gone) {
        const auto pace = std::chrono::milliseconds(m_env.context.options.chatTokenMs);
        for (const std::string &piece : wordPieces(replyWords(plan, calls, {paused}))) {
            if (!sent.empty() && pace.count() > 0)
                std::this_thread::sleep_for(pace);
            Json delta = event("content_delta");
            delta["content"] = piece;
            if (!send(delta)) {
                gone = true;
                break;
            }
            // Added only after a successful send, so the stored text holds no piece whose send
            // failed.
            sent += piece;
        }
    }
    std::optional<Json> rest;
    // The peer may have gone during the words, after paused was set, so gone is checked again.
    if (paused && !gone)
        rest = planJson(restOfPlan(plan, calls, next));
    std::string messageId;
    // Stored before the closing events: once the client reads message_complete, the id in it can
    // be found in the message list.
    store(sent, calls, rest, gone ? nullptr : &messageId);
    if (gone)
        return;
    if (paused) {
        Json limit = event("tool_limit_reached");
        limit["rounds_used"] = std::int64_t(calls.size());
        limit["max_rounds"] = std::int64_t(maxRounds);
        if (!send(limit))
            return;
    }
    Json complete = event("message_complete");
    complete["id"] = messageId;
    (void)send(complete);
}

bool sendSessionInfo(const ReplyEnvironment &reply)
{
    Json info = event("session_info");
    info["session_id"] = reply.sessionId;
    return reply.send(info);
}

} // namespace

PlannerInput plannerInput(Database &database, const std::string &userId, const std::string &sessionId,
                          const std::string &content, const std::vector<ChatMention> &mentions, std::int64_t nowMs)
{
    PlannerInput input;
    input.message = content;
    input.mentions = mentions;
    // One zone serves both today and the due days, so the two can be compared.
    const QTimeZone zone = userTimeZone(database, userId);
    input.today = QDateTime::fromMSecsSinceEpoch(nowMs, zone).date();
    {
        // Completed tasks are included and marked as such. There is no ORDER BY, so the order of
        // the items means nothing.
        Statement tasks(database, "SELECT id, title, due_date, has_due_time, priority, completed_at IS NOT NULL, "
                                  "created_at, updated_at FROM tasks WHERE user_id = ?");
        tasks.bind(1, userId);
        while (tasks.step()) {
            PlannerItem item;
            item.kind = "task";
            item.id = tasks.text(0);
            item.title = tasks.text(1);
            const std::optional<std::int64_t> due = tasks.optionalInt64(2);
            item.hasDueTime = tasks.boolean(3);
            item.dueMs = due.value_or(0);
            // Takes the optional itself, because dueMs turns a missing date into 0.
            item.dueDay = dueDayOf(due, item.hasDueTime, zone);
            item.priority = tasks.text(4);
            item.completed = tasks.boolean(5);
            item.createdAt = tasks.int64(6);
            item.updatedAt = tasks.int64(7);
            input.items.push_back(std::move(item));
        }
    }
    {
        // Deleted notes and scratch pads stay out of the planner's sight.
        Statement notes(database, "SELECT id, title, created_at, updated_at FROM notes WHERE user_id = ? "
                                  "AND deleted_at IS NULL AND is_scratch_pad = 0");
        notes.bind(1, userId);
        while (notes.step()) {
            PlannerItem item;
            item.kind = "note";
            item.id = notes.text(0);
            item.title = notes.text(1);
            item.createdAt = notes.int64(2);
            item.updatedAt = notes.int64(3);
            input.items.push_back(std::move(item));
        }
    }
    input.pastCalls = pastToolCalls(database, userId, sessionId, 10);
    return input;
}

// The message is already stored when this runs; message_saved only tells the client its id.
void replyToMessage(const ReplyEnvironment &reply, const std::string &messageId, const std::string &content,
                    const std::vector<ChatMention> &mentions)
{
    if (!sendSessionInfo(reply))
        return;
    Json saved = event("message_saved");
    saved["id"] = messageId;
    if (!reply.send(saved))
        return;
    Database &database = reply.context.database;
    const std::int64_t now = nowMilliseconds();
    // Items, zone and past calls are read in one transaction, so they show a single state. The
    // planning itself happens after it.
    const PlannerInput input = database.transaction(
        [&] { return plannerInput(database, reply.userId, reply.sessionId, content, mentions, now); });
    Reply(reply, input.today).run(planReply(input));
}

void continueReply(const ReplyEnvironment &reply)
{
    if (!sendSessionInfo(reply))
        return;
    Database &database = reply.context.database;
    struct Paused {
        std::optional<ReplyPlan> plan;
        QDate today;
    };
    // Taken: a second continue finds nothing, whatever becomes of this one.
    const Paused paused = database.transaction([&] {
        std::optional<ReplyPlan> plan;
        // A stored plan that planFromJson cannot read ends up as no plan, but is cleared all the
        // same.
        if (const std::optional<Json> kept = pausedPlan(database, reply.userId, reply.sessionId))
            plan = planFromJson(*kept);
        setPausedPlan(database, reply.userId, reply.sessionId, std::nullopt);
        return Paused{std::move(plan), todayOf(database, reply.userId, nowMilliseconds())};
    });
    // A plan without calls has nothing left to run either. The stream then ends with this error,
    // and no message is stored.
    if (!paused.plan || paused.plan->calls.empty()) {
        Json error = event("error");
        error["message"] = "There is nothing to continue.";
        (void)reply.send(error);
        return;
    }
    Reply(reply, paused.today).run(*paused.plan);
}

} // namespace server
