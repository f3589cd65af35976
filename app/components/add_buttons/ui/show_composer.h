#pragma once
// The quick-add composer behind a seam: the app root publishes the one that opens it in
// `composerOpenerProvider`; the add controls only call `showComposer`. One composer opened this
// way is open at a time: further calls while it is open return at once and open nothing.

#include "app/components/add_buttons/state/composer_preset.h"
#include "app/models/note.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace add_buttons {

// Opens the composer over the context with the preset; completes when it has closed, with the
// note it created (none for a task, or when it closed without creating anything).
using ComposerOpener =
    std::function<QCoro::Task<std::optional<models::Note>>(QWidget *context, ComposerPreset preset)>;

class ComposerOpenerNotifier final : public toolkit::state::Notifier<std::shared_ptr<const ComposerOpener>> {
public:
    void set(ComposerOpener opener)
    {
        setState(std::make_shared<const ComposerOpener>(std::move(opener)));
    }

    // True while a composer opened through `showComposer` has not closed.
    [[nodiscard]] bool isComposerOpen() const { return *m_open; }

protected:
    std::shared_ptr<const ComposerOpener> build() override
    {
        return std::make_shared<const ComposerOpener>();
    }

private:
    friend QCoro::Task<std::optional<models::Note>> showComposer(QWidget *, toolkit::state::Container &,
                                                                 ComposerPreset);
    // Shared with a running `showComposer`, which may outlive the notifier.
    std::shared_ptr<bool> m_open = std::make_shared<bool>(false);
};

extern const toolkit::state::NotifierUnit<ComposerOpenerNotifier> composerOpenerProvider;

// Opens the composer with the preset and completes when it closes, with the note it created;
// completes at once with none, opening nothing, while another is open or when no opener is
// published.
QCoro::Task<std::optional<models::Note>> showComposer(QWidget *context, toolkit::state::Container &state,
                                                      ComposerPreset preset);

} // namespace add_buttons
