/*
 * Turns a chat message into a reply plan by fixed rules: the message is split into words, a chain
 * of rule functions is tried in order, and the first one that returns a plan wins. A rule returns
 * nullopt when the message is not its kind, and a plan without calls when it is but something
 * needed is absent, such as a title. Rules that act on an item share findItem, which settles on
 * one item, none or several before a call is built. Nothing here runs a tool or changes an item;
 * the plan names calls for the caller to make. The order of the chain matters, because later rules
 * look for words anywhere in the message and would take over commands that earlier rules read from
 * the first words.
 */
#include "server/chat/chat_planner.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace server {

namespace {

using Words = QStringList;

// The message as words, lower-cased for matching and as written for titles.
struct Message final {
    // The two lists stay the same length, and index i is the same word in both: rules match on
    // this one and take titles and queries from the other by the same index.
    Words lower;
    Words written;
    // Built from the lower-cased list, so it must be joined again whenever words are removed from
    // that list.
    QString text; // lower-cased, one space between words
};

// Takes off the whole run at the end, so "done ?!" becomes "done". Commas and closing quotes stay,
// and a text of nothing but such marks ends up empty.
QString withoutEndPunctuation(QString text)
{
    while (!text.isEmpty()) {
        const QChar last = text.back();
        if (last == u'.' || last == u'!' || last == u'?' || last == u'\u2026' || last.isSpace())
            text.chop(1);
        else
            break;
    }
    return text;
}

Message readMessage(const std::string &raw)
{
    // The end marks go before the split, so the last word is clean for the exact comparisons in
    // startsWith.
    const QString written = withoutEndPunctuation(QString::fromStdString(raw).simplified());
    Message message;
    message.written = written.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : message.written)
        message.lower.push_back(word.toLower());
    message.text = message.lower.join(u' ');
    return message;
}

// A word without the punctuation around it ("tomorrow," -> "tomorrow").
QString bare(const QString &word)
{
    // Only the outside is trimmed, so "what's" and "2025-01-31" keep their inner marks. A word
    // with no letter or digit becomes empty.
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && !word.at(start).isLetterOrNumber())
        ++start;
    while (end > start && !word.at(end - 1).isLetterOrNumber())
        --end;
    return word.mid(start, end - start);
}

bool startsWith(const Words &words, std::initializer_list<const char *> prefix, qsizetype from = 0)
{
    // Keeps the at() calls below in range. A `from` past the end gives a negative count and is
    // refused here too.
    if (words.size() - from < qsizetype(prefix.size()))
        return false;
    qsizetype i = from;
    // Words are compared as they stand, without bare(), so "task:" does not match "task".
    for (const char *word : prefix)
        if (words.at(i++) != QLatin1String(word))
            return false;
    return true;
}

// The length of the first prefix that matches, 0 for none.
qsizetype matchedPrefix(const Words &words, std::initializer_list<std::initializer_list<const char *>> prefixes)
{
    // List order decides, so where one prefix begins another the longer must come first: with
    // "search" ahead of "search for", the query of "search for milk" would be "for milk".
    for (const auto &prefix : prefixes)
        if (startsWith(words, prefix))
            return qsizetype(prefix.size());
    return 0;
}

bool hasWord(const Words &words, const char *word)
{
    // Compares whole words without their outer punctuation: "stats," counts as "stats", "month" is
    // not found in "months".
    return std::any_of(words.begin(), words.end(), [&](const QString &w) { return bare(w) == QLatin1String(word); });
}

std::string text(const QString &value)
{
    return value.toStdString();
}

QString upperFirst(QString title)
{
    if (!title.isEmpty())
        title[0] = title.at(0).toUpper();
    return title;
}

