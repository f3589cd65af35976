/*
 * Runs the quit as one coroutine that owns its sequence by value, so the callables stay alive
 * across every suspension. Each step has its own try block, so a throw ends that step alone and
 * the loop goes on with the next.
 */
#include "app/features/desktop/state/quit_sequence.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace desktop {

QCoro::Task<> runQuitSequence(QuitSequence sequence)
{
    try {
        if (sequence.hideScratchPad)
            sequence.hideScratchPad();
    } catch (...) {
        appLog(QStringLiteral("[Quit] hide scratch pad failed (continuing): ")
               + toolkit::async::describeException(std::current_exception()));
    }
    for (QuitStep &step : sequence.steps) {
        try {
            if (step.run) {
                QCoro::Task<> running = step.run();
                co_await std::move(running);
            }
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            appLog(QStringLiteral("[Quit] ") + step.name + QStringLiteral(" failed (continuing): ")
                   + toolkit::async::describeException(error) + QLatin1Char('\n')
                   + toolkit::async::stackOf(error, toolkit::async::captureStackTrace()));
        }
    }
    // Outside any try block: a failure to close reaches whoever awaits the sequence, while an
    // empty `closeWindow` just ends it.
    if (sequence.closeWindow) {
        QCoro::Task<> closing = sequence.closeWindow();
        co_await std::move(closing);
    }
}

} // namespace desktop
