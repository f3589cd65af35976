#pragma once
// A slot that lets a square control (a 44 px completion circle, an icon button) sit in a row
// lower than the control without making the row taller. The slot is exactly `width` wide and
// the larger of `minimumHeight` and the touch target size high; the control is a square of
// `width`, centred on the slot.
//
// Qt clips a child to its parent, so the control does not live in the slot: it is a child of the
// slot's parent (the row), placed over the slot and kept there. Pointer input reaches it only
// inside the slot: the control itself lets the pointer through, and the slot hands on what it
// receives.

#include <QPointer>
#include <QWidget>

namespace structure {

class CompactControlSlot final : public QWidget {
    Q_OBJECT
public:
    CompactControlSlot(QWidget *child, int width, int minimumHeight, QWidget *parent = nullptr);
    ~CompactControlSlot() override;

    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] int slotHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void adoptChild();
    void placeChild();
    void followWindow();
    // Hands a pointer event on to the part of the control under it (or the one it pressed).
    void forward(QEvent *event);

    QPointer<QWidget> m_child;
    QPointer<QWidget> m_pressed;
    QPointer<QWidget> m_window;
    int m_width;
    int m_minimumHeight;
    int m_shownHeight = -1;
};

} // namespace structure
