#pragma once
// Where the pointer is over one window, in the window's coordinates, or none while it is
// outside: read from an event filter on the window's platform window, which sees every move
// whatever widget lies under the pointer and whether or not that widget tracks the mouse.

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class QWidget;
class QWindow;

namespace logo {

class PointerTracker final : public QObject {
    Q_OBJECT
public:
    // Follows the pointer over `window`'s top-level window, for as long as this lives.
    explicit PointerTracker(QWidget *window, QObject *parent = nullptr);
    ~PointerTracker() override;

    [[nodiscard]] std::optional<QPointF> position() const { return m_position; }

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attach();
    void set(std::optional<QPointF> position);

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    std::optional<QPointF> m_position;
};

} // namespace logo
