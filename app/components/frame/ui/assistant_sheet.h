#pragma once
// The assistant's chat panel as a bottom sheet, for windows too narrow for the side panel: a
// layer over the whole host that dims it and slides the sheet up from the bottom edge. A tap on
// the dimmed area, Escape, or a downward fling faster than 300 px/s asks to close the assistant;
// the host closes the sheet by setting `open` to false.

#include "app/components/frame/state/velocity_tracker.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace frame {

struct AssistantSheetInputs {
    bool open = false;
    // The room an on-screen keyboard takes at the bottom.
    int bottomInset = 0;
    friend bool operator==(const AssistantSheetInputs &, const AssistantSheetInputs &) = default;
};

class AssistantSheet final : public QWidget {
public:
    using Inputs = AssistantSheetInputs;

    // Lies over `host`, following its size, and holds `panel` (owned) under the drag handle.
    // `closeAssistantPanel` closes the assistant through the panel layout.
    AssistantSheet(QWidget *host, QWidget *panel, std::function<void()> closeAssistantPanel,
                   Inputs inputs = {});
    ~AssistantSheet() override;

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }

    [[nodiscard]] QWidget *panel() const { return m_panel; }
    // The sheet itself (fill, handle, panel), in this layer's coordinates.
    [[nodiscard]] QWidget *sheet() const { return m_sheet; }
    // 0 closed … 1 fully up.
    [[nodiscard]] qreal progress() const { return m_progress; }

    static constexpr int kCornerRadius = 20;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void apply(bool animate);
    void setProgress(qreal progress);
    void relayout();
    void takeFocus();
    void requestClose();

    QPointer<QWidget> m_host;
    QWidget *m_sheet;
    QWidget *m_panel;
    std::function<void()> m_closeAssistantPanel;
    Inputs m_inputs;
    qreal m_progress = 0;
    QVariantAnimation *m_slide;
    VelocityTracker m_velocity;
    bool m_dragging = false;
    QPointer<QWidget> m_restoreFocus;
};

} // namespace frame
