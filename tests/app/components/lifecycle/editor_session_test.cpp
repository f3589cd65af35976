/*
 * Checks that a closing editor's controller and autosaver outlive their view until the pending
 * save is done. The view's destructor calls closeEditorSession, which passes flushThen a callback
 * that releases both. A shared log records the order, and fake time triggers the delayed save.
 */
#include "app/components/lifecycle/ui/editor_session.h"

#include "toolkit/time/clock.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

struct Controller {
    QStringList *log;
    QString text;
    ~Controller() { *log << QStringLiteral("controller released"); }
};

// Saves what the controller holds after a delay, like a real save over the network.
struct Autosaver {
    QStringList *log;
    // Not owned, so the controller must live until the save has read its text.
    Controller *controller;
    QString *saved;
    toolkit::time::Timer pending;
    ~Autosaver() { *log << QStringLiteral("autosaver released"); }
};

void flushThen(Autosaver &saver, std::function<void()> done)
{
    *saver.log << QStringLiteral("closing");
    saver.pending.start(300ms, [&saver, done = std::move(done)] {
        *saver.saved = saver.controller->text; // the controller must still be there
        *saver.log << QStringLiteral("saved");
        // Has to come last: it leads to the release of the saver, which owns this timer.
        done();
    });
}

// A view holding an editor session; it closes the session when it goes away.
struct EditorView {
    std::unique_ptr<Controller> controller;
    std::unique_ptr<Autosaver> autosaver;
    ~EditorView() { lifecycle::closeEditorSession(controller, autosaver, flushThen); }
};

TEST(EditorSession, PendingEditsAreSavedBeforeTheControllerIsReleased)
{
    toolkit::time::FakeTime time;
    QStringList log;
    QString saved;
    {
        EditorView view;
        view.controller = std::unique_ptr<Controller>(new Controller{&log, QStringLiteral("typed")});
        view.autosaver = std::unique_ptr<Autosaver>(
            new Autosaver{&log, view.controller.get(), &saved, {}});
    }
    // The view is gone, yet neither release is logged.
    EXPECT_EQ(log, QStringList{"closing"}) << "nothing released while the save runs";
    time.advance(300ms);
    EXPECT_EQ(saved, QStringLiteral("typed"));
    EXPECT_EQ(log, (QStringList{"closing", "saved", "controller released", "autosaver released"}));
}

TEST(EditorSession, WithoutAnAutosaverTheControllerGoesAtOnce)
{
    QStringList log;
    {
        EditorView view;
        // With no autosaver there is nothing to flush, so no "closing" entry appears.
        view.controller = std::unique_ptr<Controller>(new Controller{&log, {}});
    }
    EXPECT_EQ(log, QStringList{"controller released"});
}

} // namespace