QString unquoted(QString text)
{
    text = text.trimmed();
    // Straight and curly quotes, single and double. They are taken from each end on their own, so
    // they need not come in pairs.
    static const QString quotes = QStringLiteral("\"'\u201c\u201d\u2018\u2019");
    while (!text.isEmpty() && quotes.contains(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && quotes.contains(text.back()))
        text.chop(1);
    while (!text.isEmpty() && (text.back() == u',' || text.back() == u';' || text.back() == u':'))
        text.chop(1);
    return text.trimmed();
}

std::string isoDay(const QDate &day)
{
    return text(day.toString(Qt::ISODate));
}

// ---- dates ---------------------------------------------------------------------------------

constexpr std::array<const char *, 7> kWeekdays{"monday", "tuesday", "wednesday", "thursday",
                                                "friday", "saturday", "sunday"};

// The day one word names, from today: today, tomorrow, the next weekday of that name, or a
// YYYY-MM-DD date.
std::optional<QDate> dayOfWord(const QString &word, const QDate &today)
{
    // Outer punctuation is dropped first, so "friday," still names a day.
    const QString w = bare(word);
    if (w == u"today" || w == u"tonight")
        return today;
    if (w == u"tomorrow")
        return today.addDays(1);
    for (std::size_t i = 0; i < kWeekdays.size(); ++i)
        if (w == QLatin1String(kWeekdays[i])) {
            // QDate counts Monday as 1 to Sunday as 7, hence i + 1; the + 7 keeps the remainder
            // from going negative. On a Wednesday (3), "friday" gives (5 - 3 + 7) % 7 = 2 days
            // ahead and "monday" gives (1 - 3 + 7) % 7 = 5. "wednesday" gives 0, which becomes 7:
            // a weekday name never means today.
            const int ahead = (int(i) + 1 - today.dayOfWeek() + 7) % 7;
            return today.addDays(ahead == 0 ? 7 : ahead);
        }
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern fixes the form and isValid() the calendar: "2025-02-30" fits the pattern but is
    // no date, so it is treated as an ordinary word.
    if (iso.match(w).hasMatch()) {
        const QDate day = QDate::fromString(w, Qt::ISODate);
        if (day.isValid())
            return day;
    }
    return std::nullopt;
}

bool isDayLead(const QString &word)
{
    // The words that may stand before a day. They mean nothing alone, so callers look at them only
    // next to a day word.
    const QString w = bare(word);
    return w == u"on" || w == u"by" || w == u"due" || w == u"next" || w == u"this" || w == u"for";
}

// Words [from, to) as a day: a day word, maybe after "on", "by", "due", "next", "this".
std::optional<QDate> dayOfPhrase(const Words &lower, qsizetype from, qsizetype to, const QDate &today)
{
    while (from < to && isDayLead(lower.at(from)))
        ++from;
    // Exactly one word must be left after the lead words. "next friday" leaves "friday" and gives
    // the same day as "friday" alone; "friday morning" leaves two words and gives none.
    if (to - from != 1)
        return std::nullopt;
    return dayOfWord(lower.at(from), today);
}

// ---- what a new item is called -------------------------------------------------------------

struct NewTitle final {
    QString title;
    // The first day named in the text; later day words do not replace it.
    std::optional<QDate> due;
    bool urgent = false;
};

// The words from `from` on, without the day words (and the "on", "by", "due" before them) and
// "urgent", and without a leading "to", "called" or "named"; the first letter upper-cased.
NewTitle newTitle(const Message &message, qsizetype from, const QDate &today,
                  std::initializer_list<const char *> leading = {"to", "called", "named", "titled"})
{
    NewTitle result;
    const qsizetype count = message.lower.size();
    // One flag per word of the whole message, so the indexes match those of the message. Words are
    // marked first and gathered afterwards, because a day word can also drop words before it.
    std::vector<bool> dropped(std::size_t(count), false);
    for (qsizetype i = from; i < count; ++i) {
        const QString w = bare(message.lower.at(i));
        if (w == u"urgent" || w == u"urgently") {
            result.urgent = true;
            dropped[std::size_t(i)] = true;
        } else if (const std::optional<QDate> day = dayOfWord(message.lower.at(i), today)) {
            // The first day wins, but later day words are still taken out of the title.
            if (!result.due)
                result.due = day;
            dropped[std::size_t(i)] = true;
            // Walks back over the lead words right before the day, so "pay rent by next friday"
            // loses "next" and "by" too. The "on" in "work on report tomorrow" stays, because
            // "report" stops the walk. The bound at `from` keeps it out of the command words.
            for (qsizetype j = i - 1; j >= from && isDayLead(message.lower.at(j)) && !dropped[std::size_t(j)]; --j)
                dropped[std::size_t(j)] = true;
        }
    }
    Words kept;
    for (qsizetype i = from; i < count; ++i)
        if (!dropped[std::size_t(i)])
            kept.push_back(message.written.at(i));
    const auto isLeading = [&](const QString &word) {
        const QString w = bare(word).toLower();
        return std::any_of(leading.begin(), leading.end(), [&](const char *l) { return w == QLatin1String(l); });
    };
    // Runs after the day words are gone, so a leading word hidden behind one is found: in "remind
    // me tomorrow to call Ann", "tomorrow" is dropped, "to" is then in front and goes, and the
    // title is "Call Ann".
    while (!kept.isEmpty() && isLeading(kept.front()))
        kept.removeFirst();
    result.title = upperFirst(unquoted(kept.join(u' ')));
    return result;
}

// ---- finding the item a message names --------------------------------------------------------

QString titleKey(const QString &title)
{
    // The form in which two titles count as the same: case, repeated spaces and end punctuation
    // make no difference.
    return withoutEndPunctuation(title.simplified()).toLower();
}

Words titleWords(const QString &title)
{
    // Splits at everything that is not a letter or digit of any script, so "follow-up" gives
    // "follow" and "up" and matches a title written with a space.
    Words words;
    for (const QString &word : title.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")),
                                                     Qt::SkipEmptyParts))
        words.push_back(word);
    return words;
}

