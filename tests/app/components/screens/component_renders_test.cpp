// Renders every shared component in the light and the dark theme to PNG files for people to look
// at. Nothing is compared pixel by pixel; each render only has to exist, have the window's size
// and differ between the two themes where the component sits.

#include "app/components/feedback/ui/not_found_page.h"
#include "app/components/feedback/ui/toast_host.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/overlay/ui/selection_control.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/sync/ui/offline_indicator.h"
#include "app/features/sync/ui/sync_now_button.h"

#include "toolkit/router/motion.h"
#include "toolkit/router/router.h"
#include "toolkit/time/clock.h"

#include "tests/support/screen_shots.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using feedback::ToastAction;
using feedback::ToastMessage;
using feedback::ToastTone;
using overlay::SurfaceIntent;

// A platform that reports no connection, so the offline indicator shows.
class NoNetworkSource final : public core::sync::ConnectivitySource {
public:
    // Gives a list that says "none", which is a definite answer, rather than the empty optional.
    std::optional<QStringList> check() override { return QStringList{QStringLiteral("none")}; }
    // Drops the callback: the connection never changes during a render, so there is nothing to
    // announce.
    void onChange(OnChange) override {}
};

// Everything one render needs; the window goes first, before what its widgets point at.
struct Stage {
    // Declared first, so the fake clock is in place before the container and the window are made
    // and is removed after them.
    toolkit::time::FakeTime time;
    toolkit::state::Container container;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Belongs to the window, which deletes it; the pointer is good only as long as the window is.
    QVBoxLayout *layout = new QVBoxLayout(window.get());

    // A widget in the middle of the window's content.
    template<typename W>
    W *centred(W *widget)
    {
        // The stretches on both sides take the spare room, so the widget keeps its natural size.
        // It may come without a parent: adding the row to the window's layout makes it a child of
        // the window.
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(widget);
        row->addStretch(1);
        layout->addStretch(1);
        layout->addLayout(row);
        layout->addStretch(1);
        return widget;
    }
};

// Builds the component into a shown, themed window and returns the widget that draws it.
using Build = std::function<QWidget *(Stage &)>;

// The name goes into the PNG's file name and into the test's name, so it has to be unique and made
// of letters, digits and underscores.
struct Case {
    std::string name;
    QSize window;
    Build build;
};

constexpr QSize kWide{900, 640};
// The compose surface is rendered at both widths, as a dialog at 900 and as a sheet at 599.
constexpr QSize kNarrow{599, 640};
constexpr QSize kSmall{360, 200};

// The message travels through the container: the host is built on the same container in which the
// message is then presented, and its view is the widget to render.
QWidget *toast(Stage &stage, ToastMessage message)
{
    auto *host = new feedback::ToastHost(stage.window.get(), stage.container);
    stage.container.notifier(feedback::currentToastProvider).present(std::move(message));
    return host->view();
}

// Picks the kind of action that goes with the tone: undo for destructive, view for success and
// retry for the others. A warning with an action therefore ends at the last line. The callbacks
// are empty, since the renders never press them.
ToastMessage toastOf(ToastTone tone, const char *text, bool withAction)
{
    const QString message = QString::fromLatin1(text);
    if (!withAction)
        return ToastMessage(message, tone);
    // Undo takes a coroutine, so the empty one has to finish with co_return.
    if (tone == ToastTone::destructive)
        return ToastMessage::undoable(message, []() -> QCoro::Task<> { co_return; });
    if (tone == ToastTone::success)
        return ToastMessage::viewable(message, [] {});
    return ToastMessage(message, tone, ToastAction::retry([] {}));
}

