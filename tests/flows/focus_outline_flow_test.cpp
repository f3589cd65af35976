// The focus outline marks where the keyboard is only once the keyboard moves it: a control that
// holds the focus at rest looks as it does unfocused, and Tab and Shift+Tab back to it draw the
// outline.

#include "tests/flows/flow_test.h"

#include <QImage>

namespace flows {
namespace {

QImage lookOf(QWidget *widget)
{
    return widget->grab().toImage();
}

// How the widget is drawn without the focus, which it gets back.
QImage unfocusedLookOf(QWidget *widget)
{
    widget->clearFocus();
    const QImage image = lookOf(widget);
    widget->setFocus(Qt::OtherFocusReason);
    return image;
}

class FocusOutlineFlow : public FlowTest {};

TEST_P(FocusOutlineFlow, AControlFocusedAtRestShowsNoOutlineUntilTheKeyboardMovesTheFocus)
{
    signInThroughApi();
    // The not-found page's own button; the profile's back button, the first control a page
    // focuses. A click on the page's title first: the pointer is what was used last.
    const struct {
        const char *route;
        const char *title;
        const char *control;
    } cases[] = {{"/no-such-page", "routeErrorTitle", "Go to Today"}, {"/profile", "pageHeaderTitle", "Back"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.route);
        go(QString::fromLatin1(c.route));
        click(waitFor(QString::fromLatin1(c.title)));
        QWidget *control = waitFor(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_TRUE(control->hasFocus());
        EXPECT_TRUE(lookOf(control) == unfocusedLookOf(control)) << "an outline at rest";

        key(Qt::Key_Tab);
        key(Qt::Key_Backtab);
        ASSERT_TRUE(control->hasFocus()) << "Shift+Tab did not come back";
        EXPECT_FALSE(lookOf(control) == unfocusedLookOf(control)) << "no outline after Tab and Shift+Tab";
    }
}

VARNOSET_FLOW_WIDTHS(FocusOutlineFlow);

} // namespace
} // namespace flows
