// Renders the title bars in the light and the dark theme to PNG files for people to look at,
// with hovered buttons where a bar has them. Each render only has to exist, have the window's
// size and differ between the two themes.

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/components/title_bar/ui/caption_buttons.h"
#include "app/components/title_bar/ui/collapse_sidebar_button.h"
#include "app/components/title_bar/ui/expand_sidebar_button.h"
#include "app/components/title_bar/ui/page_frame.h"
#include "app/components/title_bar/ui/plain_title_bar.h"
#include "app/components/title_bar/ui/shell_title_bar.h"
#include "app/components/title_bar/ui/title_bar_metrics.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace title_bar {
namespace {

// Delivers the enter event straight to the widget, so the hover look appears without moving the
// real pointer. The three positions are the same centre in widget, window and screen coordinates.
void hover(QWidget *widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QEnterEvent enter(centre, widget->mapTo(widget->window(), centre), widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &enter);
}

// A stand-in page: a heading and a line of text where a page would start.
QWidget *page(const QString &title)
{
    // Created without a parent; the layout the caller adds it to gives it one, and with that an
    // owner.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(24, 16, 24, 16);
    auto *heading = new QLabel(title);
    QFont font = heading->font();
    font.setPixelSize(20);
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
    column->addWidget(new QLabel(QStringLiteral("Nothing planned yet.")));
    column->addStretch(1);
    return body;
}

// The sidebar below a shell title bar, so the segment can be seen lining up with it.
QWidget *sidebarLayout(int sidebarWidth, std::function<void()> collapse)
{
    auto *below = new QWidget;
    auto *row = new QHBoxLayout(below);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A width of 0 means collapsed: no sidebar, divider or collapse button is built, and the
    // callback goes unused.
    if (sidebarWidth > 0) {
        auto *sidebar = new QWidget;
        // The test finds the sidebar and the divider by their object names to colour them once
        // they sit in the themed window, so the names must match there.
        sidebar->setObjectName(QStringLiteral("sidebar"));
        sidebar->setFixedWidth(sidebarWidth);
        sidebar->setAutoFillBackground(true);
        auto *header = new QHBoxLayout(sidebar);
        header->setContentsMargins(12, 8, 8, 8);
        header->addWidget(new QLabel(QStringLiteral("Varnoset")), 1, Qt::AlignTop);
        auto *button = new CollapseSidebarButton(std::move(collapse));
        header->addWidget(button, 0, Qt::AlignTop);
        row->addWidget(sidebar);
        auto *line = new QWidget;
        line->setFixedWidth(1);
        line->setObjectName(QStringLiteral("line"));
        row->addWidget(line);
    }
    row->addWidget(page(QStringLiteral("Today")), 1);
    return below;
}

// Declaration order matters: windows takes the address of messenger, and the layout initialiser
// reads window. Destruction runs in reverse, so the window and the title bars in it go before the
// WindowManager they were given.
struct Stage {
    toolkit::engine::BinaryMessenger messenger;
    platform::WindowManager windows{&messenger};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Parented to the window, which owns it, so the raw pointer is valid as long as the window
    // lives.
    QVBoxLayout *layout = [this] {
        auto *l = new QVBoxLayout(window.get());
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        return l;
    }();
};

struct Case {
    // Becomes part of the test name and of the picture's file name, so it must be unique and made
    // of letters, digits and underscores.
    std::string name;
    QSize window;
    // Runs after the theme is on the window and before the window is resized and shown.
    std::function<void(Stage &)> build;
    // Hovered once laid out.
    std::function<QList<QWidget *>(Stage &)> hovered;
};

// Stores lambdas and creates no widgets, since the list is built while tests are being registered
// and a QWidget needs an existing QApplication. The widgets come into being when build runs inside
// a test.
std::vector<Case> cases()
{
    std::vector<Case> all;
    const QSize bar{720, 120};
    all.push_back({"plain_title_bar", bar,
                   [](Stage &s) {
                       s.layout->addWidget(new PlainTitleBar(s.windows));
                       s.layout->addWidget(page(QStringLiteral("Inbox")), 1);
                   },
                   {}});
    all.push_back({"plain_title_bar_hover_close", bar,
                   [](Stage &s) {
                       s.layout->addWidget(new PlainTitleBar(s.windows));
                       s.layout->addWidget(page(QStringLiteral("Inbox")), 1);
                   },
                   [](Stage &s) -> QList<QWidget *> {
                       // findChild gives null when no widget has this name; the test stops on that
                       // before it sends the hover.
                       return {s.window->findChild<QWidget *>(QStringLiteral("captionClose"))};
                   }});
    all.push_back({"plain_title_bar_hover_maximize", bar,
                   [](Stage &s) {
                       s.layout->addWidget(new PlainTitleBar(s.windows));
                       s.layout->addWidget(page(QStringLiteral("Inbox")), 1);
                   },
                   [](Stage &s) -> QList<QWidget *> {
                       return {s.window->findChild<QWidget *>(QStringLiteral("captionMaximize"))};
                   }});
    all.push_back({"shell_title_bar_expanded", {900, 200},
                   [](Stage &s) {
                       // The bar's collapsed flag and the sidebar below are set separately and
                       // have to agree: false goes with kSidebarWidth, true with a width of 0.
                       s.layout->addWidget(new ShellTitleBar({false, [] {}}, s.windows));
                       s.layout->addWidget(sidebarLayout(kSidebarWidth, [] {}), 1);
                   },
                   [](Stage &s) -> QList<QWidget *> {
                       return {s.window->findChild<QWidget *>(QStringLiteral("collapseSidebar"))};
                   }});
    all.push_back({"shell_title_bar_collapsed", {900, 200},
                   [](Stage &s) {
                       s.layout->addWidget(new ShellTitleBar({true, [] {}}, s.windows));
                       s.layout->addWidget(sidebarLayout(0, [] {}), 1);
                   },
                   {}});
    all.push_back({"shell_title_bar_collapsed_hover", {900, 200},
                   [](Stage &s) {
                       s.layout->addWidget(new ShellTitleBar({true, [] {}}, s.windows));
                       s.layout->addWidget(sidebarLayout(0, [] {}), 1);
                   },
                   [](Stage &s) -> QList<QWidget *> {
                       // Two buttons are hovered in one picture, which a real pointer could not
                       // do; synthetic enter events have no such limit.
                       return {s.window->findChild<QWidget *>(QStringLiteral("expandSidebar")),
                               s.window->findChild<QWidget *>(QStringLiteral("captionMinimize"))};
                   }});
    all.push_back({"page_frame", {600, 360},
                   [](Stage &s) {
                       s.layout->addWidget(new PageFrame(page(QStringLiteral("Page not found")), s.windows));
                   },
                   {}});
    all.push_back({"expand_sidebar_floating", {240, 140},
                   [](Stage &s) {
                       auto *content = page(QStringLiteral("Today"));
                       // Below the button, as the page header's extra room keeps it.
                       content->layout()->setContentsMargins(24, 60, 24, 16);
                       s.layout->addWidget(content);
                       // The button is a child of content but not in its layout, so move() places
                       // it and the layout leaves it there. raise() puts it above the labels.
                       auto *floating = new ExpandSidebarButton(ExpandButtonStyle::floating, [] {}, content);
                       floating->move(8, 8);
                       floating->raise();
                   },
                   {}});
    return all;
}

class TitleBarRenders : public ::testing::TestWithParam<Case> {
protected:
    // Fonts and style belong to the application, so setting them up once for the suite is enough
    // for its cases.
    static void SetUpTestSuite()
    {
        icons::ensureFontsLoaded();
        theme::installThemeStyle();
    }

