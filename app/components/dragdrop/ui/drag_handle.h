#pragma once
// The grip that starts a reorder drag: the drag-indicator glyph in the faint text colour,
// centred in a square of at least the touch target size, with the grab cursor. A reorder handle
// is an 18 px grip that fades out (and becomes inert) when its row hides it, and starts a drag of
// the item at its index.

#include "app/components/dragdrop/ui/drag_source.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace dragdrop {

class FadeVisibility;

class DragHandle final : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kGlyph = 0xE207;

    explicit DragHandle(int iconSize = 18, const QString &label = QString(), QWidget *parent = nullptr);

    [[nodiscard]] int iconSize() const { return m_iconSize; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_iconSize;
};

class ReorderHandle final : public QWidget {
    Q_OBJECT
public:
    // The payload of a drag of the item at this index; none: the item does not move.
    using PayloadFor = std::function<std::optional<Payload>(int index)>;

    ReorderHandle(toolkit::state::Container &container, int index, PayloadFor payloadFor,
                  const QString &label = QString(), QWidget *parent = nullptr);

    void setIndex(int index) { m_index = index; }
    [[nodiscard]] int index() const { return m_index; }
    void setShown(bool visible);
    [[nodiscard]] bool isShown() const;
    // What the lifted card shows: the row; the handle's parent when not set.
    void setPictureSource(QWidget *row) { m_row = row; }

    [[nodiscard]] DragHandle *handle() const { return m_handle; }
    [[nodiscard]] FadeVisibility *fade() const { return m_fade; }

private:
    int m_index;
    PayloadFor m_payloadFor;
    QPointer<QWidget> m_row;
    DragHandle *m_handle = nullptr;
    FadeVisibility *m_fade = nullptr;
};

} // namespace dragdrop
