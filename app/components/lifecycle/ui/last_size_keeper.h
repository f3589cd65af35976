#pragma once
// The root of the screen tree keeps the last window size whose width and height were both above
// zero. While the window reports an empty size (as some window managers do while it is
// minimised) the tree stays laid out at that size, anchored top-left and clipped, and is told the
// window still has it, so nothing below relays out to a zero width and back.

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <optional>

namespace lifecycle {

class LastSizeKeeper final : public QWidget {
public:
    // Takes `tree` as its one child.
    explicit LastSizeKeeper(QWidget *tree, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *tree() const { return m_tree; }
    [[nodiscard]] std::optional<QSize> rememberedSize() const { return m_remembered; }
    // The size the tree is told the window has.
    [[nodiscard]] QSize reportedSize() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    QPointer<QWidget> m_tree;
    std::optional<QSize> m_remembered;
};

// The size of the window `widget` sits in, as the screen tree is told it: what the enclosing
// keeper reports (the keeper fills the window), else the window's own size; an empty size
// without a widget.
[[nodiscard]] QSize windowSizeOf(const QWidget *widget);

} // namespace lifecycle
