#pragma once
// The slot that slides the sidebar and the side panels open and closed by animating its own
// width. The content is laid out at the full width, placed by the alignment and cut off by the
// slot's current width, so it is never squeezed. While closed the content takes neither focus
// nor pointer input: it slides out as a still image and is hidden, kept built (with its state)
// only when asked.

#include "app/components/frame/state/frame_rules.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace frame {

class SidePanelSlot final : public QWidget {
public:
    struct Inputs {
        // The width while open, in pixels.
        double width = 0;
        bool open = false;
        PanelAlignment alignment = PanelAlignment::leading;
        // Width changes, opening and closing take effect at once (a drag resize).
        bool instant = false;
        // Keep the panel built, and its state, while closed.
        bool keepBuilt = false;
        friend bool operator==(const Inputs &, const Inputs &) = default;
    };
    using Builder = std::function<QWidget *()>;

    // `panel` builds the panel view; `edge`, when given, the view placed before it (such as a
    // resize handle). Both are built when the slot first has room and owned by the slot.
    SidePanelSlot(Builder panel, Builder edge, Inputs inputs, QWidget *parent = nullptr);
    SidePanelSlot(Builder panel, Inputs inputs, QWidget *parent = nullptr)
        : SidePanelSlot(std::move(panel), {}, inputs, parent)
    {
    }
    ~SidePanelSlot() override;

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }

    // The width the slot has now, on its way to its target.
    [[nodiscard]] int currentWidth() const { return m_current; }
    [[nodiscard]] int targetWidth() const;
    // The row of edge and panel, at the full width; null while not built.
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] QWidget *panel() const { return m_panel; }
    [[nodiscard]] QWidget *edge() const { return m_edge; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void apply(bool animate);
    void setCurrent(int width);
    void settle();
    void build();
    void dropContent();
    void placeContent();
    [[nodiscard]] int fullWidth() const;

    Builder m_buildPanel;
    Builder m_buildEdge;
    Inputs m_inputs;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_edge;
    // What the content looked like when it began to close; painted while it slides out.
    QPixmap m_leaving;
    int m_current = 0;
    QVariantAnimation *m_slide;
};

} // namespace frame
