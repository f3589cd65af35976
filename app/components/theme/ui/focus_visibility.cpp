#include "app/components/theme/ui/focus_visibility.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace theme {

namespace {

// Whether the keyboard has been navigating since the pointer was last pressed, for the whole
// application. Focus reasons cannot tell: Qt hands the focus on with the Tab reason when the
// focused widget is hidden, as a page that goes away does.
class FocusVisibility final : public QObject {
public:
    bool navigating = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (isNavigationKey(static_cast<QKeyEvent *>(event)->key()))
                setNavigating(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            setNavigating(false);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool isNavigationKey(int key)
    {
        switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
        }
    }
    void setNavigating(bool on)
    {
        if (navigating == on)
            return;
        navigating = on;
        // The focused control draws or drops its outline.
        if (QWidget *focus = QApplication::focusWidget())
            focus->update();
    }
};

QPointer<FocusVisibility> g_focusVisibility;

void installFocusVisibility()
{
    if (g_focusVisibility || !QCoreApplication::instance())
        return;
    g_focusVisibility = new FocusVisibility;
    g_focusVisibility->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_focusVisibility);
}

// Installed with the application, before any widget can take the focus.
Q_COREAPP_STARTUP_FUNCTION(installFocusVisibility)

} // namespace

bool isFocusVisible(const QWidget *widget)
{
    installFocusVisibility();
    return widget && g_focusVisibility && g_focusVisibility->navigating;
}

} // namespace theme
