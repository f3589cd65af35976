// The autosaver against virtual time: the draft shortly after the last change, one save after the
// last of quick changes, one more pass for a change made while a save runs, the hold of a
// debounced save that would blank the content, a failed save kept dirty with its draft, and the
// closing flush.

#include "app/features/editor/state/editor_autosaver.h"
#include "tests/support/event_loop.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <stdexcept>
#include <vector>

namespace editor_test {
namespace {

using namespace std::chrono_literals;
using editor::EditorAutosaver;
using editor::EditorSaveStatus;
using testing_support::runTask;
using testing_support::waitUntil;

// Holds save steps until the test lets them go.
struct Gate {
    bool open = true;
    // Suspended saves in the order they arrived; the gate only resumes them.
    std::vector<std::coroutine_handle<>> waiting;
    // With the gate open the awaiting save goes straight on without suspending.
    bool await_ready() const noexcept { return open; }
    void await_suspend(std::coroutine_handle<> h) { waiting.push_back(h); }
    void await_resume() const noexcept {}
    // Opens the gate for good: the saves already held go on, and later ones no longer stop.
    void release()
    {
        open = true;
        // The list is moved out before anything resumes, because a resumed coroutine may run on
        // into code that waits at the gate again, and adding to the list during the loop would
        // break the iteration.
        auto ready = std::move(waiting);
        waiting.clear();
        for (auto h : ready)
            h.resume();
    }
};

// Plays the editor and the server for the saver: tests set the content and read back what was
// saved, drafted and reported. The steps capture its address, so it must stay in place and outlive
// the saver that uses them.
struct Host {
    QString content = QStringLiteral("loaded");
    QStringList saved;
    QStringList drafts;
    int draftsCleared = 0;
    bool failNext = false;
    Gate gate;
    std::vector<EditorSaveStatus> statuses;

    EditorAutosaver::Steps steps()
    {
        EditorAutosaver::Steps s;
        s.snapshot = [this] { return content; };
        s.isEmpty = [this] { return content.isEmpty(); };
        s.onStatus = [this](EditorSaveStatus status) { statuses.push_back(status); };
        s.save = [this]() -> QCoro::Task<> { return save(); };
        s.saveDraft = [this]() -> QCoro::Task<> {
            drafts << content;
            co_return;
        };
        s.clearDraft = [this]() -> QCoro::Task<> {
            ++draftsCleared;
            co_return;
        };
        return s;
    }
    QCoro::Task<> save()
    {
        // The content is copied before the wait, as a real request would carry it. Read after the
        // gate, a held save of "first" would record "third".
        const QString sent = content;
        co_await gate;
        // The failure comes after the gate and clears its own flag, so exactly one save fails and
        // the next succeeds.
        if (failNext) {
            failNext = false;
            throw std::runtime_error("409 Conflict");
        }
        saved << sent;
    }
};

class AutosaverTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: virtual time and the host are
    // there before the saver and are still there when it goes.
    toolkit::time::FakeTime m_time;
    Host m_host;
    // The saver starts from the same text the host holds, so nothing counts as changed until a
    // test types.
    EditorAutosaver m_saver{m_host.steps(), QStringLiteral("loaded"), false};

    // The content has to be set before the saver is told, since the saver reads it through the
    // snapshot step.
    void type(const QString &text)
    {
        m_host.content = text;
        m_saver.markDirty();
    }
    void settle() { testing_support::processEvents(); }
};

TEST_F(AutosaverTest, QuickChangesSaveOnceAfterTheLastOne)
{
    type("a");
    m_time.advance(400ms);
    type("ab");
    m_time.advance(400ms);
    type("abc");
    // The changes come at 0, 400 and 800 ms. This brings the clock to 2200, and the save is due at
    // 2300, 1500 after the last change.
    m_time.advance(1400ms);
    // Lets work that is already due run first; without it the empty list would prove nothing.
    settle();
    EXPECT_TRUE(m_host.saved.isEmpty()) << "1.5 s have not passed since the last change";
    m_time.advance(100ms);
    // The save is recorded before the saver has finished, so the wait also asks for it to be idle
    // before the draft and status are checked.
    ASSERT_TRUE(waitUntil([&] { return !m_saver.isSaving() && !m_host.saved.isEmpty(); }));
    EXPECT_EQ(m_host.saved, QStringList{"abc"});
    ASSERT_FALSE(m_host.drafts.isEmpty());
    EXPECT_EQ(m_host.drafts.last(), "abc") << "the newest text is in the draft before the save";
    EXPECT_EQ(m_host.draftsCleared, 1);
    EXPECT_FALSE(m_saver.isDirty());
    EXPECT_EQ(m_host.statuses.back(), EditorSaveStatus::saved);
}

// A program killed between the last key and the save loses at most the draft's short delay.
TEST_F(AutosaverTest, TheDraftIsWrittenWellWithinASecondOfTheLastChangeLongBeforeTheSave)
{
    type("a");
    m_time.advance(200ms);
    type("ab");
    // The second change restarted the draft's delay of 300 ms, so 299 is one short although 499
    // have passed since the first.
    m_time.advance(299ms);
    settle();
    EXPECT_TRUE(m_host.drafts.isEmpty()) << "the typing goes on";
    m_time.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !m_host.drafts.isEmpty(); }));
    EXPECT_EQ(m_host.drafts, QStringList{"ab"});
    EXPECT_TRUE(m_host.saved.isEmpty());

    // Together with the 300 ms already gone this makes the 1500 of the save.
    m_time.advance(1200ms);
    ASSERT_TRUE(waitUntil([&] { return !m_saver.isSaving() && !m_host.saved.isEmpty(); }));
    EXPECT_EQ(m_host.saved, QStringList{"ab"});
    EXPECT_EQ(m_host.drafts, QStringList{"ab"}) << "the same draft is not written twice";
    EXPECT_EQ(m_host.draftsCleared, 1);
}

