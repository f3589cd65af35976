#pragma once
// A composer that stays open until the test closes it, recording what each opening was given.

#include "app/components/add_buttons/ui/show_composer.h"

#include <QCoroSignal>
#include <QTimer>

#include <memory>
#include <vector>

namespace add_buttons_test {

struct FakeComposer {
    std::vector<add_buttons::ComposerPreset> opened;
    int waiting = 0; // composers opened and not yet closed
    std::unique_ptr<QTimer> closing = std::make_unique<QTimer>();

    FakeComposer() { closing->setSingleShot(true); }

    add_buttons::ComposerOpener opener()
    {
        return [this](QWidget *, add_buttons::ComposerPreset preset) -> QCoro::Task<void> {
            opened.push_back(std::move(preset));
            ++waiting;
            QTimer *closed = closing.get();
            int *open = &waiting;
            co_await qCoro(closed, &QTimer::timeout);
            --*open;
        };
    }
    void close() { closing->start(0); }
};

} // namespace add_buttons_test
