#pragma once
// The banner of an update that is offered, downloading or ready: the update card, at most 440 px
// wide, with its title, text, notes and buttons by the controller's phase, or its downloading
// form. Its card is made again when what it says changes; the progress moves in place.

#include "app/features/updates/state/update_state.h"
#include "toolkit/state/state.h"

#include <QWidget>

namespace pickers {
class UpdatePromptCard;
}

namespace updates {

class UpdateBanner final : public QWidget {
public:
    static constexpr int kMaxWidth = 440;

    UpdateBanner(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] pickers::UpdatePromptCard *card() const { return m_card; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // What the card says in a state, by phase.
    struct Form {
        QString title;
        QString message;
        std::optional<QString> notes;
        QString primaryLabel;
        bool ready = false; // the primary button installs
        std::optional<QString> progressLabel;
        friend bool operator==(const Form &, const Form &) = default;
    };
    [[nodiscard]] static Form formOf(const UpdateState &state);

private:
    void present(const UpdateState &state);

    toolkit::state::Container &m_container;
    pickers::UpdatePromptCard *m_card = nullptr;
    std::optional<Form> m_form;
    toolkit::state::Watch m_watch;
};

} // namespace updates
