/*
 * Looks through lines of text for a few fixed English statements and turns them into proposals for
 * the knowledge base. learnFromLines splits the lines into sentences and drops those that cannot
 * match, learnSentence compares what statementOf found with the user's entries, and proposePatch
 * stores the result as a create, update or delete. The entries themselves are not changed, so one
 * read of them serves the whole call.
 */
#include "server/knowledge/learner.h"

#include "server/http/write_scope.h"
#include "server/knowledge/knowledge_store.h"
#include "server/links/link_text.h"
#include "server/search/search_text.h"
#include "server/store/database.h"

#include <QRegularExpression>
#include <QString>

#include <array>
#include <map>
#include <optional>

namespace server {

namespace {

struct Entry final {
    std::string id;
    std::string category;
    std::string entityType;
    QString subject; // case-folded
    std::string subjectText;
    std::string content;
    std::string subjectWords; // foldedWords, framed by spaces
};

// Oldest first, which decides the entry that gets the update when several share a category and
// subject.
std::vector<Entry> entriesOf(WriteScope &write)
{
    Statement query(write.database(), "SELECT id, category, entity_type, subject, content FROM knowledge_entities "
                                      "WHERE user_id = ? ORDER BY created_at, id");
    query.bind(1, write.userId());
    std::vector<Entry> entries;
    while (query.step()) {
        // A subject without words keeps an empty string rather than two bare spaces, and
        // learnSentence skips the entry by that.
        const std::string words = foldedWords(query.text(3));
        entries.push_back({query.text(0), query.text(1), query.text(2),
                           QString::fromStdString(query.text(3)).trimmed().toCaseFolded(), query.text(3),
                           query.text(4), words.empty() ? std::string() : " " + words + " "});
    }
    return entries;
}

struct Said final {
    std::string category;
    std::string entityType;
    QString subject;
    QString content;
    double confidence;
    Json attributes = Json::object();
};

// Drops closing marks, then the space that stood before them: "tea !?" becomes "tea".
QString clause(const QString &text)
{
    QString out = text.trimmed();
    while (!out.isEmpty() && QStringLiteral(".,;:!?").contains(out.back()))
        out.chop(1);
    return out.trimmed();
}

// The cache is keyed by the pointer, not by the characters, so callers must pass string literals
// or other text that keeps its address and content. The map belongs to one thread and needs no
// lock, and references into it stay valid as further patterns are added.
const QRegularExpression &pattern(const char *text)
{
    // One compiled copy each; the patterns are fixed.
    thread_local std::map<const char *, QRegularExpression> compiled;
    auto found = compiled.find(text);
    if (found == compiled.end())
        found = compiled.emplace(text, QRegularExpression(QString::fromUtf8(text),
                                                          QRegularExpression::CaseInsensitiveOption))
                    .first;
    return found->second;
}

std::optional<Said> statementOf(const QString &sentence)
{
    const QString content = clause(sentence);
    if (auto m = pattern(R"(\bI (?:prefer|like) (.+))").match(content); m.hasMatch()) {
        const QString subject = clause(m.captured(1));
        if (!subject.isEmpty())
            return Said{"preferences", "preference", subject, content, 0.9};
    }
    if (auto m = pattern(R"(\bI work (?:at|for) (.+))").match(content); m.hasMatch()) {
        const QString subject = clause(m.captured(1));
        if (!subject.isEmpty())
            return Said{"work", "organization", subject, content, 0.8};
    }
    // The (?-i) turns case sensitivity back on for the name, which must start with a capital: "my
    // manager called" finds nobody. A second capitalised word is taken into the name if it follows
    // after one space.
    const QRegularExpression &people = pattern(
        R"(\bmy (manager|boss|colleague|coworker|co-worker|partner|friend|wife|husband|mentor|sister|brother|mother|father|mom|dad|son|daughter|neighbour|neighbor|teammate) ((?-i)\p{Lu}[\p{L}'-]*(?: \p{Lu}[\p{L}'-]*)?))");
    if (auto m = people.match(content); m.hasMatch()) {
        Said person{"people", "person", m.captured(2), content, 0.8};
        person.attributes = Json{{"relationship", m.captured(1).toLower().toStdString()}};
        return person;
    }
    if (auto m = pattern(R"(\bevery (monday|tuesday|wednesday|thursday|friday|saturday|sunday)\b)").match(content);
        m.hasMatch()) {
        // Brought to one spelling, so "every MONDAY" and "every monday" both give the subject
        // "Every Monday".
        QString day = m.captured(1).toLower();
        day[0] = day[0].toUpper();
        return Said{"schedule", "routine", QStringLiteral("Every ") + day, content, 0.6};
    }
    return std::nullopt;
}

Json proposed(const std::string &category, const std::string &entityType, const std::string &subject,
              const std::string &content, const Json &attributes)
{
    Json p{{"category", category}, {"entity_type", entityType}, {"subject", subject}, {"content", content}};
    // Left out when empty, so that approving an update does not replace the stored attributes with
    // {}.
    if (!attributes.empty())
        p["attributes"] = attributes;
    return p;
}

void learnSentence(WriteScope &write, const QString &sentence, const std::vector<Entry> &entries)
{
    if (auto m = pattern(R"(\bI no longer (.+))").match(sentence); m.hasMatch()) {
        // Whole words in order: "team meetings" names no "Tea".
        const std::string said = " " + foldedWords(m.captured(1).toStdString()) + " ";
        for (const Entry &entry : entries) {
            if (entry.subjectWords.empty() || said.find(entry.subjectWords) == std::string::npos)
                continue;
            (void)proposePatch(write, NewPatch{"delete", entry.id,
                                               proposed(entry.category, entry.entityType, entry.subjectText,
                                                        entry.content, Json::object()),
                                               "Forget \"" + entry.subjectText + "\"", 0.7});
        }
        return;
    }
    const std::optional<Said> found = statementOf(sentence);
    if (!found)
        return;
    const std::string subject = found->subject.toStdString();
    const std::string content = found->content.toStdString();
    const QString foldedSubject = found->subject.toCaseFolded();
    // An entry is taken as the one meant if category and folded subject agree. Equal content
    // leaves nothing to propose; different content proposes an update of the first such entry. The
    // create below is reached when no entry agrees.
    for (const Entry &entry : entries) {
        if (entry.category != found->category || entry.subject != foldedSubject)
            continue;
        if (QString::fromStdString(entry.content).toCaseFolded() == found->content.toCaseFolded())
            return; // already known
        (void)proposePatch(write, NewPatch{"update", entry.id,
                                           proposed(found->category, found->entityType, subject, content,
                                                    found->attributes),
                                           "Update \"" + entry.subjectText + "\": " + content, found->confidence});
        return;
    }
    (void)proposePatch(write, NewPatch{"create", std::nullopt,
                                       proposed(found->category, found->entityType, subject, content,
                                                found->attributes),
                                       "Learned: " + content, found->confidence});
}

} // namespace

void learnFromLines(WriteScope &write, const std::vector<std::string> &lines)
{
    std::vector<Entry> entries;
    bool read = false;
    for (const std::string &line : lines) {
        // sentencesOf gives string_views, so the plain text is held in a variable that outlives
        // the inner loop.
        const std::string plain = plainLine(line);
        for (const std::string_view sentence : sentencesOf(plain)) {
            // The three tests below must cover the opening words of the patterns above, "I ", "my
            // " and "every ". A new pattern that starts otherwise needs its own test here, or
            // sentences without these words would not reach it.
            const QString text = QString::fromUtf8(sentence.data(), qsizetype(sentence.size()));
            // Most sentences state nothing; the entries are read for the first one that might.
            if (!text.contains(QLatin1String("i "), Qt::CaseInsensitive)
                && !text.contains(QLatin1String("my "), Qt::CaseInsensitive)
                && !text.contains(QLatin1String("every "), Qt::CaseInsensitive))
                continue;
            if (!read) {
                entries = entriesOf(write);
                read = true;
            }
            learnSentence(write, text, entries);
        }
    }
}

} // namespace server
