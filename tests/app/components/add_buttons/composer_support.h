#pragma once
// A composer that stays open until the test closes it, recording what each opening was given.

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/models/note.h"
#include "tests/support/event_loop.h"

#include <QTimer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace add_buttons_test {

struct FakeComposer {
    std::vector<add_buttons::ComposerPreset> opened;
    int waiting = 0; // composers opened and not yet closed
    std::shared_ptr<testing_support::Gate> gate = std::make_shared<testing_support::Gate>();
    // What the open composer answers when it closes.
    std::shared_ptr<std::optional<models::Note>> created = std::make_shared<std::optional<models::Note>>();

    add_buttons::ComposerOpener opener()
    {
        return [this](QWidget *, add_buttons::ComposerPreset preset) -> QCoro::Task<std::optional<models::Note>> {
            opened.push_back(std::move(preset));
            ++waiting;
            std::shared_ptr<testing_support::Gate> held = gate;
            std::shared_ptr<std::optional<models::Note>> answer = created;
            int *open = &waiting;
            co_await *held;
            --*open;
            co_return *answer;
        };
    }
    // Closes the open composer on the next turn of the event loop, as a real one closes, with
    // `note` as the one it created.
    void close(std::optional<models::Note> note = std::nullopt)
    {
        *created = std::move(note);
        created = std::make_shared<std::optional<models::Note>>();
        std::shared_ptr<testing_support::Gate> closing =
            std::exchange(gate, std::make_shared<testing_support::Gate>());
        QTimer::singleShot(0, [closing] { closing->release(); });
    }
};

} // namespace add_buttons_test