// The outcome of a search. The item is filled only when the kind is `one`; the query is kept in
// every case, so a reply can quote what was looked for.
struct Found final {
    enum class Kind { one, none, several };
    Kind kind = Kind::none;
    PlannerItem item;
    QString query;
};

// The words that say which item, without the articles and kind words before them.
QString itemPhrase(const Message &message, qsizetype from, qsizetype to)
{
    // Taken off the front only, and as many as there are: "the task buy the milk" becomes "buy the
    // milk". If nothing else is left the phrase is empty, and only a mention can then settle the
    // item.
    static const std::array<const char *, 9> fillers{"the", "my", "a", "an", "task", "note", "item", "called", "named"};
    while (from < to && std::any_of(fillers.begin(), fillers.end(), [&](const char *f) {
               return bare(message.lower.at(from)) == QLatin1String(f);
           }))
        ++from;
    Words words;
    for (qsizetype i = from; i < to; ++i)
        words.push_back(message.written.at(i));
    return unquoted(words.join(u' '));
}

// Tries a mention first, then an equal title, then a title holding all the words, and stops at the
// first step that gives anything.
Found findItem(const PlannerInput &input, const QString &phrase, std::initializer_list<const char *> kinds,
               bool openOnly)
{
    const auto kindFits = [&](const std::string &kind) {
        return std::any_of(kinds.begin(), kinds.end(), [&](const char *k) { return kind == k; });
    };
    Found found;
    found.query = phrase;
    // The first mention of a fitting kind decides, whatever the phrase says. Mentions of other
    // kinds are passed over, and openOnly is not applied to a mention.
    for (const ChatMention &mention : input.mentions) {
        if (!kindFits(mention.entityType))
            continue;
        found.kind = Found::Kind::one;
        const auto known = std::find_if(input.items.begin(), input.items.end(),
                                        [&](const PlannerItem &item) { return item.id == mention.entityId; });
        if (known != input.items.end()) {
            found.item = *known;
        } else {
            // The mention is of an item not among the caller's items, so only kind, id and title
            // are known; the other fields keep their defaults.
            found.item.kind = mention.entityType;
            found.item.id = mention.entityId;
            found.item.title = mention.displayName;
        }
        return found;
    }
    if (phrase.isEmpty())
        return found;
    // Pointers into input.items, so they hold only as long as the input does; the result gets a
    // copy of the item.
    std::vector<const PlannerItem *> candidates;
    for (const PlannerItem &item : input.items)
        if (kindFits(item.kind) && !(openOnly && item.completed) && !item.title.empty())
            candidates.push_back(&item);
    const QString key = titleKey(phrase);
    std::vector<const PlannerItem *> exact;
    for (const PlannerItem *item : candidates)
        if (titleKey(QString::fromStdString(item->title)) == key)
            exact.push_back(item);
    std::vector<const PlannerItem *> holding;
    // Looser matching is tried only when no title is equal. With tasks "Report" and "Report
    // draft", "report" finds the first alone instead of asking which one.
    if (exact.empty()) {
        // Neither order nor extra title words matter: "milk buy" finds "Buy oat milk".
        const Words wanted = titleWords(phrase);
        for (const PlannerItem *item : candidates) {
            const Words words = titleWords(QString::fromStdString(item->title));
            // A phrase of punctuation alone yields no words, and all_of over nothing is true, so
            // without this test every candidate would match.
            if (!wanted.isEmpty()
                && std::all_of(wanted.begin(), wanted.end(), [&](const QString &w) { return words.contains(w); }))
                holding.push_back(item);
        }
    }
    const std::vector<const PlannerItem *> &matches = exact.empty() ? holding : exact;
    if (matches.size() == 1) {
        found.kind = Found::Kind::one;
        found.item = *matches.front();
    } else if (matches.size() > 1) {
        found.kind = Found::Kind::several;
    }
    return found;
}

Json itemFacts(const PlannerItem &item)
{
    return Json{{"title", item.title}, {"entity_type", item.kind}, {"entity_id", item.id}};
}

// The plan for an item that was not found once, or not once only.
ReplyPlan unresolved(const Found &found, const char *noun, const char *listTool)
{
    // Call only when the kind is not `one`. For several matches the list tool gets the phrase as
    // its query, so the reply has the candidates to offer; for none there is no call.
    ReplyPlan plan;
    plan.facts = Json{{"query", text(found.query)}, {"noun", noun}};
    if (found.kind == Found::Kind::none) {
        plan.kind = "not_found";
        return plan;
    }
    plan.kind = "which_one";
    const std::string tool = listTool;
    plan.calls.push_back({tool, Json{{"query", text(found.query)}}});
    return plan;
}

