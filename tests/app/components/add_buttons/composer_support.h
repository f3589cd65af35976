#pragma once
// A composer that stays open until the test closes it, recording what each opening was given.

#include "app/components/add_buttons/ui/show_composer.h"
#include "tests/support/event_loop.h"

#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace add_buttons_test {

struct FakeComposer {
    std::vector<add_buttons::ComposerPreset> opened;
    int waiting = 0; // composers opened and not yet closed
    std::shared_ptr<testing_support::Gate> gate = std::make_shared<testing_support::Gate>();

    add_buttons::ComposerOpener opener()
    {
        return [this](QWidget *, add_buttons::ComposerPreset preset) -> QCoro::Task<void> {
            opened.push_back(std::move(preset));
            ++waiting;
            std::shared_ptr<testing_support::Gate> held = gate;
            int *open = &waiting;
            co_await *held;
            --*open;
        };
    }
    // Closes the open composer on the next turn of the event loop, as a real one closes.
    void close()
    {
        std::shared_ptr<testing_support::Gate> closing =
            std::exchange(gate, std::make_shared<testing_support::Gate>());
        QTimer::singleShot(0, [closing] { closing->release(); });
    }
};

} // namespace add_buttons_test
