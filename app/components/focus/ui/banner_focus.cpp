#include "app/components/focus/ui/banner_focus.h"

#include "app/components/focus/state/banner_focus_rule.h"
#include "app/components/focus/ui/editing_text.h"
#include "app/components/focus/ui/focus_origin.h"
#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/overlay/ui/overlay_stack.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace focus {
namespace {

// Pages are the windows' own content; dialogs, menus and popovers are our overlay surfaces or
// windows of their own kind.
bool liesInPage(const QWidget *widget)
{
    if (overlay::Surface::of(widget))
        return false;
    const Qt::WindowType type = widget->window()->windowType();
    return type == Qt::Window || type == Qt::Widget;
}

} // namespace

bool focusBannerActionNow(QWidget *banner, QWidget *primaryAction)
{
    if (!banner || !primaryAction)
        return false;
    const QWidget *focused = QApplication::focusWidget();
    BannerFocusFacts facts;
    facts.bannerShown = banner->isVisible();
    facts.editingText = isEditingTextAt(focused);
    facts.focused = focused != nullptr;
    if (focused) {
        facts.focusInPage = liesInPage(focused);
        facts.focusOnScope = isFocusScope(focused);
        facts.focusTakenOnCreation = holdsFocusTakenOnCreation(focused);
    }
    if (!bannerMayTakeFocus(facts))
        return false;
    primaryAction->setFocus(Qt::OtherFocusReason);
    return true;
}

void focusBannerActionAfterFirstFrame(QWidget *banner, QWidget *primaryAction)
{
    QPointer<QWidget> action(primaryAction);
    lifecycle::afterFrame(banner, [banner, action] {
        // Behind whatever the current event queues (a focus change of the same turn).
        lifecycle::microtask(banner, [banner, action] { focusBannerActionNow(banner, action.data()); });
    });
}

} // namespace focus