ReplyPlan wordsOnly(const char *kind, Json facts = Json::object())
{
    // A plan with no calls still ends the chain of rules, unlike nullopt.
    ReplyPlan plan;
    plan.kind = kind;
    plan.facts = std::move(facts);
    return plan;
}

// ---- the table, row by row -------------------------------------------------------------------

std::optional<ReplyPlan> createTask(const Message &m, const PlannerInput &input)
{
    const qsizetype used = matchedPrefix(
        m.lower, {{"create", "a", "new", "task"}, {"create", "a", "task"}, {"create", "new", "task"},
                  {"create", "task"}, {"add", "a", "new", "task"}, {"add", "a", "task"}, {"add", "new", "task"},
                  {"add", "task"}, {"new", "task"}, {"remind", "me", "to"}, {"remind", "me"}});
    if (used == 0)
        return std::nullopt;
    // On Wednesday 2025-01-01, "add a task pay rent by friday urgent" gives the title "Pay rent",
    // the due date 2025-01-03 and the priority "high".
    const NewTitle made = newTitle(m, used, input.today);
    // Reached when only dropped words follow the command, as in "new task tomorrow"; the reply
    // then asks for a title instead of creating a nameless task.
    if (made.title.isEmpty())
        return wordsOnly("task_title_missing");
    // Due date and priority are added only when the message gave them.
    Json arguments{{"title", text(made.title)}};
    if (made.due)
        arguments["due_date"] = isoDay(*made.due);
    if (made.urgent)
        arguments["priority"] = "high";
    ReplyPlan plan;
    plan.kind = "task_created";
    plan.facts = Json{{"title", text(made.title)}, {"today", isoDay(input.today)}};
    plan.calls.push_back({"create_task", std::move(arguments)});
    return plan;
}

std::optional<ReplyPlan> createNote(const Message &m, const std::string &raw, const PlannerInput &input)
{
    QString title;
    QString content;
    if (m.text.startsWith(u"note:")) {
        // Read from the raw message, so the note keeps its line breaks, spacing and end
        // punctuation, which the word lists have lost. The first colon is the one after "note",
        // even behind a "please".
        const QString written = QString::fromStdString(raw).trimmed();
        content = written.mid(written.indexOf(u':') + 1).trimmed();
        title = upperFirst(QString::fromStdString(chatSessionTitle(text(withoutEndPunctuation(content)))));
    } else {
        const qsizetype used = matchedPrefix(
            m.lower, {{"create", "a", "new", "note"}, {"create", "a", "note"}, {"create", "new", "note"},
                      {"create", "note"}, {"write", "a", "note"}, {"write", "note"}, {"new", "note"},
                      {"add", "a", "note"}, {"add", "note"}});
        if (used == 0)
            return std::nullopt;
        // "Create a note Groceries: milk, eggs": a title, then what the note says.
        const QString rest = m.written.mid(used).join(u' ');
        const qsizetype colon = rest.indexOf(u':');
        if (colon >= 0) {
            content = rest.mid(colon + 1).trimmed();
            // The part before the colon is read as a message of its own, so newTitle can start at
            // word 0 and sees nothing of the content. Only the title is used: a note has no due
            // date or priority here.
            Message head = readMessage(text(rest.left(colon)));
            title = newTitle(head, 0, input.today, {"to", "called", "named", "titled", "about", "on"}).title;
        } else {
            title = newTitle(m, used, input.today, {"to", "called", "named", "titled", "about", "on"}).title;
        }
        // The part before the colon can come out empty: in "new note today: milk" the day word is
        // dropped, so the title is made from "milk".
        if (title.isEmpty() && !content.isEmpty())
            title = upperFirst(QString::fromStdString(chatSessionTitle(text(content))));
    }
    // Either one is enough for a note; only when both are empty does the reply ask for text.
    if (title.isEmpty() && content.isEmpty())
        return wordsOnly("note_text_missing");
    ReplyPlan plan;
    plan.kind = "note_created";
    plan.facts = Json{{"title", text(title)}};
    plan.calls.push_back({"create_note", Json{{"title", text(title)}, {"content", text(content)}}});
    return plan;
}

// The shared path of the rules that act on one task: find it, or answer with the unresolved plan,
// then build a single call with its id.
ReplyPlan onTask(const PlannerInput &input, const QString &phrase, const char *kind, const char *tool,
                 bool openOnly, Json extra = Json::object())
{
    const Found found = findItem(input, phrase, {"task"}, openOnly);
    if (found.kind != Found::Kind::one)
        return unresolved(found, "task", "get_tasks");
    ReplyPlan plan;
    plan.kind = kind;
    plan.facts = itemFacts(found.item);
    Json arguments{{"task_id", found.item.id}};
    // Each extra goes both to the tool and to the facts, so the closing words can name, say, the
    // new due date.
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        arguments[it.key()] = it.value();
        plan.facts[it.key()] = it.value();
    }
    plan.facts["today"] = isoDay(input.today);
    plan.calls.push_back({tool, std::move(arguments)});
    return plan;
}

