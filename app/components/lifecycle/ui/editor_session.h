#pragma once
// Closing an editor session as its view goes away: pending edits are saved before the editor's
// controller is released. The view gives both objects up at once (its fields become empty);
// the save completes after the view is gone and touches only the session's own objects.

#include <functional>
#include <memory>
#include <utility>

namespace lifecycle {

// `flushThen(autosaver, done)` marks the autosaver as closing, saves with force and calls `done`
// once the save completed (having stopped the autosaver). Without an autosaver the controller
// is released at once.
template<typename Controller, typename Autosaver, typename FlushThen>
void closeEditorSession(std::unique_ptr<Controller> &controller,
                        std::unique_ptr<Autosaver> &autosaver, FlushThen &&flushThen)
{
    std::unique_ptr<Controller> taken = std::move(controller);
    std::unique_ptr<Autosaver> saver = std::move(autosaver);
    if (!saver)
        return; // `taken` goes here: nothing left to save
    struct Session {
        std::unique_ptr<Controller> controller;
        std::unique_ptr<Autosaver> autosaver;
    };
    auto session = std::make_shared<Session>(Session{std::move(taken), std::move(saver)});
    Autosaver &target = *session->autosaver;
    // Released exactly once: in `done`, or with the callback when the save never completes.
    std::invoke(std::forward<FlushThen>(flushThen), target, std::function<void()>([session] {
                    session->controller.reset();
                    session->autosaver.reset();
                }));
}

} // namespace lifecycle
