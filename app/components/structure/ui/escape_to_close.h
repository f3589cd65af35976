#pragma once
// A focus wrapper that closes its panel, dialog or inline editor on Escape: the key-down runs
// the close action and goes no further. Held Escape's repeats are swallowed too, so that holding
// the key does not go on to close what lies behind; every other key event passes on unhandled.

#include <QWidget>

#include <functional>

namespace structure {

class EscapeToClose final : public QWidget {
    Q_OBJECT
public:
    EscapeToClose(std::function<void()> onClose, QWidget *child, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }
    void setOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onClose;
    QWidget *m_child;
};

} // namespace structure