std::optional<ReplyPlan> changeTask(const Message &m, const PlannerInput &input)
{
    const Words &w = m.lower;
    const qsizetype n = w.size();
    // At least one word must follow the verb. Completing and moving look at open tasks only, so a
    // finished task of the same title does not make the match ambiguous.
    if (n >= 2 && (w.front() == u"complete" || w.front() == u"finish"))
        return onTask(input, itemPhrase(m, 1, n), "task_completed", "complete_task", true);
    if (startsWith(w, {"check", "off"}) || startsWith(w, {"tick", "off"}))
        return onTask(input, itemPhrase(m, 2, n), "task_completed", "complete_task", true);
    if (n >= 3 && w.front() == u"mark") {
        // Finds where the title ends. "mark buy milk as done" has n = 5; "done" makes end 4, "as"
        // makes it 3, and words 1 and 2 give "buy milk". Without a closing word such as "done" the
        // later rules get the message.
        qsizetype end = n;
        const QString last = bare(w.back());
        if (last == u"done" || last == u"complete" || last == u"completed" || last == u"finished") {
            --end;
            if (end > 1 && bare(w.at(end - 1)) == u"as")
                --end;
            return onTask(input, itemPhrase(m, 1, end), "task_completed", "complete_task", true);
        }
    }
    // The word "task" is required, so "delete my note" is not taken for a task. Finished tasks can
    // be deleted too, hence openOnly is false.
    if (const qsizetype used = matchedPrefix(w, {{"delete", "the", "task"}, {"delete", "task"},
                                                 {"remove", "the", "task"}, {"remove", "task"}}))
        return onTask(input, itemPhrase(m, used, n), "task_deleted", "delete_task", false);
    // A move that speaks of overdue tasks is left to rescheduleOverdue, which handles all of them
    // at once.
    if (n >= 4 && w.front() == u"move" && !m.text.contains(u"overdue")) {
        // Searches from the right, so a title may hold "to" itself: "move talk to Ann to friday"
        // splits at the second one. The bounds leave at least one word for the title and one for
        // the day.
        for (qsizetype to = n - 2; to >= 2; --to) {
            if (w.at(to) != u"to")
                continue;
            if (const std::optional<QDate> day = dayOfPhrase(w, to + 1, n, input.today))
                return onTask(input, itemPhrase(m, 1, to), "task_moved", "update_task", true,
                              Json{{"due_date", isoDay(*day)}});
        }
    }
    return std::nullopt;
}

bool isOverdue(const PlannerItem &item, const QDate &today)
{
    // A task due today is not overdue yet, and one without a due day never is.
    return item.kind == "task" && !item.completed && item.dueDay && *item.dueDay < today;
}

std::optional<ReplyPlan> rescheduleOverdue(const Message &m, const PlannerInput &input)
{
    // The conditional makes a temporary QString, which the const reference keeps alive to the end
    // of the function.
    const QString &first = m.lower.isEmpty() ? QString() : m.lower.front();
    if ((first != u"reschedule" && first != u"move") || (!m.text.contains(u"overdue") && !m.text.contains(u"missed")))
        return std::nullopt;
    std::vector<const PlannerItem *> overdue;
    for (const PlannerItem &item : input.items)
        if (isOverdue(item, input.today))
            overdue.push_back(&item);
    // Equal due and creation times keep the order of the input, so the same items always give the
    // same calls.
    std::stable_sort(overdue.begin(), overdue.end(), [](const PlannerItem *a, const PlannerItem *b) {
        return std::tie(a->dueMs, a->createdAt) < std::tie(b->dueMs, b->createdAt);
    });
    ReplyPlan plan;
    plan.kind = "overdue_moved";
    plan.facts = Json{{"overdue", std::int64_t(overdue.size())}, {"today", isoDay(input.today)}};
    // The list call stands before the updates, since those change the due dates an overdue filter
    // goes by. With nothing overdue it is the only call and the count is 0.
    plan.calls.push_back({"get_tasks", Json{{"filter", "overdue"}}});
    for (const PlannerItem *item : overdue)
        plan.calls.push_back({"update_task", Json{{"task_id", item->id}, {"due_date", isoDay(input.today)}}});
    return plan;
}