// Opens a form with some typical content and returns its card. The same call serves the dialog and
// the sheet cases; only the window's width differs.
QWidget *composeSurface(Stage &stage, const QString &title)
{
    const overlay::ContentBuilder content = [](overlay::Surface &) -> QWidget * {
        // Made without a parent and handed over to the surface that asked for it.
        auto *body = new QWidget;
        auto *l = new QVBoxLayout(body);
        // The surface pads its content in line with its title.
        l->setContentsMargins(0, 0, 0, 0);
        auto *name = new QLineEdit;
        name->setPlaceholderText(QStringLiteral("Task name"));
        l->addWidget(name);
        auto *notes = new QLabel(QStringLiteral("Notes, due date and priority go here."));
        notes->setWordWrap(true);
        l->addWidget(notes);
        l->addStretch(1);
        auto *save = new QPushButton(QStringLiteral("Save"));
        l->addWidget(save, 0, Qt::AlignRight);
        return body;
    };
    overlay::TitledOptions options;
    options.height = 360;
    overlay::Surface *surface = overlay::openTitledSurface(content, stage.window.get(), SurfaceIntent::compose,
                                                           title, options);
    // A null result is passed on, so the test fails on its subject check instead of crashing here.
    return surface ? surface->card() : nullptr;
}

// The last argument of each call repeats the flag; the texts change along with it.
QWidget *confirm(Stage &stage, bool destructive)
{
    overlay::Surface *surface = destructive
        ? overlay::openConfirmDialog(stage.window.get(), QStringLiteral("Delete task?"),
                                     QStringLiteral("This cannot be undone."), QStringLiteral("Delete"), true)
        : overlay::openConfirmDialog(stage.window.get(), QStringLiteral("Leave the project?"),
                                     QStringLiteral("You can join again from an invite."),
                                     QStringLiteral("Leave"), false);
    return surface ? surface->card() : nullptr;
}

