#include "app/components/focus/ui/focus_origin.h"

#include <QFocusEvent>
#include <QWidget>

namespace focus {
namespace {

constexpr const char *kTakenOnCreationProperty = "varnosetFocusTakenOnCreation";
constexpr const char *kScopeProperty = "varnosetFocusScope";

// Clears the mark when the focus first leaves the view, then goes.
class FocusLeaveWatcher final : public QObject {
public:
    explicit FocusLeaveWatcher(QWidget *view) : QObject(view) { view->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Another window taking over is not the user moving the focus inside this one.
        if (event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason) {
            watched->setProperty(kTakenOnCreationProperty, QVariant());
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void takeFocusOnCreation(QWidget *view)
{
    if (!view)
        return;
    if (!view->property(kTakenOnCreationProperty).toBool())
        new FocusLeaveWatcher(view);
    view->setProperty(kTakenOnCreationProperty, true);
    view->setFocus(Qt::OtherFocusReason);
}

bool holdsFocusTakenOnCreation(const QWidget *view)
{
    return view && view->hasFocus() && view->property(kTakenOnCreationProperty).toBool();
}

void markAsFocusScope(QWidget *view, bool scope)
{
    if (view)
        view->setProperty(kScopeProperty, scope);
}

bool isFocusScope(const QWidget *view) { return view && view->property(kScopeProperty).toBool(); }

} // namespace focus