std::optional<ReplyPlan> schedule(const Message &m, const PlannerInput &input)
{
    const QString &t = m.text;
    // Plain substring tests over the whole message, so this rule must stay behind the create and
    // change rules: "add task plan my week" is a task. The week is tested before the day because
    // "schedule my week" fits both.
    if (t.contains(u"plan my week") || t.contains(u"my week") || t.contains(u"this week's plan")) {
        ReplyPlan plan;
        plan.kind = "week_plan";
        plan.facts = Json{{"today", isoDay(input.today)}};
        plan.calls.push_back({"get_tasks", Json{{"filter", "next_7_days"}}});
        return plan;
    }
    const bool focus = t.contains(u"focus") || t.contains(u"do first") || t.contains(u"start with");
    if (focus || t.contains(u"schedule") || t.contains(u"plan my day") || t.contains(u"plan today")) {
        ReplyPlan plan;
        // Both kinds read today's tasks and differ only in the closing words. Focus wins when both
        // fit.
        plan.kind = focus ? "focus_today" : "day_plan";
        plan.facts = Json{{"today", isoDay(input.today)}};
        plan.calls.push_back({"get_tasks", Json{{"filter", "today"}}});
        return plan;
    }
    return std::nullopt;
}

std::optional<ReplyPlan> summarise(const Message &m, const PlannerInput &input)
{
    const qsizetype used = matchedPrefix(m.lower, {{"summarise"}, {"summarize"}, {"sum", "up"}});
    if (used == 0)
        return std::nullopt;
    const QString rest = m.lower.mid(used).join(u' ');
    // "this week" and "last week" both mean the seven days back from today, not a calendar week:
    // on 2025-01-08 the notes are read since 2025-01-01.
    if (rest.contains(u"last week") || rest.contains(u"this week") || rest.contains(u"past week")) {
        ReplyPlan plan;
        plan.kind = "notes_summary";
        plan.facts = Json{{"since", isoDay(input.today.addDays(-7))}};
        plan.calls.push_back({"get_notes", Json{{"since", isoDay(input.today.addDays(-7))}}});
        return plan;
    }
    // Words that name no particular note. If nothing else follows the verb, as in "my recent
    // notes", the latest notes are meant; one other word, as in "the meeting notes", makes it a
    // search for a single note.
    static const std::array<const char *, 9> general{"my", "recent", "latest", "last", "few", "the", "notes", "all", "new"};
    const Words restWords = m.lower.mid(used);
    const bool aboutNotes = restWords.isEmpty() || std::all_of(restWords.begin(), restWords.end(), [&](const QString &w) {
                                return std::any_of(general.begin(), general.end(),
                                                   [&](const char *g) { return bare(w) == QLatin1String(g); });
                            });
    if (aboutNotes) {
        ReplyPlan plan;
        plan.kind = "notes_summary";
        plan.calls.push_back({"get_notes", Json{{"limit", 5}}});
        return plan;
    }
    const Found found = findItem(input, itemPhrase(m, used, m.lower.size()), {"note"}, false);
    if (found.kind != Found::Kind::one)
        return unresolved(found, "note", "get_notes");
    ReplyPlan plan;
    plan.kind = "note_summary";
    plan.facts = itemFacts(found.item);
    plan.calls.push_back({"get_note_detail", Json{{"note_id", found.item.id}}});
    return plan;
}

std::optional<ReplyPlan> search(const Message &m)
{
    const qsizetype used = matchedPrefix(m.lower, {{"search", "for"}, {"search"}, {"find"}, {"look", "for"}, {"look", "up"}});
    if (used == 0)
        return std::nullopt;
    // Taken from the words as written, so the query keeps its capitals.
    const QString query = unquoted(m.written.mid(used).join(u' '));
    if (query.isEmpty())
        return wordsOnly("search_missing");
    ReplyPlan plan;
    plan.kind = "search";
    plan.facts = Json{{"query", text(query)}};
    plan.calls.push_back({"search_entities", Json{{"query", text(query)}}});
    return plan;
}

ReplyPlan onAnyItem(const PlannerInput &input, const QString &phrase, const char *kind, const char *tool)
{
    // The call takes its entity type from the item found, not from the message. When the item is
    // unclear, search_entities lists the matches, as no list tool for one kind would cover them
    // all.
    const Found found = findItem(input, phrase, {"task", "note", "project", "area", "person", "organization", "goal", "habit"}, false);
    if (found.kind != Found::Kind::one)
        return unresolved(found, "item", "search_entities");
    ReplyPlan plan;
    plan.kind = kind;
    plan.facts = itemFacts(found.item);
    plan.calls.push_back({tool, Json{{"entity_type", found.item.kind}, {"entity_id", found.item.id}}});
    return plan;
}

