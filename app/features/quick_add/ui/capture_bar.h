#pragma once
// The quick-add composer in its surface: the capture bar's state shown through the composer's
// views, its keys (Ctrl+Enter submits, Escape strips one kind of recognised phrase and then
// closes), the chips' pickers, the submit that closes the surface, and the draft kept when it
// closes without adding.

#include "app/components/add_buttons/state/composer_preset.h"
#include "app/features/quick_add/state/capture_bar_state.h"
#include "app/features/quick_add/ui/task_composer.h"
#include "app/models/note.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace overlay {
class Surface;
}

namespace quick_add_ui {

// Where an add control's preset opens the bar.
[[nodiscard]] quick_add::CaptureBarPlacement placementOf(const add_buttons::ComposerPreset &preset);

class CaptureBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr char kObjectName[] = "captureBar";

    CaptureBar(toolkit::state::Container &container, quick_add::CaptureBarPlacement placement,
               quick_add::CaptureBarState::Clock now = {}, QWidget *parent = nullptr);
    ~CaptureBar() override;

    [[nodiscard]] quick_add::CaptureBarState &state() { return *m_state; }
    [[nodiscard]] const quick_add::CaptureBarPlacement &placement() const { return m_placement; }
    [[nodiscard]] TaskComposer *composer() const { return m_composer; }
    [[nodiscard]] MentionTextField *titleField() const { return m_composer->titleField(); }

    // Submits and closes the surface on a result (the submit button, Enter, Ctrl+Enter).
    void submit();
    // Opens what the chip of this attribute opens, anchored at it.
    void openAttribute(QuickAddAttribute attribute, const QRectF &anchor);

    // Opens the bar in a compose surface over `context`; null without a window.
    static overlay::Surface *open(QWidget *context, toolkit::state::Container &container,
                                  const add_buttons::ComposerPreset &preset);
    // As the composer seam opens it: completes when the surface has closed, with the note it
    // created.
    static QCoro::Task<std::optional<models::Note>> openUntilClosed(QWidget *context,
                                                                    toolkit::state::Container *container,
                                                                    add_buttons::ComposerPreset preset);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void refresh();
    QCoro::Task<> submitThenClose();
    QCoro::Task<> runPicker(QuickAddAttribute attribute, QRectF anchor);
    [[nodiscard]] toolkit::time::LocalDate today() const;
    void closeSurface(const QVariant &value);

    toolkit::state::Container &m_container;
    quick_add::CaptureBarPlacement m_placement;
    std::unique_ptr<quick_add::CaptureBarState> m_state;
    TaskComposer *m_composer = nullptr;
    QPointer<QWidget> m_window;
    toolkit::state::Watch m_watch;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace quick_add_ui