// Called when the parameterized tests are registered, not when they run. Widgets are therefore
// created only inside the build functions, and these capture values, since the locals here are
// gone by the time they are called.
std::vector<Case> cases()
{
    std::vector<Case> all;
    const std::pair<ToastTone, const char *> tones[] = {
        {ToastTone::success, "success"}, {ToastTone::destructive, "destructive"}, {ToastTone::info, "info"},
        {ToastTone::warning, "warning"}, {ToastTone::error, "error"},
    };
    for (const auto &[tone, name] : tones) {
        for (const bool action : {false, true}) {
            // A copy for the lambda to capture by value; the table it comes from ends with this
            // function.
            const ToastTone t = tone;
            all.push_back({std::string("toast_") + name + (action ? "_action" : ""), {480, 240},
                           [t, action](Stage &s) { return toast(s, toastOf(t, "Task moved to Inbox", action)); }});
        }
    }
    all.push_back({"popover_menu", kWide, [](Stage &s) -> QWidget * {
                       auto *button = new QPushButton(QStringLiteral("Priority"), s.window.get());
                       // The button is in no layout, so its place and size are set by hand.
                       button->setGeometry(QRect(QPoint(120, 80), button->sizeHint()));
                       // A child added to a window that is already on screen stays hidden until it
                       // is shown itself.
                       button->show();
                       QApplication::processEvents();
                       // The window is the button's parent, so this geometry is in window
                       // coordinates.
                       const QRectF anchor(button->geometry());
                       // One label is far longer than the others, to show what the menu does with
                       // text that does not fit a short row.
                       const QList<overlay::MenuOption> options = {
                           {QStringLiteral("high"), QChar(0xE28E), QStringLiteral("High"), false, {}},
                           {QStringLiteral("medium"), QChar(0xE28E), QStringLiteral("Medium"), false, {}},
                           {QStringLiteral("low"), QChar(0xE28E), QStringLiteral("Low"), false, {}},
                           {QStringLiteral("later"), QChar(0xE28E),
                            QStringLiteral("Someday, when the rest of the list is done and there is time"), false, {}},
                           {QStringLiteral("clear"), QChar(0xE1BB), QStringLiteral("Remove"), true, {}},
                       };
                       overlay::Surface *menu = overlay::openAnchoredMenu(anchor, button, options,
                                                                          QStringLiteral("medium"),
                                                                          QStringLiteral("Priority"));
                       return menu ? menu->card() : nullptr;
                   }});
    all.push_back({"app_popup_menu", kWide, [](Stage &s) -> QWidget * {
                       // Read from the window while building, after the theme was applied, so the
                       // coloured item uses the colours of the theme being rendered.
                       const theme::AppColors colors = theme::appColorsOf(s.window.get());
                       const QList<overlay::PopupMenuItem> items = {
                           {QStringLiteral("rename"), QStringLiteral("Rename")},
                           {QStringLiteral("collapse"), QStringLiteral("Collapse"), false},
                           {QStringLiteral("delete"), QStringLiteral("Delete"), true, QChar(),
                            colors.accent},
                       };
                       // The point 200, 120 is meant within the window but is passed on in global
                       // coordinates, hence the mapping first.
                       const overlay::MenuPosition at = overlay::anchorRectOf(
                           s.window.get(), s.window->mapToGlobal(QPointF(200, 120)));
                       overlay::Surface *menu = overlay::openAppPopupMenu(s.window.get(), items, at);
                       return menu ? menu->card() : nullptr;
                   }});
    const QString title = QStringLiteral("New task");
    // Longer than two lines of the sheet: cut with an ellipsis.
    const QString longTitle = QStringLiteral("Plan the move to the new flat: book the van, pack the boxes, hand "
                                             "back the keys and thank everybody who said they would help on the day");
    all.push_back({"dialog_900", kWide, [title](Stage &s) { return composeSurface(s, title); }});
    all.push_back({"sheet_599", kNarrow, [title](Stage &s) { return composeSurface(s, title); }});
    all.push_back({"sheet_long_title_599", kNarrow, [longTitle](Stage &s) { return composeSurface(s, longTitle); }});
    all.push_back({"confirm_plain", kWide, [](Stage &s) { return confirm(s, false); }});
    all.push_back({"confirm_destructive", kWide, [](Stage &s) { return confirm(s, true); }});
    all.push_back({"search_field", {420, 200}, [](Stage &s) -> QWidget * {
                       auto *column = new QWidget;
                       auto *l = new QVBoxLayout(column);
                       // An empty field shows its hint and a filled one its text, so both states
                       // are in one picture.
                       auto *empty = new overlay::AppSearchField({.hint = QStringLiteral("Search tasks")});
                       auto *typed = new overlay::AppSearchField(
                           {.hint = QStringLiteral("Search"), .variant = overlay::SearchFieldVariant::inline_});
                       typed->setText(QStringLiteral("groceries"));
                       for (QWidget *w : {static_cast<QWidget *>(empty), static_cast<QWidget *>(typed)}) {
                           // The stretches around the column would otherwise leave the fields at
                           // their natural width. 320 fits in the 420 wide window with room for
                           // margins.
                           w->setMinimumWidth(320);
                           l->addWidget(w);
                       }
                       return s.centred(column);
                   }});
    all.push_back({"selection_control", kSmall, [](Stage &s) -> QWidget * {
                       auto *row = new QWidget;
                       auto *l = new QHBoxLayout(row);
                       // Both states side by side, off and then on.
                       l->addWidget(new overlay::SelectionControl(false));
                       l->addWidget(new overlay::SelectionControl(true));
                       return s.centred(row);
                   }});
    all.push_back({"switch", kSmall, [](Stage &s) -> QWidget * {
                       auto *row = new QWidget;
                       auto *l = new QHBoxLayout(row);
                       // Made first because it has to be switched on, but added second, so the
                       // picture shows off before on.
                       auto *on = new theme::Switch;
                       on->setChecked(true);
                       l->addWidget(new theme::Switch);
                       l->addWidget(on);
                       return s.centred(row);
                   }});
    all.push_back({"offline_indicator", kSmall, [](Stage &s) -> QWidget * {
                       // Shared ownership: the provider takes a copy of the pointer, which keeps
                       // the service alive after this function returns.
                       auto connectivity =
                           std::make_shared<core::sync::ConnectivityService>(std::make_unique<NoNetworkSource>());
                       connectivity->start();
                       // Has to come before the indicator is made, because the container is the
                       // indicator's only way to the service.
                       s.container.notifier(core::sync::connectivityServiceProvider).set(connectivity);
                       return s.centred(new sync_ui::OfflineIndicator(
                           s.container, [] { return QStringLiteral("Offline, showing saved data"); }));
                   }});
    all.push_back({"sync_now_button", kSmall, [](Stage &s) -> QWidget * {
                       // The window's own (idle) sync service.
                       return s.centred(new sync_ui::SyncNowButton(s.container));
                   }});
    all.push_back({"not_found_page", {600, 480}, [](Stage &s) -> QWidget * {
                       using namespace toolkit::router;
                       const PageBuilder today = [](const RouteState &) { return new QLabel(QStringLiteral("Today")); };
                       // The router gets one real page that is not visited; it only gives the
                       // unknown address something to miss.
                       QList<Route> routes{Route::page(RoutePattern(QStringLiteral("/tasks/today")),
                                                       PageKind::standard, today)};
                       RouterOptions options;
                       // Matches no route, which is what brings up the not-found page.
                       options.initialLocation = QStringLiteral("/no/such/page");
                       auto *router = new Router(std::move(routes), options);
                       // Without margins the router fills the whole window, as a page does.
                       s.layout->setContentsMargins(0, 0, 0, 0);
                       s.layout->addWidget(router);
                       // Set before start(), as starting goes to the unknown address and needs the
                       // page by then.
                       feedback::useNotFoundPage(*router);
                       router->start();
                       return router;
                   }});
    all.push_back({"icons", {520, 120}, [](Stage &s) -> QWidget * {
                       // The glyphs are painted in the theme's text colour, which makes the
                       // pixmaps differ between light and dark.
                       const QColor ink = theme::appColorsOf(s.window.get()).text;
                       auto *row = new QWidget;
                       auto *l = new QHBoxLayout(row);
                       namespace g = icons::glyphs;
                       for (const char32_t glyph : {g::checkCircleOutlined, g::deleteOutlined, g::infoOutlined,
                                                    g::warningRounded, g::errorOutlined, g::sync, g::cloudOff, g::search,
                                                    g::close, g::folder}) {
                           auto *label = new QLabel;
                           // A pixmap keeps the colour it was painted with and does not follow a
                           // later theme change, so the icons are built anew for each theme.
                           label->setPixmap(icons::pixmap(glyph, 28, ink));
                           l->addWidget(label);
                       }
                       return s.centred(row);
                   }});
    return all;
}

