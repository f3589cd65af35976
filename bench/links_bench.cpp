// Links and knowledge: the server's pass over one saved 20 KB note (its mention links, its
// suggestions against 10,000 titles, what the learner proposes) (target < 20 ms); reading a page
// of 200 links and 20 backlinks (target < 2 ms); one search keystroke over 1,000 knowledge
// entries, the list laid out again (target < 5 ms).
#include "app/features/knowledge/state/knowledge_rules.h"
#include "app/features/knowledge/ui/knowledge_card_list.h"
#include "app/features/links/state/link_readers.h"
#include "bench/timings.h"
#include "server/http/write_scope.h"
#include "server/knowledge/learner.h"
#include "server/links/link_text.h"
#include "server/links/link_upkeep.h"
#include "server/links/title_index.h"
#include "server/search/search_indexer.h"
#include "server/store/database.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench_timings::CpuTimer;
using server::Database;
using server::Statement;
using toolkit::json::Json;

const char *const kUser = "0f5c3a1e-1111-4000-8000-00000000000a";
const char *const kNote = "0f5c3a1e-2222-4000-8000-00000000000b";

const std::vector<std::string> kWords = {
    "budget", "review", "meeting", "report", "invoice", "garden", "travel", "holiday", "family", "doctor",
    "project", "launch", "design", "server", "backup", "kitchen", "market", "quarter", "planning", "weekly",
    "summary", "contract", "client", "letter", "birthday", "present", "renew", "office", "cleaning", "grocery",
    "recipe", "dinner", "friends", "school", "library", "article", "draft", "publish", "podcast", "camera"};

// Pads the number to twelve digits, so 42 ends in 000000000042 and each number has its own id. The
// 36 characters and the closing zero fit the buffer.
std::string uuidOf(int i)
{
    char text[40];
    std::snprintf(text, sizeof text, "0f5c3a1e-3333-4000-8000-%012d", i);
    return text;
}

// 10,000 task titles of two or three words; a 20 KB note of sentences naming some of them,
// linking 50 of them and stating a few things about its writer.
struct ServerFixture final {
    // Declared before the database because members are destroyed in reverse order: the database is
    // closed before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<Database> database;

