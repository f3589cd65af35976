#pragma once
// Work a view defers: after the next frame (measure, scroll, focus, register) or as a microtask
// once its removal has finished. Microtasks run before after-frame work of the same turn.

#include <QObject>

#include <functional>

namespace lifecycle {

// Runs `work` after the next frame has been laid out, only while `view` still exists; work
// whose view was destroyed meanwhile is dropped.
void afterFrame(QObject *view, std::function<void()> work);

// Runs `work` after the current event (a removal in progress) has finished and before the next
// frame, only while `context` still exists. The work must not touch a removed view.
void microtask(QObject *context, std::function<void()> work);

} // namespace lifecycle
