/*
 * Turns the outcome of a reply into its closing words. replyWords picks a branch by plan.kind and
 * hands the first call, or the whole list for moved overdue tasks, to a helper that takes names
 * and days from plan.facts and results from the call. restOfPlan prepares a paused plan for its
 * next run, and wordPieces cuts finished text for streaming. Nothing is remembered between runs,
 * so whatever a resumed reply has to know travels in the plan's facts.
 */
#include "server/chat/chat_words.h"

#include "server/chat/note_summary.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <algorithm>

namespace server {

namespace {

// Ten lines for a day's tasks or for notes; the week's plan allows twice as many tasks.
constexpr std::size_t kListedLines = 10;

std::string quoted(const std::string &title)
{
    return "\u201c" + title + "\u201d";
}

// A fact that is missing or is not a string reads as empty, so callers test for empty text instead
// of for presence.
std::string fact(const Json &facts, const char *key)
{
    const Json *value = toolkit::json::member(facts, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// Only a count of exactly 1 takes the singular, so 0 gives "0 tasks". Pass the plural when adding
// "s" would be wrong, as with "match" and "matches".
std::string plural(std::int64_t count, const std::string &noun, const std::string &nouns = {})
{
    const std::string many = nouns.empty() ? noun + "s" : nouns;
    return std::to_string(count) + " " + (count == 1 ? noun : many);
}

bool declined(const ReplyCall &call)
{
    // A refusal and an unanswered approval both count as the user not agreeing; any other error
    // means the call was tried and went wrong.
    return call.error && (*call.error == "permission_denied" || *call.error == "approval_timeout");
}

// Stricter than having no error: the result must be an object that says "success": true. A call
// that ended without such a result is counted as not done.
bool succeeded(const ReplyCall &call)
{
    return !call.error && call.result.is_object() && call.result.value("success", false);
}

// "today", "tomorrow", "on Friday", "on 3 March" (and the year when it is not this one).
std::string dayPhrase(const std::string &isoDay, const std::string &isoToday)
{
    // Both days are ISO text. A day that can't be read gives an empty phrase, while an unreadable
    // today only loses the relative forms and leaves the full date with its year.
    const QDate day = QDate::fromString(QString::fromStdString(isoDay), Qt::ISODate);
    const QDate today = QDate::fromString(QString::fromStdString(isoToday), Qt::ISODate);
    if (!day.isValid())
        return {};
    const QLocale english(QLocale::English);
    if (today.isValid()) {
        const qint64 ahead = today.daysTo(day);
        if (ahead == 0)
            return "today";
        if (ahead == 1)
            return "tomorrow";
        // Weekday names stop at six days ahead, because the seventh has the same name as today.
        // With today 3 March, 9 March is told by its weekday and 10 March reads "on 10 March".
        // Past days skip all the relative forms and get a date too.
        if (ahead > 1 && ahead < 7)
            return "on " + english.dayName(day.dayOfWeek()).toStdString();
    }
    const QString format = today.isValid() && today.year() == day.year() ? QStringLiteral("d MMMM")
                                                                          : QStringLiteral("d MMMM yyyy");
    return "on " + english.toString(day, format).toStdString();
}

// The words of a call that did not do what was asked; none when it did.
std::optional<std::string> notDone(const ReplyCall &call, const std::string &refused, const std::string &what)
{
    // `refused` is a whole sentence for a plain no. `what` is a bare verb phrase such as "delete
    // “Call Ada”", since it has to fit after both "didn't" and "couldn't". An error with no words
    // of its own here is shown as it stands.
    if (!call.error)
        return std::nullopt;
    if (*call.error == "permission_denied")
        return refused;
    if (*call.error == "approval_timeout")
        return "I didn't hear back, so I didn't " + what + ".";
    return "I couldn't " + what + ": " + *call.error;
}

const ReplyCall *firstCall(const std::vector<ReplyCall> &calls)
{
    return calls.empty() ? nullptr : &calls.front();
}

// Gives a reference into the call's result, or to one shared empty array when the call, the result
// or the list is missing or of the wrong type. Callers can loop without checks, but the call must
// outlive the reference.
const Json &listOf(const ReplyCall *call, const char *key)
{
    static const Json none = Json::array();
    if (!call || !call->result.is_object())
        return none;
    const Json *list = toolkit::json::member(call->result, key);
    return list && list->is_array() ? *list : none;
}

// A whole-number "count" in the result wins over the length of the list, whichever key is asked
// for. Only without one is the list under `key` measured.
std::int64_t countOf(const ReplyCall *call, const char *key)
{
    if (call && call->result.is_object())
        if (const Json *count = toolkit::json::member(call->result, "count"); count && count->is_number_integer())
            return count->get<std::int64_t>();
    return std::int64_t(listOf(call, key).size());
}

// An empty "title" is passed over like a missing one, so "name" gets its turn before "Untitled".
std::string itemTitle(const Json &item)
{
    for (const char *key : {"title", "name"})
        if (const Json *value = toolkit::json::member(item, key); value && value->is_string()
                                                                  && !value->get<std::string>().empty())
            return value->get<std::string>();
    return "Untitled";
}

std::string failedRead(const ReplyCall &call)
{
    return "That didn't work: " + call.error.value_or("something went wrong") + ".";
}

// Only high and medium priority are worth a note. A high one that is late reads "Call Ada (high
// priority, overdue)"; with nothing to note there are no brackets.
std::string taskLine(const Json &task, bool overdue)
{
    std::string line = itemTitle(task);
    std::vector<std::string> notes;
    const std::string priority = task.value("priority", std::string("none"));
    if (priority == "high" || priority == "medium")
        notes.push_back(priority + " priority");
    if (overdue)
        notes.push_back("overdue");
    if (!notes.empty()) {
        line += " (" + notes.front();
        for (std::size_t i = 1; i < notes.size(); ++i)
            line += ", " + notes[i];
        line += ")";
    }
    return line;
}

// The first ten characters of an ISO date or time are its day, so a due date with a time and one
// without give the same form.
std::string dayOfTask(const Json &task)
{
    const Json *due = toolkit::json::member(task, "due_date");
    return due && due->is_string() ? due->get<std::string>().substr(0, 10) : std::string();
}

std::string dayPlan(const ReplyPlan &plan, const ReplyCall &call, const std::string &today)
{
    if (call.error)
        return failedRead(call);
    const Json &tasks = listOf(&call, "tasks");
    if (tasks.empty())
        return "Nothing is due today. A good moment to plan ahead.";
    if (plan.kind == "focus_today") {
        // The list has at least one task here. One gives "Start with “A”.", two add ", then “B”",
        // and three end in ", then “B” and “C”."; later tasks are left out.
        std::string words = "Start with " + quoted(itemTitle(tasks[0]));
        if (tasks.size() > 1)
            words += ", then " + quoted(itemTitle(tasks[1]));
        if (tasks.size() > 2)
            words += " and " + quoted(itemTitle(tasks[2]));
        return words + ".";
    }
    std::string words = "Here's your day, most important first:";
    // ISO days have a fixed width with the year first, so comparing them as text orders them as
    // dates. Without a known today nothing is marked overdue.
    for (std::size_t i = 0; i < tasks.size() && i < kListedLines; ++i)
        words += "\n" + std::to_string(i + 1) + ". " + taskLine(tasks[i], !today.empty() && dayOfTask(tasks[i]) < today);
    // This can be more than the list holds when the tool reports its own "count".
    const std::int64_t count = countOf(&call, "tasks");
    if (count > std::int64_t(kListedLines))
        words += "\nAnd " + plural(count - std::int64_t(kListedLines), "more") + ".";
    return words;
}

std::string weekPlan(const ReplyCall &call)
{
    if (call.error)
        return failedRead(call);
    const Json &tasks = listOf(&call, "tasks");
    if (tasks.empty())
        return "Nothing is due in the next seven days.";
    // A task was found, so the result is surely an object and can be asked for "due_days", which
    // maps task ids to days.
    const Json days = call.result.value("due_days", Json::object());
    std::string words = "Here's your week:";
    std::string current;
    std::size_t listed = 0;
    for (const Json &task : tasks) {
        // The test comes before the task is written, so twenty are listed and the twenty-first
        // ends the loop.
        if (listed++ == kListedLines * 2)
            break;
        // The day from "due_days" goes before the one cut from the task's own due date, which
        // serves only when the map lacks the id.
        const std::string day = days.value(task.value("id", std::string()), dayOfTask(task));
        // A new line starts whenever the day differs from that of the task before, giving "Friday:
        // A, B". This groups neighbours only: tasks must arrive ordered by day, or a weekday would
        // get several lines.
        if (day != current) {
            current = day;
            const QDate date = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
            words += "\n" + (date.isValid() ? QLocale(QLocale::English).dayName(date.dayOfWeek()).toStdString() : day)
                     + ": " + itemTitle(task);
        } else {
            words += ", " + itemTitle(task);
        }
    }
    return words;
}

std::string notesSummary(const ReplyPlan &plan, const ReplyCall &call)
{
    if (call.error)
        return failedRead(call);
    const Json &notes = listOf(&call, "notes");
    // Only the presence of "since" matters here, not its value: it tells a reply about the last
    // seven days from one about the latest notes.
    const bool since = plan.facts.contains("since");
    if (notes.empty())
        return since ? "You wrote no notes in the last seven days." : "You have no notes yet.";
    std::string words = since ? "Here's what you wrote in the last seven days:" : "Here are your latest notes:";
    for (std::size_t i = 0; i < notes.size() && i < kListedLines; ++i) {
        const Json &note = notes[i];
        words += "\n\u2022 " + itemTitle(note);
        const Json *content = toolkit::json::member(note, "content");
        if (content && content->is_string()) {
            // One sentence of at most 160 characters for each note. A note whose text has no words
            // to score stands with its title alone.
            const std::string gist = summarizeText(content->get<std::string>(), 1, 160);
            if (!gist.empty())
                words += ": " + gist;
        }
    }
    return words;
}

// Uses summarizeText's default limits. Content that is missing, not text or without scorable words
// ends in the same "nothing to summarise" answer, while a failed read names the note and the
// cause.
std::string noteSummary(const ReplyPlan &plan, const ReplyCall &call)
{
    const std::string title = fact(plan.facts, "title");
    if (call.error)
        return "I couldn't read " + quoted(title) + ": " + *call.error;
    const Json *note = toolkit::json::member(call.result, "note");
    const Json *content = note ? toolkit::json::member(*note, "content") : nullptr;
    const std::string summary = content && content->is_string() ? summarizeText(content->get<std::string>()) : "";
    if (summary.empty())
        return quoted(title) + " has nothing to summarise yet.";
    return quoted(title) + " in short:\n" + summary;
}

std::string overdueMoved(const ReplyPlan &plan, const std::vector<ReplyCall> &calls, const ReplyProgress &progress)
{
    // The total was fixed when the plan was made, so it still covers the tasks moved before a
    // pause. Zero is answered first, as such a plan may have no calls at all.
    const std::int64_t total = plan.facts.value("overdue", std::int64_t(0));
    if (total == 0)
        return "You have no overdue tasks. Nice work.";
    std::int64_t moved = 0;
    std::int64_t failed = 0;
    for (const ReplyCall &call : calls) {
        // Calls to other tools, such as the read that finds the tasks, must not count as moves. A
        // refused move counts as failed, like one that broke.
        if (call.tool != "update_task")
            continue;
        if (succeeded(call))
            ++moved;
        else
            ++failed;
    }
    // Moves made in earlier runs, put there by restOfPlan; zero on a first run.
    const std::int64_t before = plan.facts.value("moved_before", std::int64_t(0));
    if (progress.paused)
        return "I moved " + std::to_string(before + moved) + " of your " + plural(total, "overdue task")
               + " to today so far.";
    if (before > 0)
        return moved == 0 ? std::string("I didn't move the other overdue tasks.")
                          : "I moved the other " + plural(moved, "task") + " to today.";
    if (failed == 0)
        return "I moved " + plural(moved, "overdue task") + " to today.";
    return "I moved " + std::to_string(moved) + " of your " + plural(total, "overdue task") + " to today.";
}

// Each kind asks notDone first and returns its words if there are any, so the sentence that claims
// success is reached only by a call without an error.
std::string singleWrite(const ReplyPlan &plan, const ReplyCall &call)
{
    const std::string title = fact(plan.facts, "title");
    const std::string today = fact(plan.facts, "today");
    if (plan.kind == "task_created") {
        if (std::optional<std::string> words = notDone(call, "Okay, I didn't create " + quoted(title) + ".",
                                                       "create " + quoted(title)))
            return *words;
        std::string words = "I created the task " + quoted(title);
        // Due date and priority come from the arguments the call was made with, so the sentence
        // tells what was asked of the tool. Only high priority is mentioned.
        if (const std::string due = call.arguments.value("due_date", std::string()); !due.empty())
            words += ", due " + dayPhrase(due, today);
        if (call.arguments.value("priority", std::string()) == "high")
            words += ", with high priority";
        return words + ".";
    }
    if (plan.kind == "note_created") {
        // A note can lack a title; it is then called "the note", which avoids a pair of empty
        // quotes.
        const std::string named = title.empty() ? std::string("the note") : "the note " + quoted(title);
        if (std::optional<std::string> words = notDone(call, "Okay, I didn't create " + named + ".", "create " + named))
            return *words;
        return "I created " + named + ".";
    }
    if (plan.kind == "task_completed") {
        if (std::optional<std::string> words = notDone(call, "Okay, I left " + quoted(title) + " as it is.",
                                                       "complete " + quoted(title)))
            return *words;
        return "I marked " + quoted(title) + " as done.";
    }
    if (plan.kind == "task_deleted") {
        if (std::optional<std::string> words =
                notDone(call, "Okay, I kept " + quoted(title) + ".", "delete " + quoted(title)))
            return *words;
        return "I deleted " + quoted(title) + ".";
    }
    // task_moved
    const std::string day = dayPhrase(fact(plan.facts, "due_date"), today);
    if (std::optional<std::string> words = notDone(call, "Okay, " + quoted(title) + " stays where it is.",
                                                   "move " + quoted(title)))
        return *words;
    // dayPhrase writes "on Friday" but "today" without "on". The prefix is cut so that both fit
    // after "to": "to Friday", "to today".
    return "I moved " + quoted(title) + " to " + (day.rfind("on ", 0) == 0 ? day.substr(3) : day) + ".";
}

std::string statsWords(const ReplyPlan &plan, const ReplyCall &call)
{
    if (call.error)
        return failedRead(call);
    const std::string range = fact(plan.facts, "range");
    // A range that is missing or unknown is worded as seven days.
    const char *when = range == "month" ? "In the last 30 days"
                       : range == "year" ? "In the last year"
                       : range == "all"  ? "Since you started"
                                         : "In the last 7 days";
    const Json &figures = listOf(&call, "stats");
    std::int64_t completed = 0;
    std::int64_t created = 0;
    std::int64_t notes = 0;
    // Records are found by their title, so their order doesn't matter. Others are passed over, and
    // a figure that is not there stays 0.
    for (const Json &record : figures) {
        const std::string title = record.value("title", std::string());
        if (title == "Tasks") {
            completed = record.value("completed", std::int64_t(0));
            created = record.value("created", std::int64_t(0));
        } else if (title == "Notes") {
            notes = record.value("created", std::int64_t(0));
        }
    }
    return std::string(when) + " you completed " + plural(completed, "task") + " and created "
           + std::to_string(created) + "; you wrote " + plural(notes, "note") + ".";
}

std::string listWords(const ReplyPlan &plan, const ReplyCall &call)
{
    if (call.error)
        return failedRead(call);
    const std::string nouns = fact(plan.facts, "noun");
    // The singular is the plural without its last letter, "areas" to "area". That holds for nouns
    // that only add "s"; one like "entries" would need a form of its own.
    const std::string noun = nouns.empty() ? std::string("item") : nouns.substr(0, nouns.size() - 1);
    // The key matters only when the result has no "count" of its own; a noun not named here is
    // looked up under "tasks".
    const std::int64_t count = countOf(&call, nouns == "projects"  ? "projects"
                                              : nouns == "areas"   ? "areas"
                                              : nouns == "tags"    ? "tags"
                                              : nouns == "notes"   ? "notes"
                                                                   : "tasks");
    if (count == 0)
        return "You have no " + nouns + " yet.";
    return "You have " + plural(count, noun) + ".";
}

} // namespace

std::string replyWords(const ReplyPlan &plan, const std::vector<ReplyCall> &calls, const ReplyProgress &progress)
{
    const std::string &kind = plan.kind;
    const ReplyCall *call = firstCall(calls);
    const std::string title = fact(plan.facts, "title");
    // The kinds named here can be answered without a call; every other kind without one gets the
    // help text. That is why the branches below may use `call` unchecked. A new kind that can come
    // without calls has to be added to this list, and its branch must then cope with null.
    if (kind == "help" || (!call && kind != "not_found" && kind != "task_title_missing" && kind != "note_text_missing"
                           && kind != "search_missing" && kind != "retry_unknown" && kind != "overdue_moved"))
        return "I can create tasks and notes, complete, move or delete tasks, plan your day or week, summarise your "
               "notes, search your items, show how things connect and tell you your numbers. For example: "
               "\u201cCreate a task to call Ada tomorrow\u201d.";
    if (kind == "task_title_missing")
        return "What should the task be called? For example: \u201cCreate a task to call Ada tomorrow\u201d.";
    if (kind == "note_text_missing")
        return "What should the note say? For example: \u201cNote: call Ada about the budget\u201d.";
    if (kind == "search_missing")
        return "What should I look for?";
    if (kind == "retry_unknown")
        return "I couldn't find that call to try it again.";
    // A search meant to let the user choose that ran but found nothing is told as "not found".
    // This has to stand before the "which_one" branch, which would otherwise ask the user to
    // choose among none.
    if (kind == "not_found" || (kind == "which_one" && call && !call->error && countOf(call, "tasks") == 0
                                && countOf(call, "notes") == 0 && countOf(call, "results") == 0)) {
        const std::string noun = fact(plan.facts, "noun");
        // "item" stands for no particular type, so the sentence says "anything" in place of "a
        // item".
        if (noun == "item")
            return "I couldn't find anything called " + quoted(fact(plan.facts, "query")) + ".";
        return "I couldn't find a " + noun + " called " + quoted(fact(plan.facts, "query")) + ".";
    }
    if (kind == "which_one") {
        // The search may have gone over tasks, notes or everything, and lists that are absent
        // count as 0, so the largest is the one that was filled. With a "count" in the result all
        // three are equal.
        const std::int64_t count = std::max({countOf(call, "tasks"), countOf(call, "notes"), countOf(call, "results")});
        return "I found " + plural(count, fact(plan.facts, "noun")) + " matching " + quoted(fact(plan.facts, "query"))
               + ". Which one do you mean?";
    }
    if (kind == "task_created" || kind == "note_created" || kind == "task_completed" || kind == "task_deleted"
        || kind == "task_moved")
        return singleWrite(plan, *call);
    if (kind == "overdue_moved") {
        // If the read that looks for the tasks failed there is nothing to say about moves, so its
        // error is told instead. `call` can be null here, as this kind passes the check at the top
        // without calls.
        if (call && call->tool == "get_tasks" && call->error)
            return failedRead(*call);
        return overdueMoved(plan, calls, progress);
    }
    if (kind == "day_plan" || kind == "focus_today")
        return dayPlan(plan, *call, fact(plan.facts, "today"));
    if (kind == "week_plan")
        return weekPlan(*call);
    if (kind == "notes_summary")
        return notesSummary(plan, *call);
    if (kind == "note_summary")
        return noteSummary(plan, *call);
    if (kind == "search") {
        if (call->error)
            return failedRead(*call);
        const std::int64_t count = countOf(call, "results");
        const std::string query = quoted(fact(plan.facts, "query"));
        return count == 0 ? "Nothing matches " + query + "." : "I found " + plural(count, "match", "matches") + " for " + query + ".";
    }
    if (kind == "related") {
        if (call->error)
            return failedRead(*call);
        const std::int64_t count = countOf(call, "related");
        // The verb follows the count as well: "1 item is related", "3 items are related".
        return count == 0 ? "Nothing is related to " + quoted(title) + " yet."
                          : plural(count, "item") + (count == 1 ? " is" : " are") + " related to " + quoted(title) + ".";
    }
    if (kind == "connections") {
        if (call->error)
            return failedRead(*call);
        const std::int64_t count = countOf(call, "connections");
        return count == 0 ? quoted(title) + " has no connections yet."
                          : quoted(title) + " is connected to " + plural(count, "item") + ".";
    }
    if (kind == "stats")
        return statsWords(plan, *call);
    if (kind == "list")
        return listWords(plan, *call);
    if (kind == "task_versions") {
        if (call->error)
            return failedRead(*call);
        const std::int64_t count = countOf(call, "versions");
        return count == 1 ? quoted(title) + " has one saved version."
                          : quoted(title) + " has " + plural(count, "saved version") + ".";
    }
    if (kind == "weather")
        return call->error ? "I couldn't get the weather: " + *call->error : std::string("Here's the weather.");
    if (kind == "retry") {
        // Being turned down is not a failure of the retried call, so it is kept apart from "It
        // failed again".
        if (declined(*call))
            return "Okay, I didn't try it again.";
        return call->error ? "It failed again: " + *call->error : std::string("That worked this time.");
    }
    // A kind without a branch gives empty text.
    return {};
}

ReplyPlan restOfPlan(const ReplyPlan &plan, const std::vector<ReplyCall> &made, std::size_t next)
{
    // Kind and facts are copied whole, so the resumed run is worded by the same branch with the
    // same names and total.
    ReplyPlan rest = plan;
    // `next` is the index of the first call not yet made. It is held to the size of the list, so a
    // value past the end leaves no calls instead of an iterator out of range.
    rest.calls.assign(plan.calls.begin() + std::ptrdiff_t(std::min(next, plan.calls.size())), plan.calls.end());
    if (plan.kind == "overdue_moved") {
        // Adds to the earlier sum, so several pauses build up: 5 before and 3 now store 8. `made`
        // must hold this run's calls only, or moves already in the sum would count twice.
        std::int64_t moved = plan.facts.value("moved_before", std::int64_t(0));
        for (const ReplyCall &call : made)
            if (call.tool == "update_task" && succeeded(call))
                ++moved;
        rest.facts["moved_before"] = moved;
    }
    return rest;
}

std::vector<std::string> wordPieces(const std::string &text)
{
    // Joined again, the pieces give exactly the text that came in. "Hi you\nnow" becomes "Hi", "
    // you" and "\nnow".
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        // Blanks are taken first and then the word, so a run of blanks stays with the word after
        // it and blanks at the end form a last piece. Each round takes at least one character, so
        // the loop ends. Cutting only at a space or line break never splits a UTF-8 character.
        std::size_t end = start;
        while (end < text.size() && (text[end] == ' ' || text[end] == '\n'))
            ++end;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n')
            ++end;
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

} // namespace server