    ServerFixture()
    {
        database = std::make_unique<Database>(dir.filePath(QStringLiteral("varnoset.db")));
        // The seed is fixed and words are picked by remainder, so one build makes the same titles
        // and the same note on every run.
        std::mt19937 random(5);
        const auto word = [&] { return kWords[random() % kWords.size()]; };
        std::vector<std::string> titles;
        // One transaction for all the rows; otherwise each of the 10,000 inserts would be
        // committed separately and the setup would be far slower.
        database->transaction([&] {
            Statement user(*database, "INSERT INTO users (id, email, display_name, created_at, updated_at) "
                                      "VALUES (?, 'bench@example.com', 'Bench', 1, 1)");
            user.bind(1, kUser).run();
            for (int i = 0; i < 10'000; ++i) {
                // The number is joined to the last word and makes every title different: task 4
                // may be "budget review4", while task 3 has three words, as in "budget review
                // garden3".
                std::string title = word() + " " + word() + (i % 3 == 0 ? " " + word() + std::to_string(i) : std::to_string(i));
                Statement task(*database, "INSERT INTO tasks (user_id, id, title, created_at, updated_at) VALUES (?, ?, ?, 1, 1)");
                task.bind(1, kUser).bind(2, uuidOf(i)).bind(3, title).run();
                titles.push_back(title);
            }
            std::string text;
            int sentence = 0;
            while (text.size() < 20'000) {
                std::string line;
                for (int w = 0; w < 12; ++w)
                    line += word() + " ";
                if (sentence % 7 == 0)
                    line += "about " + titles[random() % titles.size()] + " ";
                if (sentence % 11 == 0 && sentence / 11 < 50) {
                    // One index picks both the title and the id, so the text of a link agrees with
                    // the task it points to.
                    const int target = int(random() % 10'000);
                    line += "see [@" + titles[target] + "](task:" + uuidOf(target) + ") ";
                }
                if (sentence % 40 == 0)
                    line += "and I prefer " + word() + " mornings";
                text += line + ". ";
                // A line break follows every fifth sentence, the first after sentence 4, so the
                // note is made of many lines and not a single long one.
                if (++sentence % 5 == 0)
                    text += "\n";
            }
            Statement note(*database, "INSERT INTO notes (user_id, id, title, content, created_at, updated_at) "
                                      "VALUES (?, ?, 'Weekly notes', ?, 1, 1)");
            note.bind(1, kUser).bind(2, kNote).bind(3, text).run();
        });
        // The titles are read from the search index, which every write keeps, once per user:
        // the server reads them at the user's first call, before any write.
        (void)server::searchIndexer().rebuild(*database);
        // Has to follow the rebuild, since it reads from that index. Done here, the one-time
        // reading stays out of the timed runs.
        server::warmTitleIndex(*database, kUser);
    }
};

// Thrown to leave a transaction without keeping its writes. It is a type of its own, so the catch
// in serverPass takes nothing else and a real error still ends the bench.
struct Discard final {};

// Fifteen runs over one database, each in a transaction that is left by an exception. This relies
// on transaction() undoing its writes when one passes through; otherwise later runs would find the
// links of the first already stored.
void serverPass()
{
    ServerFixture fixture;
    std::vector<double> ms;
    for (int run = 0; run < 15; ++run) {
        CpuTimer timer;
        try {
            fixture.database->transaction([&] {
                // Started inside the transaction and read before the throw, so neither opening the
                // transaction nor undoing it is counted.
                timer.start();
                const std::string user = kUser;
                server::WriteScope write(*fixture.database, user, 2);
                // The note is split into lines once, and the links and the learner both work from
                // them, so the reading is counted once in each run.
                const std::vector<std::string> lines = server::itemTextLines(*fixture.database, user, "note", kNote);
                server::keepLinksOf(write, "notes", kNote, lines);
                server::learnFromLines(write, lines);
                // The time goes into a vector outside the database, so it survives when the writes
                // are undone.
                ms.push_back(timer.ms());
                throw Discard{}; // each run saves the note anew
            });
        } catch (const Discard &) {
        }
    }
    bench_timings::printMedianAndWorst("server pass of a 20 KB note against 10,000 titles", ms, 20);
}

// Each link points at the next number's task, link 0 at task 1, so the 200 links of a page lead to
// 200 different tasks.
Json linkedEntity(int i)
{
    return Json{{"id", uuidOf(i)}, {"entity_type", "task"}, {"entity_id", uuidOf(i + 1)}, {"canonical_id", uuidOf(i + 1)},
                {"stack_count", 1}, {"title", "Budget review " + std::to_string(i)}, {"link_type", "references"},
                {"context_snippet", "See the budget review before Friday."}, {"is_completed", false},
                {"source_kind", "system"}, {"relation_type", "references"}, {"weight", 1.0},
                {"relationship_state", "established"}, {"feedback_verdict", nullptr}, {"explanation", nullptr}};
}

// The answers are made and turned into text once, before the timing. Each run starts from that
// text, so a figure holds both the parsing and the building of the models.
void readingLinks()
{
    Json links = Json::array();
    for (int i = 0; i < 200; ++i)
        links.push_back(linkedEntity(i));
    const std::string page = Json{{"links", links}, {"has_more", false}}.dump();
    Json backlinks = Json::array();
    for (int i = 0; i < 20; ++i)
        backlinks.push_back(Json{{"link_id", uuidOf(i)}, {"source_type", "note"}, {"source_id", uuidOf(i + 7)},
                                 {"canonical_id", uuidOf(i + 7)}, {"stack_count", 1}, {"title", "Weekly notes"},
                                 {"link_type", "references"}, {"snippet", "Then the launch ships on Friday."},
                                 {"relation_type", "references"}, {"source_kind", "system"},
                                 {"relationship_state", "established"}, {"feedback_verdict", nullptr},
                                 {"link_created_at", "2025-05-01T10:00:00.000Z"}, {"explanation", nullptr}});
    const std::string backText = backlinks.dump();
    std::vector<double> ms;
    for (int run = 0; run < 50; ++run) {
        CpuTimer timer;
        timer.start();
        const links::EntityLinksPage read = links::linksPageFromJson(Json::parse(page));
        const QList<models::Backlink> back = links::backlinksFromJson(Json::parse(backText));
        ms.push_back(timer.ms());
        // Checked once the time is taken: a reader that dropped entries would look fast. Nothing
        // in main catches the exception, so the bench stops here and prints no figure.
        if (read.links.size() != 200 || back.size() != 20)
            throw std::runtime_error("bad read");
    }
    bench_timings::printMedianAndWorst("reading 200 links and 20 backlinks", ms, 2);
}

void searchKeystroke()
{
    QList<models::KnowledgeEntity> entities;
    std::mt19937 random(9);
    for (int i = 0; i < 1000; ++i) {
        models::KnowledgeEntity entity;
        entity.id = QString::number(i);
        // The remainders spread the entries over eight categories, confidences from 0.0 to 0.9 and
        // mention counts from 0 to 4.
        entity.category = models::KnowledgeCategory(i % 8);
        entity.subject = QString::fromStdString(kWords[random() % kWords.size()] + " " + kWords[random() % kWords.size()]);
        entity.content = QStringLiteral("Prefers the ") + entity.subject + QStringLiteral(" on Mondays, and mentions it often in the weekly notes.");
        entity.confidence = 0.1 * (i % 10);
        entity.mentionCount = i % 5;
        entities.append(entity);
    }
    knowledge::KnowledgeCardList list;
    list.resize(720, 800);
    list.show();
    // Makes new cards from the entities on each call. It is called inside the timers, because a
    // keystroke has to pay for the cards as well as for the filtering and the painting.
    const auto cardsOf = [](const QList<models::KnowledgeEntity> &shown) {
        QList<knowledge::KnowledgeCard> cards;
        cards.reserve(shown.size());
        for (const models::KnowledgeEntity &entity : shown) {
            knowledge::KnowledgeCard card;
            card.title = entity.subject;
            card.chips.append({QStringLiteral("work"), knowledge::categoryLabel(entity.category), QColor(Qt::red)});
            card.lines.append({entity.subject, knowledge::CardLine::Kind::title});
            card.lines.append({entity.content, knowledge::CardLine::Kind::body});
            card.footerStart = QString::number(knowledge::confidencePercent(entity.confidence)) + QStringLiteral("% confident");
            cards.append(std::move(card));
        }
        return cards;
    };
    // The page shows the whole list before anything is typed.
    CpuTimer first;
    // Timed and printed apart from the keystrokes. It also leaves the list filled, so the first
    // keystroke replaces 1,000 cards and does not start from an empty list.
    first.start();
    list.setCards(cardsOf(entities));
    list.viewport()->repaint();
    std::printf("first show of 1,000 knowledge entries: %.2f ms\n", first.ms());
    std::vector<double> ms;
    const QStringList queries = {QStringLiteral("e"), QStringLiteral("re"), QStringLiteral("rev"), QStringLiteral("p"),
                                 QStringLiteral("pr"), QStringLiteral("on")};
    // Thirty runs go through the six queries five times. Each filters all 1,000 entries again and
    // never narrows the result before it, so the cost of a run does not depend on the query typed
    // earlier.
    for (int run = 0; run < 30; ++run) {
        CpuTimer timer;
        timer.start();
        const QList<models::KnowledgeEntity> shown =
            knowledge::filteredEntities(entities, std::nullopt, queries[run % queries.size()]);
        list.setCards(cardsOf(shown));
        // Paints at once, so the new layout's paint falls inside the timer.
        list.viewport()->repaint();
        ms.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("a search keystroke over 1,000 knowledge entries", ms, 5);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the QApplication is made, which is when Qt picks its platform; the list
    // can then be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    serverPass();
    readingLinks();
    searchKeystroke();
    return 0;
}