std::optional<ReplyPlan> connections(const Message &m, const PlannerInput &input)
{
    const Words &w = m.lower;
    const qsizetype n = w.size();
    // The phrase may stand anywhere, and everything after the first "related to" names the item.
    // Writing i + 1 < n keeps the next word in range and skips messages of fewer than two words.
    for (qsizetype i = 0; i + 1 < n; ++i)
        if (w.at(i) == u"related" && w.at(i + 1) == u"to")
            return onAnyItem(input, itemPhrase(m, i + 2, n), "related", "find_related_entities");
    if (n >= 3 && w.front() == u"how" && (w.at(1) == u"is" || w.at(1) == u"are")) {
        // An end equal to n means that "connected" was not found. "how is the garden connected"
        // has n = 5 and end 4; a trailing "to" moves the end back one more. Words 2 up to the end
        // name the item.
        qsizetype end = n;
        if (bare(w.back()) == u"connected")
            end = n - 1;
        else if (n >= 4 && w.at(n - 2) == u"connected" && bare(w.back()) == u"to")
            end = n - 2;
        if (end < n)
            return onAnyItem(input, itemPhrase(m, 2, end), "connections", "explore_connections");
    }
    if (const qsizetype used = matchedPrefix(w, {{"show", "connections", "of"}, {"connections", "of"},
                                                 {"show", "the", "connections", "of"}}))
        return onAnyItem(input, itemPhrase(m, used, n), "connections", "explore_connections");
    return std::nullopt;
}

std::optional<ReplyPlan> statsAndLists(const Message &m, const PlannerInput &input)
{
    const Words &w = m.lower;
    if (hasWord(w, "stats") || hasWord(w, "statistics") || hasWord(w, "productivity") || m.text.contains(u"how productive")) {
        // A week unless the message says otherwise; if several ranges are named, the first test
        // that fits wins, so month goes before year.
        const char *range = "week";
        if (hasWord(w, "month"))
            range = "month";
        else if (hasWord(w, "year"))
            range = "year";
        else if (m.text.contains(u"all time") || hasWord(w, "ever"))
            range = "all";
        ReplyPlan plan;
        plan.kind = "stats";
        plan.facts = Json{{"range", range}};
        plan.calls.push_back({"get_productivity_stats", Json{{"range", range}}});
        return plan;
    }
    // Finished tasks have a history too, so they are searched as well.
    if (const qsizetype used = matchedPrefix(w, {{"show", "the", "history", "of"}, {"show", "history", "of"},
                                                 {"history", "of"}, {"version", "history", "of"},
                                                 {"show", "versions", "of"}, {"versions", "of"}}))
        return onTask(input, itemPhrase(m, used, w.size()), "task_versions", "get_task_versions", false);
    // "list projects", "show my tags", "what are my areas", "my notes".
    static const std::array<const char *, 12> lead{"list", "show", "me", "my", "all", "what", "are", "do",
                                                   "i", "have", "the", "what's"};
    qsizetype i = 0;
    bool asked = false;
    // Skips the asking words; exactly one word must then be left, and it must be the last. "what
    // are my areas" stops at i = 3 of 4 words and reads "areas". "list projects for Ann" stops at
    // 1 and is refused, as is a bare "projects", which asks nothing.
    while (i < w.size() && std::any_of(lead.begin(), lead.end(), [&](const char *l) { return w.at(i) == QLatin1String(l); })) {
        asked = true;
        ++i;
    }
    if (!asked || i != w.size() - 1)
        return std::nullopt;
    const QString noun = bare(w.at(i));
    struct ListRow {
        const char *noun;
        const char *tool;
        Json arguments;
    };
    const ListRow rows[] = {
        {"projects", "get_projects", Json::object()}, {"areas", "get_areas", Json::object()},
        {"tags", "get_tags", Json::object()},         {"tasks", "get_tasks", Json{{"filter", "all"}}},
        {"notes", "get_notes", Json{{"limit", 20}}},
    };
    for (const ListRow &row : rows)
        if (noun == QLatin1String(row.noun)) {
            ReplyPlan plan;
            plan.kind = "list";
            plan.facts = Json{{"noun", row.noun}};
            plan.calls.push_back({row.tool, row.arguments});
            return plan;
        }
    // A noun without a row is left to the next rule, which is how "show me the weather" gets
    // through.
    return std::nullopt;
}

std::optional<ReplyPlan> weather(const Message &m)
{
    if (!hasWord(m.lower, "weather"))
        return std::nullopt;
    Json arguments = Json::object();
    // The last "in" is used, so "weather in the morning in Rome" gives "Rome". Without one, or
    // with nothing after it, the call has no location.
    const qsizetype in = m.lower.lastIndexOf(QStringLiteral("in"));
    if (in >= 0 && in + 1 < m.lower.size())
        arguments["location"] = text(unquoted(m.written.mid(in + 1).join(u' ')));
    ReplyPlan plan;
    plan.kind = "weather";
    plan.calls.push_back({"get_weather", std::move(arguments)});
    return plan;
}

