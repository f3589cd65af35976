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
#include <optional>

class QHBoxLayout;
class QVariantAnimation;

namespace structure {

class SectionHeaderRow;

class SectionHeader final : public QWidget {
    Q_OBJECT
public:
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

    // `dropTarget`, when given, wraps the header once, here.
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

private:
    void rebuildTarget();

    Inputs m_inputs;
    QWidget *m_frame;
    QWidget *m_target = nullptr;
    QHBoxLayout *m_targetLayout = nullptr;
    SectionHeaderRow *m_row;
    QVariantAnimation *m_turn;
};

// The painted part of the row: chevron, dot, icon, title, count and line.
class SectionHeaderRow final : public QWidget {
public:
    explicit SectionHeaderRow(QWidget *parent = nullptr);

    void setInputs(const SectionHeader::Inputs &inputs);
    void setTurn(qreal turn);
    [[nodiscard]] qreal turn() const { return m_turn; }
    // Whether the title is cut where it is shown now, and how wide the line is.
    [[nodiscard]] bool isTitleElided() const;
    [[nodiscard]] qreal lineWidth() const;
    [[nodiscard]] bool showsCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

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

    QString m_title;
    // The upper-cased title's natural width, measured once per title (layouts ask often).
    qreal m_titleNatural = 0;
    std::optional<char32_t> m_icon;
    std::optional<int> m_count;
    bool m_collapsible = false;
    bool m_emphasised = false;
    qreal m_turn = 0;
};

} // namespace structure
