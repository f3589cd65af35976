#pragma once
// The screen of an update that must be made: opaque over the whole window, a column at most
// 420 px wide with the update icon, "Update required", why, the release notes, the last
// failure's message and "Update now"; while its download runs the progress ("Downloading", the
// bar above the label) stands in place of the button. Nothing dismisses it.

#include "app/features/updates/state/update_state.h"
#include "toolkit/state/state.h"

#include <QPointer>
#include <QWidget>

namespace pickers {
class ThemedText;
class UpdatePrimaryButton;
class UpdateProgressView;
}
namespace message_text {
class ReleaseNotesView;
}

namespace updates {

inline constexpr char kForcedUpdateReason[] =
    "This version of Varnoset is no longer supported. Update to the latest version to keep going.";

class ForcedUpdateScreen final : public QWidget {
public:
    static constexpr int kMaxColumnWidth = 420;

    ForcedUpdateScreen(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] pickers::UpdatePrimaryButton *primaryButton() const { return m_primary; }
    [[nodiscard]] pickers::UpdateProgressView *progressView() const { return m_progress; }
    [[nodiscard]] QWidget *column() const { return m_column; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void present(const UpdateState &state);
    void place();

    toolkit::state::Container &m_container;
    QWidget *m_column = nullptr;
    QWidget *m_notesSlot = nullptr;
    message_text::ReleaseNotesView *m_notes = nullptr;
    std::optional<QString> m_notesText;
    pickers::ThemedText *m_message = nullptr;
    pickers::UpdatePrimaryButton *m_primary = nullptr;
    pickers::UpdateProgressView *m_progress = nullptr;
    toolkit::state::Watch m_watch;
};

} // namespace updates
