#pragma once
// Whether a window is maximized, for the caption's maximize or restore glyph: read when the flag
// starts following the window, then kept from its window-state events.

#include "app/components/lifecycle/ui/departure.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace focus {

class WindowMaximizedFlag final : public QObject {
    Q_OBJECT
public:
    explicit WindowMaximizedFlag(QObject *parent = nullptr);
    ~WindowMaximizedFlag() override;

    // Follows the top-level window of `widget` (a previous one is let go); none stops following.
    void follow(QWidget *widget);
    [[nodiscard]] QWidget *window() const { return m_window; }

    [[nodiscard]] bool isMaximized() const { return m_maximized; }

signals:
    // Only when the flag changes.
    void changed(bool maximized);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    QPointer<QWidget> m_window;
    bool m_maximized = false;
    lifecycle::Departure m_departure{QStringLiteral("caption state")}; // last
};

} // namespace focus
