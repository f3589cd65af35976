#pragma once
// Keeps the chat's message list at most 640 px wide, at the top centre of the panel.

#include <QWidget>

namespace frame {

class ChatColumn final : public QWidget {
public:
    // Takes ownership of the child.
    explicit ChatColumn(QWidget *child, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place();

    QWidget *m_child;
};

} // namespace frame