std::optional<ReplyPlan> retry(const Message &m, const PlannerInput &input)
{
    // Matched against the lower-cased text, whose final full stop is already gone, so the pattern
    // ends at "arguments". The greedy middle group lets the quoted error hold quotes of its own.
    static const QRegularExpression form(QStringLiteral(
        "^the \"([a-z_]+)\" tool call just failed with: \"(.*)\"\\. please analyze what went wrong and try again "
        "with corrected arguments$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(m.text);
    if (!match.hasMatch())
        return std::nullopt;
    const std::string tool = text(match.captured(1));
    // The newest call of that tool that failed, else its newest call.
    const PastToolCall *again = nullptr;
    // The calls come newest first, so the first failed one met is the newest failure and ends the
    // search. The first call of that name is kept meanwhile, in case none failed.
    for (const PastToolCall &call : input.pastCalls) {
        if (call.name != tool)
            continue;
        if (call.error) {
            again = &call;
            break;
        }
        if (!again)
            again = &call;
    }
    if (!again)
        return wordsOnly("retry_unknown", Json{{"tool", tool}});
    ReplyPlan plan;
    plan.kind = "retry";
    plan.facts = Json{{"tool", tool}};
    // Arguments that are not an object are replaced by an empty one, so the step always carries an
    // object.
    plan.calls.push_back({tool, again->arguments.is_object() ? again->arguments : Json::object()});
    return plan;
}

} // namespace

QString normalizedMessage(const QString &text)
{
    // Unlike planReply, this leaves a leading "please" in place.
    return withoutEndPunctuation(text.simplified()).toLower();
}

bool isWriteTool(std::string_view tool)
{
    // Matching is by exact name, and a name not listed counts as reading. A new tool that changes
    // data must be added here.
    static constexpr std::array<std::string_view, 5> writes{"create_task", "update_task", "complete_task",
                                                            "delete_task", "create_note"};
    return std::find(writes.begin(), writes.end(), tool) != writes.end();
}

ReplyPlan planReply(const PlannerInput &input)
{
    Message m = readMessage(input.message);
    // "please ..." asks the same.
    while (!m.lower.isEmpty() && (m.lower.front() == u"please" || m.lower.front() == u"please,")) {
        // The word leaves both lists and the text is joined again, so the indexes still line up
        // and the prefixes meet the command first. The loop also takes a repeated "please".
        m.lower.removeFirst();
        m.written.removeFirst();
        m.text = m.lower.join(u' ');
    }
    if (std::optional<ReplyPlan> plan = retry(m, input))
        return *plan;
    if (std::optional<ReplyPlan> plan = createTask(m, input))
        return *plan;
    // Gets the raw message as well, because the "note:" form copies its content from there.
    if (std::optional<ReplyPlan> plan = createNote(m, input.message, input))
        return *plan;
    if (std::optional<ReplyPlan> plan = changeTask(m, input))
        return *plan;
    if (std::optional<ReplyPlan> plan = rescheduleOverdue(m, input))
        return *plan;
    if (std::optional<ReplyPlan> plan = schedule(m, input))
        return *plan;
    if (std::optional<ReplyPlan> plan = summarise(m, input))
        return *plan;
    if (std::optional<ReplyPlan> plan = search(m))
        return *plan;
    if (std::optional<ReplyPlan> plan = connections(m, input))
        return *plan;
    if (std::optional<ReplyPlan> plan = statsAndLists(m, input))
        return *plan;
    if (std::optional<ReplyPlan> plan = weather(m))
        return *plan;
    // Reached by an empty message too, since each rule copes with an empty word list; a plan is
    // therefore always returned.
    return wordsOnly("help");
}

Json planJson(const ReplyPlan &plan)
{
    // Stays an array when the plan has no calls, which planFromJson needs to accept it.
    Json calls = Json::array();
    for (const ToolStep &step : plan.calls)
        calls.push_back(Json{{"tool", step.tool}, {"arguments", step.arguments}});
    return Json{{"kind", plan.kind}, {"facts", plan.facts}, {"calls", std::move(calls)}};
}

std::optional<ReplyPlan> planFromJson(const Json &json)
{
    // Kind and calls are required; absent facts become an empty object further down.
    if (!json.is_object() || !json.contains("kind") || !json["kind"].is_string() || !json.contains("calls")
        || !json["calls"].is_array())
        return std::nullopt;
    ReplyPlan plan;
    plan.kind = json["kind"].get<std::string>();
    plan.facts = json.value("facts", Json::object());
    for (const Json &call : json["calls"]) {
        // One unreadable call rejects the whole plan, so a plan is never carried on with some of
        // its steps left out.
        if (!call.is_object() || !call.contains("tool") || !call["tool"].is_string())
            return std::nullopt;
        plan.calls.push_back({call["tool"].get<std::string>(), call.value("arguments", Json::object())});
    }
    return plan;
}

} // namespace server
