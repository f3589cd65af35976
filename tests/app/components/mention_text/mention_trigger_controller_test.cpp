// The trigger before the caret of a field that takes mentions, and the "@" search behind its
// list: which characters open it and where, what the search shows while it runs and after.
#include "app/components/mention_text/state/mention_trigger_controller.h"

#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using mention_text::ActiveTrigger;
using mention_text::MentionTriggerController;
using mention_text::MentionTriggerKind;
using mention_text::TriggerSwitches;

TEST(MentionTriggers, WhereATriggerStandsAndWhatItAsks)
{
    // With the default switches only "@" opens a trigger. The second set turns on the other kinds
    // as well, so the same characters can be tried as plain text and as triggers.
    const TriggerSwitches chat;
    const TriggerSwitches quickAdd{true, true, true, true};
    struct Case {
        const char *name;
        const char *text;
        int caret; // -1: the end
        TriggerSwitches switches;
        // Holds the kind, the offset of the trigger character and the query between it and the
        // caret. For "ask @" that is offset 4 with an empty query, which is still a trigger;
        // nullopt means there is none.
        std::optional<ActiveTrigger> trigger;
    };
    // The trigger must be at the start or after white space, and no white space may stand between
    // it and the caret. In "@a@b" the second "@" follows a letter and ends the scan, so the first
    // one is not found either.
    const Case cases[] = {
        {"after a space, the empty query", "ask @", -1, chat, ActiveTrigger{MentionTriggerKind::at, 4, {}}},
        {"at the start", "@ad", -1, chat, ActiveTrigger{MentionTriggerKind::at, 0, QStringLiteral("ad")}},
        {"after a newline", "one\n@a", -1, chat, ActiveTrigger{MentionTriggerKind::at, 4, QStringLiteral("a")}},
        {"after a tab", "one\t@a", -1, chat, ActiveTrigger{MentionTriggerKind::at, 4, QStringLiteral("a")}},
        {"right after a letter", "ask@", -1, chat, std::nullopt},
        {"two words stop the scan", "@ab cd", -1, chat, std::nullopt},
        {"the caret before the trigger", "ask @ad", 3, chat, std::nullopt},
        {"the query up to the caret only", "@adam", 3, chat, ActiveTrigger{MentionTriggerKind::at, 0, QStringLiteral("ad")}},
        {"\"#\" is plain in the chat", "#ab", -1, chat, std::nullopt},
        {"\"!\" is plain in the chat", "x !ab", -1, chat, std::nullopt},
        {"\"#\" with its switch on", "#ab", -1, quickAdd, ActiveTrigger{MentionTriggerKind::hash, 0, QStringLiteral("ab")}},
        {"\"!\", \"/\" and \">\" with theirs", "a >s", -1, quickAdd, ActiveTrigger{MentionTriggerKind::section, 2, QStringLiteral("s")}},
        {"a plain \"#\" is an ordinary character", "#@b", -1, chat, std::nullopt},
        {"a trigger inside a word ends the scan", "@a@b", -1, chat, std::nullopt},
        {"a caret past the end", "@a", 5, chat, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        // -1 becomes the text's length here. A caret beyond the end is passed on as it is and must
        // give no trigger, not be pulled back to the end.
        EXPECT_EQ(mention_text::detectTrigger(text, c.caret < 0 ? int(text.size()) : c.caret, c.switches), c.trigger);
    }
}

class MentionTriggerSearch : public ::testing::Test {
protected:
    static models::SearchResult result(const char *name)
    {
        models::SearchResult r;
        r.id = QString::fromLatin1(name).toLower();
        r.entityType = QStringLiteral("task");
        r.name = QString::fromLatin1(name);
        return r;
    }
    // Stands in for the search: it notes each query it is asked and answers three fixed results,
    // or throws for "fail". The function keeps a pointer to the fixture, so a controller must not
    // outlive it; the tests keep theirs as locals.
    mention_text::MentionSearchCall call()
    {
        return [this](QString query, std::shared_ptr<api::CancelToken>) -> QCoro::Task<QList<models::SearchResult>> {
            m_asked.push_back(query);
            if (query == QStringLiteral("fail"))
                throw std::runtime_error("search failed");
            co_return QList<models::SearchResult>{result("Ada"), result("Adam"), result("Adele")};
        };
    }
    // Waits in real time, at most two seconds, for loading to end. It is only useful after an
    // update that started loading, since otherwise it returns at once.
    bool settled(MentionTriggerController &controller)
    {
        return testing_support::waitUntil([&] { return !controller.loading(); }, std::chrono::seconds(2));
    }
    QStringList m_asked;
};

TEST_F(MentionTriggerSearch, AQueryLoadsAtOnceAndShowsItsResultsOnceSettled)
{
    MentionTriggerController controller(call());
    int changes = 0;
    controller.setListener([&] { ++changes; });
    ASSERT_TRUE(controller.update(u"ask @a", 6));
    EXPECT_TRUE(controller.loading()) << "loading before the 150 ms pass";
    // Comes before the first query's 150 ms are over and replaces it, so "a" is never asked.
    ASSERT_TRUE(controller.update(u"ask @ad", 7));
    ASSERT_TRUE(settled(controller));
    EXPECT_EQ(m_asked, QStringList{QStringLiteral("ad")}) << "only the settled query is asked";
    ASSERT_EQ(controller.suggestions().size(), 3);
    EXPECT_GT(changes, 0);

    // The selection stays inside the list: no wrap-around.
    controller.selectPrevious();
    EXPECT_EQ(controller.selectedIndex(), 0);
    // Three steps from index 0 in a list of three go 1, 2 and then stay at 2.
    controller.selectNext();
    controller.selectNext();
    controller.selectNext();
    EXPECT_EQ(controller.selectedIndex(), 2);

    // Another kind's trigger or none ends the search.
    EXPECT_FALSE(controller.update(u"ask @ad x", 9));
    EXPECT_FALSE(controller.activeTrigger());
    EXPECT_TRUE(controller.suggestions().isEmpty());
    EXPECT_EQ(controller.selectedIndex(), 0);
}

TEST_F(MentionTriggerSearch, AFailedSearchShowsAnEmptyListAndADisposedOneStaysQuiet)
{
    MentionTriggerController controller(call());
    ASSERT_TRUE(controller.update(u"@fail", 5));
    ASSERT_TRUE(settled(controller));
    EXPECT_TRUE(controller.suggestions().isEmpty());
    // The exception ends loading like a normal answer and does not reach the caller.
    EXPECT_TRUE(controller.activeTrigger()) << "the trigger stays; only the list is empty";

    int changes = 0;
    controller.setListener([&] { ++changes; });
    ASSERT_TRUE(controller.update(u"@ad", 3));
    // Counted after the update, which may itself notify, so that only calls made from the dispose
    // onward would show as a difference.
    const int before = changes;
    controller.dispose();
    // The condition is never true, so this waits the full 250 ms, well past the 150 ms after which
    // the pending search would have run.
    testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(250));
    EXPECT_EQ(changes, before) << "nothing is heard after dispose";
    EXPECT_EQ(m_asked, QStringList{QStringLiteral("fail")}) << "the pending search never ran";
}

} // namespace