    // As a member it is in force before the test body starts and until it ends, covering the shots
    // of both themes.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
};

TEST_P(TitleBarRenders, InLightAndDark)
{
    const Case &c = GetParam();
    const QString dir = screen_shots::screensDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    QImage light;
    for (const auto &[themeName, theme] :
         {std::pair{"light", &theme::buildLightTheme()}, std::pair{"dark", &theme::buildDarkTheme()}}) {
        SCOPED_TRACE(themeName);
        // Away from every window: only the case's own hovered buttons show a hover.
        QCursor::setPos(QPoint(5000, 5000));
        Stage stage;
        QWidget *window = stage.window.get();
        theme::applyTheme(window, std::make_shared<const theme::Theme>(*theme));
        c.build(stage);
        window->resize(c.window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        testing_support::processEvents();
        // The stand-in sidebar takes the theme's colours once it is in the themed window.
        for (QWidget *sidebar : window->findChildren<QWidget *>(QStringLiteral("sidebar"))) {
            QPalette palette = sidebar->palette();
            palette.setColor(QPalette::Window, theme::appColorsOf(sidebar).backgroundSunken);
            sidebar->setPalette(palette);
        }
        for (QWidget *line : window->findChildren<QWidget *>(QStringLiteral("line"))) {
            // A plain child QWidget shows its parent's background unless it fills its own, so the
            // palette colour would not be seen without this. The sidebar got the same setting when
            // it was created.
            line->setAutoFillBackground(true);
            QPalette palette = line->palette();
            palette.setColor(QPalette::Window, theme::appColorsOf(line).border);
            line->setPalette(palette);
        }
        if (c.hovered)
            for (QWidget *widget : c.hovered(stage)) {
                ASSERT_NE(widget, nullptr);
                hover(widget);
            }
        testing_support::processEvents();
        const QImage shot = window->grab().toImage();
        // grab() returns device pixels: at a ratio of 1.5 a 900 x 200 window gives a 1350 x 300
        // image.
        EXPECT_EQ(shot.size(), c.window * window->devicePixelRatioF());
        const QString path = dir + QStringLiteral("/component_%1_%2.png")
                                       .arg(QString::fromStdString(c.name), QLatin1String(themeName));
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
        // The light theme comes first in the list, so its picture is kept here and the dark pass
        // compares against it. With the order changed, the failure text below would name the wrong
        // theme.
        if (light.isNull())
            light = shot;
        else
            EXPECT_NE(shot, light) << "the dark theme did not reach " << c.name;
    }
}

// Uses the case name instead of an index, giving names such as
// TitleBars/TitleBarRenders.InLightAndDark/page_frame.
INSTANTIATE_TEST_SUITE_P(TitleBars, TitleBarRenders, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) { return info.param.name; });

} // namespace
} // namespace title_bar