TEST_F(AutosaverTest, AChangeDuringASaveGetsExactlyOneMorePassWithTheNewestText)
{
    // Closed, the gate keeps the first save running while more is typed.
    m_host.gate.open = false;
    type("first");
    m_time.advance(1500ms);
    ASSERT_TRUE(waitUntil([&] { return m_saver.isSaving(); }));
    type("second");
    type("third");
    m_time.advance(1500ms); // the debounce fires while the first save is held
    settle();
    m_host.gate.release();
    ASSERT_TRUE(waitUntil([&] { return m_host.saved.size() == 2 && !m_saver.isSaving(); }));
    settle();
    // "second" was overtaken before the next pass took its snapshot, and the debounce that fired
    // during the save added no third pass.
    EXPECT_EQ(m_host.saved, (QStringList{"first", "third"}));
}

TEST_F(AutosaverTest, ADebouncedSaveThatWouldBlankTheContentIsHeldUntilAFlush)
{
    type("");
    m_time.advance(1500ms);
    settle();
    EXPECT_TRUE(m_host.saved.isEmpty());
    EXPECT_EQ(m_host.statuses.back(), EditorSaveStatus::error);
    EXPECT_TRUE(m_saver.isDirty());
    // Only the debounced save refuses to replace text with nothing; a flush sends the empty text.
    EXPECT_TRUE(runTask(m_saver.flush())) << "a deliberate clear persists on flush";
    // A list holding one empty string, which is not the same as an empty list.
    EXPECT_EQ(m_host.saved, QStringList{""});
}

TEST_F(AutosaverTest, AFailedSaveStaysDirtyKeepsItsDraftAndRetriesOnTheNextChange)
{
    m_host.failNext = true;
    type("edit");
    m_time.advance(1500ms);
    ASSERT_TRUE(waitUntil([&] { return m_host.statuses.back() == EditorSaveStatus::error; }));
    EXPECT_TRUE(m_saver.isDirty());
    EXPECT_EQ(m_host.drafts, QStringList{"edit"});
    EXPECT_EQ(m_host.draftsCleared, 0) << "the draft stays while the edit is not on the server";
    EXPECT_EQ(std::count(m_host.statuses.begin(), m_host.statuses.end(), EditorSaveStatus::saved), 0);

    // Nothing retries by itself in this test: the new change starts the debounce again, and its
    // save sends the newest text.
    type("edit again");
    m_time.advance(1500ms);
    ASSERT_TRUE(waitUntil([&] { return !m_host.saved.isEmpty(); }));
    EXPECT_EQ(m_host.saved, QStringList{"edit again"});
    EXPECT_FALSE(m_saver.isDirty());
}

TEST_F(AutosaverTest, BackToTheSavedTextReportsSavedWithoutSaving)
{
    // Both changes happen at the same virtual moment, so by the time the draft is due the text
    // equals the saved one again.
    type("changed");
    type("loaded");
    m_time.advance(1500ms);
    ASSERT_TRUE(waitUntil([&] { return m_host.statuses.back() == EditorSaveStatus::saved; }));
    EXPECT_TRUE(m_host.saved.isEmpty());
    EXPECT_TRUE(m_host.drafts.isEmpty()) << "the server holds that text";
}

// Otherwise the next opening would offer the text in between as unsaved changes.
TEST_F(AutosaverTest, TypingBackToTheSavedTextClearsTheDraftOfTheTextInBetween)
{
    type("changed");
    // Just long enough for the draft of "changed" to be written, well before its save.
    m_time.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !m_host.drafts.isEmpty(); }));
    type("loaded");
    m_time.advance(1500ms);
    ASSERT_TRUE(waitUntil([&] { return m_host.draftsCleared == 1; }));
    EXPECT_TRUE(m_host.saved.isEmpty());
    EXPECT_EQ(m_host.statuses.back(), EditorSaveStatus::saved);
}

TEST(EditorAutosaverClosing, TheClosingFlushSavesSilentlyThenRunsItsCallbackEvenAfterAFailure)
{
    toolkit::time::FakeTime time;
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing save" : "saving");
        Host host;
        host.failNext = fails;
        auto saver = std::make_unique<EditorAutosaver>(host.steps(), QStringLiteral("loaded"), false);
        host.content = QStringLiteral("pending");
        saver->markDirty();
        // Counted after the change is marked, so a status reported for the change itself is left
        // out of the comparison.
        const std::size_t reported = host.statuses.size();
        bool done = false;
        // The saver is handed over and nothing here keeps it alive. The host has to last until the
        // callback, which the wait below ensures.
        editor::flushEditorThen(std::move(saver), [&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
        EXPECT_EQ(host.saved.size(), fails ? 0 : 1);
        EXPECT_EQ(host.statuses.size(), reported) << "a closing saver reports nothing";
        // Marking the change had started a timer; left pending, it would fire for a saver that is
        // gone.
        EXPECT_EQ(time.pendingTimers(), 0u) << "its timer went with it";
    }
}

} // namespace
} // namespace editor_test