// Shared by the plain test and the parameterized one. The setup runs once for each of these two
// suites, so loading the fonts and installing the style must stand being repeated in one process.
class Themed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        icons::ensureFontsLoaded();
        theme::installThemeStyle();
    }

    // Entry animations would be caught half-way; the end state is what people should see.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
};

// Themed is already a Test, so only the parameter interface is added; TestWithParam would bring in
// a second Test base.
class ComponentRenders : public Themed, public ::testing::WithParamInterface<Case> {};

// Renders the light theme first and keeps the part of the picture that holds the component, then
// renders the dark theme and requires that part to differ. The PNG files are written along the
// way.
TEST_P(ComponentRenders, InLightAndDark)
{
    const Case &c = GetParam();
    const QString dir = screen_shots::screensDir();
    ASSERT_TRUE(QDir().mkpath(dir));

    // Stays null until the light render has filled it, which is how the loop below tells the first
    // pass from the second.
    QImage lightSubject;
    for (const auto &[themeName, theme] :
         {std::pair{"light", &theme::buildLightTheme()}, std::pair{"dark", &theme::buildDarkTheme()}}) {
        SCOPED_TRACE(themeName);
        // A new window, container and clock for each theme, so nothing from the light render can
        // carry over into the dark one.
        Stage stage;
        QWidget *window = stage.window.get();
        // Applied before the component is built, because some build functions read the theme's
        // colours from the window.
        theme::applyTheme(window, std::make_shared<const theme::Theme>(*theme));
        window->resize(c.window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Qt may draw an inactive window with another set of palette colours, so the window is
        // made active before the component appears.
        window->activateWindow();
        QApplication::setActiveWindow(window);

        QWidget *subject = c.build(stage);
        ASSERT_NE(subject, nullptr);
        // Widgets added through a layout to a visible window are shown by a queued call, so events
        // have to run before the visibility check. The second round handles what the first one
        // queued.
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_TRUE(subject->isVisible());

        const QImage shot = window->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // A grab is measured in device pixels: a 360 by 200 window gives 720 by 400 at a ratio of
        // 2.
        EXPECT_EQ(shot.size(), c.window * window->devicePixelRatioF());
        const QString path = dir + QStringLiteral("/component_%1_%2.png")
                                       .arg(QString::fromStdString(c.name), QLatin1String(themeName));
        // Only an EXPECT, so the comparison of the themes still takes place when a file cannot be
        // written.
        EXPECT_TRUE(shot.save(path)) << path.toStdString();

        // Moves the component's corner into window coordinates, as it may sit several parents
        // deep.
        const QRect area(subject->mapTo(window, QPoint(0, 0)), subject->size());
        ASSERT_FALSE(area.isEmpty());
        // A component that sticks out of the window would be cut off in the picture, so it has to
        // lie fully inside.
        EXPECT_TRUE(QRect(QPoint(0, 0), c.window).contains(area))
            << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        const QImage subjectShot = shot.copy(area);
        // Comparing only the component's part keeps a change in the window's background from
        // hiding a component that ignored the theme.
        if (lightSubject.isNull())
            lightSubject = subjectShot;
        else
            EXPECT_NE(subjectShot, lightSubject) << "the dark theme did not reach " << c.name;
    }
}

// The list of an anchored menu sits on the card's surface colour, not on the page colour.
TEST_F(Themed, AnchoredMenuListShowsTheCardColour)
{
    // Both themes are checked, since page and surface colours could happen to agree in one of
    // them.
    for (const theme::Theme *theme : {&theme::buildLightTheme(), &theme::buildDarkTheme()}) {
        Stage stage;
        QWidget *window = stage.window.get();
        theme::applyTheme(window, std::make_shared<const theme::Theme>(*theme));
        window->resize(kWide);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QList<overlay::MenuOption> options = {{QStringLiteral("a"), QChar(), QStringLiteral("One"), false, {}}};
        // The anchor is a plain rectangle in the window; no button is needed to open the menu.
        overlay::Surface *menu = overlay::openAnchoredMenu(QRectF(100, 100, 80, 32), window, options);
        ASSERT_NE(menu, nullptr);
        QApplication::processEvents();
        // Grabs the card alone, so the pixel position below counts from the card's own corner.
        const QImage card = menu->card()->grab().toImage();
        // Inside the list's bottom padding, clear of rows, border and corners.
        const QColor below = card.pixelColor(card.width() / 2, card.height() - 4);
        // Compares against the colour of the theme in this pass. rgb() leaves out transparency, so
        // only the colour itself counts.
        EXPECT_EQ(below.rgb(), theme->colors->surface.rgb()) << below.name().toStdString();
    }
}

// Names each test after its case, which gives for example
// Components/ComponentRenders.InLightAndDark/dialog_900 and lets one render be run alone by a
// filter.
INSTANTIATE_TEST_SUITE_P(Components, ComponentRenders, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) { return info.param.name; });

} // namespace
