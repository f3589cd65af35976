#pragma once
// The quit sequence: the scratch pad hidden, then each step in order, each awaited and a failing
// one logged ("[Quit] <step> failed (continuing): ") and passed over, and last the window closed,
// which the sequence always reaches.

#include <QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace desktop {

struct QuitStep {
    QString name;
    std::function<QCoro::Task<>()> run;
};

struct QuitSequence {
    std::function<void()> hideScratchPad;
    std::vector<QuitStep> steps;
    // Turns the window's prevent-close off and closes it.
    std::function<QCoro::Task<>()> closeWindow;
};

QCoro::Task<> runQuitSequence(QuitSequence sequence);

} // namespace desktop
