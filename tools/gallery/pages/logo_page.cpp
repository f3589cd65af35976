// The animated logo (move the pointer over the window, tap it) and the empty state.

#include "tools/gallery/pages/pages.h"

#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/first_show.h"
#include "app/components/logo/ui/animated_logo.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/logo/ui/pointer_tracker.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace gallery {
namespace {

// A filled button in the brand colour (the same in both themes), as an empty state's action.
class LogoPageAction final : public interaction::Pressable {
public:
    // The label is made in the initialiser, so child() below already refers to it. The brand fill
    // does not change with the theme, which is why the text can have a fixed white instead of a
    // theme colour.
    LogoPageAction(const QString &text, std::function<void()> onTap)
        : interaction::Pressable(new theme::TextLabel(text, theme::TextStyle{14, 600, 0, 1.3, QColor(Qt::white)}))
    {
        child()->setContentsMargins(16, 8, 16, 8);
        setLabel(text);
        // Keep this radius equal to the 10 in paintBackground, or the base class would work with
        // other corners than the fill shows.
        setCornerRadius(10);
        setOnTap(std::move(onTap));
    }

protected:
    void paintBackground(QPainter &p) override
    {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::appColorsOf(this).brand);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        // The base class paints after the fill; called first, its drawing would be covered by the
        // brand colour.
        interaction::Pressable::paintBackground(p);
    }
};

QWidget *animatedLogo(PageContext &context)
{
    auto *logoView = new logo::AnimatedLogo;
    // The pointer source needs the window, which the page gets once it is shown.
    lifecycle::onFirstShow(logoView, [logoView] {
        // window() is asked for inside the callback because at build time the view has no parent,
        // and window() would then return the view itself.
        auto *tracker = new logo::PointerTracker(logoView->window(), logoView);
        logoView->setPointerSource(tracker);
    });
    auto *note = new theme::TextLabel(
        QStringLiteral("Its eyes follow the pointer anywhere over the window; it blinks every few seconds; "
                       "tap it to make it bounce."),
        theme::TextStyle{12.5, 400, 0, 1.4, {}});
    // Without wrapping, the 260 px limit below would cut the sentence instead of breaking it into
    // lines.
    note->setWordWrap(true);
    note->setMaximumWidth(260);
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(logoView, 0, Qt::AlignVCenter);
    layout->addWidget(note, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // Taps are reported from the view's own press.
    class TapLog final : public QObject {
    public:
        explicit TapLog(std::function<void(const QString &)> log, QObject *parent) : QObject(parent), m_log(std::move(log)) {}
        // The type is checked before the cast, since the event is a QMouseEvent just for mouse
        // types. Returning false lets the press go on to the logo, so that it still bounces.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonPress
                && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_log(QStringLiteral("logo tapped"));
            return false;
        }

    private:
        std::function<void(const QString &)> m_log;
    };
    // The filter is a child of the logo view and is deleted with it. It holds its own copy of the
    // log function, so it does not depend on the context reference after the page is built.
    logoView->installEventFilter(new TapLog(context.log, logoView));
    return box;
}

QWidget *emptyStates(PageContext &context)
{
    // The tap handler copies context.log for the same reason: it runs long after this function has
    // returned. Designated initialisers must stay in the order in which the struct declares its
    // fields.
    auto *withLogo = new logo::EmptyStateView(
        {.title = QStringLiteral("No tasks yet"),
         .subtitle = QStringLiteral("Add one with the quick-add line, or press N anywhere."),
         .action = new LogoPageAction(QStringLiteral("Add a task"),
                                      [log = context.log] { log(QStringLiteral("empty state action")); })});
    // The subtitle and action are left at their defaults, which shows the view with just an icon
    // and a title.
    auto *withIcon = new logo::EmptyStateView({.icon = char32_t(0xE567), .iconSize = 44,
                                               .title = QStringLiteral("Nothing matches")});
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(framed(withLogo, 420, 380));
    layout->addWidget(framed(withIcon, 300, 380));
    layout->addStretch(1);
    return box;
}

} // namespace

// The widgets are created when the returned function is called, not when the page is listed.
Page logoPage()
{
    return {QStringLiteral("logo"), QStringLiteral("Logo and empty state"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("Animated logo"), animatedLogo(context)));
                layout->addWidget(section(QStringLiteral("Empty state"), emptyStates(context)));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
