// A tag's page over a real server: the groups in their fixed order with "1 of 2" counts, the
// title from the tag list, the empty and error states, the page of a tag merged away, a row
// opening its item, and the renders.

#include "tests/app/features/tags/tags_test_support.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/api/request_observer.h"
#include "app/features/tags/ui/tag_contents_page.h"
#include "tests/support/screen_shots.h"

#include <QLayout>
#include <QTest>

namespace {

using namespace tags_test;
using Page = tags::TagContentsPage;

class TagPageOnServer : public TagsOnServer {
protected:
    // Runs once, before the first test of the suite makes a page.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // Waits for the page to leave loading, whichever state it ends in, so a test must still check
    // shown() for the state it expects.
    bool settled(Page &page)
    {
        return waitUntil([&] { return page.shown() != Page::Shown::loading; });
    }
    // Flattens the model to one text a row, in row order. A header is joined to its count, as in
    // "Tasks" and "1 of 2" giving "Tasks 1 of 2"; an item row gives its display text alone.
    static QStringList rowTexts(const Page &page)
    {
        QStringList texts;
        for (int row = 0; row < page.model()->rowCount(); ++row) {
            const QModelIndex index = page.model()->index(row);
            texts.append(index.data(tags::TagContentsModel::HeaderRole).toBool()
                             ? index.data().toString() + " " + index.data(tags::TagContentsModel::CountRole).toString()
                             : index.data().toString());
        }
        return texts;
    }
    // Work on an open task, a completed task and a note; Idle on nothing.
    void makeContents()
    {
        m_work = makeServerTag("Work");
        m_idle = makeServerTag("Idle");
        m_open = makeServerTask("Open").id;
        const QString done = makeServerTask("Done").id;
        // The id is chosen here and sent with the note, so the tagging request below and the tests
        // can name the note without reading the reply.
        m_note = newId();
        (void)send("POST", "/notes", Json{{"id", text(m_note)}, {"title", "Plan"}});
        tagOnServer(m_open, {m_work});
        tagOnServer(done, {m_work});
        (void)send("PUT", "/tags/note/" + m_note, Json{{"tag_ids", Json::array({text(m_work)})}});
        (void)send("POST", "/tasks/" + done + "/complete", Json::object());
        (void)tagList();
    }

    // Empty until makeContents() fills them, so a test calls it before using any of these ids.
    QString m_work, m_idle, m_open, m_note;
};

TEST_F(TagPageOnServer, GroupsComeInTheirOrderWithTheirCountsAndRowsOpenTheirItems)
{
    makeContents();
    QStringList pushed;
    entities::EntityNavigator navigator;
    // Records the locations instead of opening them, which lets the test compare the whole
    // sequence of pushes.
    navigator.push = [&](const QString &location) { pushed.append(location); };
    window().notifier(entities::entityNavigatorProvider).set(navigator);
    Page page(window(), m_work);
    ASSERT_TRUE(settled(page));
    EXPECT_EQ(page.shown(), Page::Shown::list);
    EXPECT_EQ(page.header()->titleLabel()->text(), "#Work");
    EXPECT_EQ(rowTexts(page), (QStringList{"Tasks 1 of 2", "Open", "Notes 1", "Plan"}))
        << "the completed task counts in the total only";
    // Rows are counted with the headers: 0 is "Tasks", 1 "Open", 2 "Notes", 3 "Plan". Three calls
    // therefore give two pushes.
    page.openRow(1);
    page.openRow(0); // a header opens nothing
    page.openRow(3);
    EXPECT_EQ(pushed, (QStringList{"/tasks/" + m_open, "/notes/" + m_note}));
}

TEST_F(TagPageOnServer, AnEmptyTagAndAnUnknownOneShowTheirStates)
{
    makeContents();
    Page idle(window(), m_idle);
    ASSERT_TRUE(settled(idle));
    EXPECT_EQ(idle.shown(), Page::Shown::empty);

    // A fresh id belongs to no tag, so there is no name to show and the title falls back to "Tag".
    Page unknown(window(), newId());
    ASSERT_TRUE(settled(unknown));
    EXPECT_EQ(unknown.shown(), Page::Shown::error);
    EXPECT_EQ(unknown.header()->titleLabel()->text(), "Tag");
}

TEST_F(TagPageOnServer, TheOpenPageOfATagMergedAwayStopsListingItsItems)
{
    makeContents();
    Page page(window(), m_work);
    ASSERT_TRUE(settled(page));
    // The items must be listed first, or the error state awaited below would prove nothing about
    // the merge.
    ASSERT_EQ(page.shown(), Page::Shown::list);
    int asked = 0;
    // The observer is set after the page has loaded, so its first request is not counted. It holds
    // `asked` by reference and must be put back before the test returns: keep the checks up to
    // that point non-fatal, since an ASSERT would leave early and skip it.
    const api::RequestObserver previous = api::setRequestObserver([&](const api::FinishedRequest &request) {
        if (request.url.path().startsWith(QStringLiteral("/search/tag-contents/")))
            ++asked;
    });
    (void)runTask(tagMutations().mergeTags(m_idle, {m_work}));
    EXPECT_TRUE(waitUntil([&] { return page.shown() == Page::Shown::error; }));
    // The error state alone does not show that the page has stopped asking; the extra time lets a
    // repeated request reach the counter.
    pass(std::chrono::seconds(10));
    EXPECT_EQ(page.shown(), Page::Shown::error);
    EXPECT_EQ(asked, 1) << "a tag that is gone is not asked for again";
    api::setRequestObserver(previous);
}

TEST_F(TagPageOnServer, TheTotalsAreReadUnderTheSingularKind)
{
    models::TagContents contents;
    contents.notes = {{"1", "a", std::nullopt}, {"2", "b", std::nullopt}, {"3", "c", std::nullopt}};
    // Three notes listed and a total of 12 under "note" read "3 of 12". Under "notes" the total is
    // not found, and the listed count stands alone.
    contents.totals = {{"note", 12}};
    EXPECT_EQ(tags::tagContentsCountText(contents.notes.size(), tags::tagContentsTotalFor(contents, "note")), "3 of 12");
    contents.totals = {{"notes", 12}};
    EXPECT_EQ(tags::tagContentsCountText(contents.notes.size(), tags::tagContentsTotalFor(contents, "note")), "3");
    contents.tasks = {{"1", "a", std::nullopt}, {"2", "b", std::nullopt}};
    // A total below the listed count is left out: two tasks with a total of 1 read "2", not "2 of
    // 1".
    contents.totals = {{"task", 1}};
    EXPECT_EQ(tags::tagContentsCountText(contents.tasks.size(), tags::tagContentsTotalFor(contents, "task")), "2");
}

TEST_F(TagPageOnServer, ThePageRendersLightAndDark)
{
    makeContents();
    const auto settle = [] { QTest::qWait(600); };
    // The id for the error page is made once, when the list is built, so the callback uses the
    // same unknown tag however often it runs.
    for (const auto &shot : std::vector<std::pair<QString, QString>>{
             {"tags_page_groups", m_work}, {"tags_page_empty", m_idle}, {"tags_page_error", newId()}}) {
        const QString id = shot.second;
        screen_shots::renderInBothThemes(
            shot.first, QSize(1000, 560), [&](QWidget *w) { w->layout()->addWidget(new Page(window(), id, w)); },
            settle);
    }
}

} // namespace
