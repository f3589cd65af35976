#pragma once
// The small upper-case label of a section inside a screen: an optional collapse chevron, an
// emphasis dot, an icon, the title, a count, a line filling the rest, and a trailing view. With
// a toggle action the whole row is one button ("Collapse Overdue section" / "Expand Overdue
// section"); without one it is inert. Whether a section is collapsed belongs to the screen.

#include "app/components/structure/ui/drop_target_slot.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;
class QWidgetItem;

namespace structure {

class SectionHeaderRow;

class SectionHeader final : public QWidget {
    Q_OBJECT
public:
    // What the chevron and its gap take before the title of a collapsible header.
    static constexpr int kChevronRoom = 18;

    struct Inputs {
        QString title;
        std::optional<char32_t> icon;
        std::optional<int> count;
        // The header takes it.
        QWidget *trailing = nullptr;
        std::function<void()> onToggle;
        bool collapsible = false;
        bool collapsed = false;
        bool emphasised = false;
        QMargins padding;
    };

    // `dropTarget`, when given, wraps the row once, here.
    explicit SectionHeader(Inputs inputs, DropTargetSlot dropTarget = {}, QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }

    // The widget that takes the taps and carries the button semantics; null without a toggle.
    [[nodiscard]] QWidget *tapTarget() const;
    [[nodiscard]] SectionHeaderRow *row() const { return m_row; }
    // The chevron's turn: -0.25 collapsed, 0 expanded, moving in between.
    [[nodiscard]] qreal chevronTurn() const;
    // The accessible label of the button, empty without a toggle.
    [[nodiscard]] QString buttonLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTapAction();

    Inputs m_inputs;
    // The row itself, or the drop highlight round it: the one child, placed without a layout.
    QWidget *m_content;
    SectionHeaderRow *m_row;
    QVariantAnimation *m_turn;
};

// The whole header in one painted widget: chevron, dot, icon, title, count and line, the hover
// fill and focus ring of the tap target, with the trailing view as its only child. With a tap
// action it is a button (click, Enter or Space); without one it is inert.
class SectionHeaderRow final : public QWidget {
    Q_OBJECT
public:
    explicit SectionHeaderRow(QWidget *parent = nullptr);
    ~SectionHeaderRow() override;

    void setInputs(const SectionHeader::Inputs &inputs);
    // Takes the trailing view as a child; the previous one is let go, not deleted.
    void setTrailing(QWidget *trailing);
    void setTapAction(std::function<void()> onTap, const QString &label);
    [[nodiscard]] bool isTappable() const { return static_cast<bool>(m_onTap); }
    void activate();

    void setTurn(qreal turn);
    [[nodiscard]] qreal turn() const { return m_turn; }
    // Whether the title is cut where it is shown now, and how wide the line is.
    [[nodiscard]] bool isTitleElided() const;
    [[nodiscard]] qreal lineWidth() const;
    [[nodiscard]] bool showsCount() const;
    [[nodiscard]] bool isPressed() const { return m_pressed; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Geometry {
        qreal titleX = 0;
        qreal titleWidth = 0;
        qreal countX = 0;
        qreal lineStart = 0;
        qreal lineEnd = 0;
        bool elided = false;
    };
    [[nodiscard]] qreal leadWidth() const;
    [[nodiscard]] qreal countWidth() const;
    [[nodiscard]] Geometry layOut(qreal width) const;
    // The labels' own size, without padding or trailing view.
    [[nodiscard]] QSize labelsHint() const;
    [[nodiscard]] int trailingWidthFor(int contentWidth) const;
    // Where the labels are painted, laid out left to right.
    [[nodiscard]] QRect labelsRect() const;
    [[nodiscard]] int minimumSide() const;
    [[nodiscard]] bool hasTrailing() const;
    void placeTrailing();
    void setPressed(bool pressed);

    QString m_title;
    // The upper-cased title's natural width, measured once per title (layouts ask often).
    qreal m_titleNatural = 0;
    std::optional<char32_t> m_icon;
    std::optional<int> m_count;
    bool m_collapsible = false;
    bool m_emphasised = false;
    QMargins m_padding;
    qreal m_turn = 0;
    QPointer<QWidget> m_trailing;
    std::unique_ptr<QWidgetItem> m_trailingItem;
    std::function<void()> m_onTap;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace structure
