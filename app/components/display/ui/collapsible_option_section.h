#pragma once
// A section of a view menu ("Sort", "Filter"): a header button with the title, the current
// choice (two lines at most, at the right) and a chevron turned a quarter turn while expanded,
// and the body revealed from the top by a size animation (a jump with animations off). The owner
// holds the expanded flag; a tap asks it to toggle.

#include <QWidget>

#include <functional>

class QPushButton;

namespace interaction {
class Pressable;
}
class QVariantAnimation;

namespace display {

class CollapsibleOptionSection final : public QWidget {
public:
    struct Inputs {
        QString title;
        QString value;
        bool expanded = false;
        std::function<void()> onToggle;
    };
    // Takes the body.
    CollapsibleOptionSection(Inputs inputs, QWidget *body, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    [[nodiscard]] interaction::Pressable *header() const { return m_header; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    // 0 collapsed … 1 expanded; the chevron turns and the body opens with it.
    [[nodiscard]] qreal progress() const { return m_progress; }
    [[nodiscard]] QVariantAnimation *animation() const { return m_animation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    [[nodiscard]] int headerHeight() const;

    Inputs m_inputs;
    interaction::Pressable *m_header;
    QWidget *m_body;
    QVariantAnimation *m_animation;
    qreal m_progress;
};

} // namespace display
