/*
 * Wires the real panel widgets to one state container in two steps. The FrameHost constructor puts
 * its router into the container and starts it, and build() then creates the widgets inside a
 * window the caller supplies. Between the two steps a test can set preferences or providers, so
 * the widgets start from that state. Afterwards the sidebar, title bar, detail frame, dock and
 * toggle all work through the same container, and a change made there reaches them once it has
 * been flushed. The host keeps plain pointers to widgets that belong to the window's widget tree,
 * so they are valid for as long as that window lives.
 */
#pragma once
// A stand-in for the shell around the frame's pieces, for the widget tests and the renders: the
// keyboard layer round a column of the shell title bar over a row of a painted sidebar, the
// detail panel frame round the routed page and the assistant dock, with the assistant toggle
// floating over it. The router is a small one of our own with a page per route the pieces use.

#include "app/components/structure/state/sidebar_state.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/title_bar/ui/shell_title_bar.h"
#include "app/features/navigation/ui/app_router.h"
#include "app/features/panels/ui/assistant_dock.h"
#include "app/features/panels/ui/assistant_toggle_button.h"
#include "app/features/panels/ui/detail_panel_frame.h"
#include "app/features/panels/ui/window_width_reporter.h"
#include "app/features/shortcuts/ui/shell_keyboard_layer.h"
#include "app/core/platform/window_manager.h"
#include "plugins/window/window_plugin.h"
#include "tests/app/features/panels/panel_fixture.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QVBoxLayout>

#include <memory>

namespace panels_testing {

// The sidebar's place: 260 px and its 1 px line while open, nothing while collapsed.
class SidebarStandIn final : public QWidget {
public:
    explicit SidebarStandIn(toolkit::state::Container &container) : m_watch(container)
    {
        setObjectName(QStringLiteral("sidebarStandIn"));
        // The width is fixed, so the row layout can neither stretch nor squeeze the sidebar. In a
        // 1600 px window the open sidebar leaves 1600 - 261 = 1339 px to the detail frame and the
        // dock, and the collapsed one leaves all 1600.
        m_watch.on(structure::sidebarStateProvider, [this](bool collapsed) { setFixedWidth(collapsed ? 0 : 261); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.fillRect(QRect(0, 0, 260, height()), colors.backgroundSunken);
        p.fillRect(QRect(260, 0, 1, height()), colors.border);
        QFont font = p.font();
        font.setPixelSize(13);
        p.setFont(font);
        int y = 24;
        for (const char *row : {"Inbox", "Today", "Tomorrow", "Next 7 Days", "Someday", "Completed"}) {
            // The highlight is painted for this row whatever the route is. It is the second row,
            // so y is 24 + 36 = 60: the pill covers 56 to 88 and the text 60 to 84.
            if (QLatin1String(row) == QLatin1String("Today")) {
                p.setPen(Qt::NoPen);
                p.setBrush(colors.accentTint);
                p.drawRoundedRect(QRectF(8, y - 4, 244, 32), 6, 6);
            }
            // Set again for each row, because the pill's Qt::NoPen would otherwise leave the text
            // undrawn.
            p.setPen(colors.text);
            p.drawText(QRect(24, y, 220, 24), Qt::AlignVCenter, QString::fromLatin1(row));
            y += 36;
        }
    }

private:
    toolkit::state::Watch m_watch;
};

// A routed page: its title over a list of rows.
inline QWidget *standInPage(const QString &title, int rows)
{
    // Made without a parent, so whoever receives the page has to place or delete it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page:") + title);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 16, 24, 0);
    auto *heading = new QLabel(title, page);
    // Keeps Qt from reading a title as rich text, since it comes from the route's location.
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPixelSize(22);
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
    QStringList lines;
    for (int i = 1; i <= rows; ++i)
        lines << QStringLiteral("Row %1 of %2: a task title long enough to show where it wraps or is cut").arg(i).arg(title);
    auto *list = new QListView(page);
    list->setObjectName(QStringLiteral("pageList"));
    list->setFrameShape(QFrame::NoFrame);
    list->setUniformItemSizes(true);
    // A view does not own the model it is given. With the list as parent, the model goes when the
    // list goes.
    auto *model = new QStringListModel(lines, list);
    list->setModel(model);
    column->addWidget(list, 1);
    return page;
}

// Gives each path a page that differs only in its title. The fixed task paths are listed ahead of
// /tasks/:id, a pattern they would fit as well.
inline QList<toolkit::router::Route> standInRoutes(int rows)
{
    using toolkit::router::PageKind;
    using toolkit::router::Route;
    using toolkit::router::RoutePattern;
    QList<Route> routes;
    for (const char *path : {"/tasks/today", "/tasks/inbox", "/tasks/next7days", "/tasks/someday", "/notes",
                             "/people", "/calendar", "/goals", "/habits", "/settings", "/tasks/:id", "/notes/:id"}) {
        const QString pattern = QString::fromLatin1(path);
        // The builder takes rows by value because it runs after this function has returned.
        routes.append(Route::page(RoutePattern(pattern), PageKind::instant,
                                  [rows](const toolkit::router::RouteState &state) -> QWidget * {
                                      // The title is the actual location and not the pattern, so
                                      // /notes/n7 gives a page named "page:/notes/n7".
                                      return standInPage(state.location, rows);
                                  }));
    }
    return routes;
}

// Holds its members by address: the plugin and the window manager point at messenger, and lambdas
// capture the host itself. It must therefore stay where it was constructed, which is why the tests
// keep it behind a unique_ptr.
struct FrameHost {
    explicit FrameHost(double width = 1600, bool assistantOn = true, int rows = 30) : state(width, assistantOn)
    {
        toolkit::router::RouterOptions options;
        options.initialLocation = QStringLiteral("/tasks/today");
        router = new toolkit::router::Router(standInRoutes(rows), options);
        // The override is in place before the router starts and before build(), so code that asks
        // the container for the router gets this one.
        state.container.overrideValue(navigation::appRouterProvider,
                                      std::make_shared<navigation::AppRouter>(router));
        router->start();
    }

    // Builds the frame into `window` (a vertical layout without margins).
    void build(QWidget *target, shortcuts::ShellKeyboardActions actions = {})
    {
        window = target;
        // The plugin asks for the window through the lambda each time, and the QPointer gives null
        // once the window is destroyed.
        plugin = std::make_unique<plugins::window::WindowPlugin>(&messenger, [this] { return window.data(); });
        // Refers to the member container, so the lambdas below that capture it stay valid after
        // build() returns, for as long as the host lives.
        toolkit::state::Container &c = state.container;
        shell = new QWidget;
        shell->setObjectName(QStringLiteral("shellStandIn"));
        auto *column = new QVBoxLayout(shell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // These inputs are a single reading of the collapsed flag. The watch at the end of build()
        // hands the bar new ones on later changes.
        titleBar = new title_bar::ShellTitleBar(
            {c.read(structure::sidebarStateProvider),
             [&c] { c.notifier(structure::sidebarStateProvider).toggle(); }},
            windows);
        column->addWidget(titleBar);
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(new SidebarStandIn(c));
        frame = new panels::DetailPanelFrame(c, router);
        // The stretch of 1 gives the frame all the width that the sidebar and the dock leave.
        row->addWidget(frame, 1);
        dock = new panels::AssistantDock(c);
        row->addWidget(dock);
        column->addLayout(row, 1);
        layer = new shortcuts::ShellKeyboardLayer(c, std::move(actions), shell);
        // The target must already have a layout, or this call goes through a null pointer.
        target->layout()->addWidget(layer);
        // A child of the shell that is in no layout, so it floats. It is created after the column
        // is filled, which puts it above those siblings.
        toggle = new panels::AssistantToggleButton(c, shell);
        new panels::WindowWidthReporter(c, target);
        m_collapsed.emplace(c);
        m_collapsed->on(structure::sidebarStateProvider, [this, &c](bool collapsed) {
            titleBar->setInputs({collapsed, [&c] { c.notifier(structure::sidebarStateProvider).toggle(); }});
        });
    }

    PanelState state;
    toolkit::engine::BinaryMessenger messenger;
    platform::WindowManager windows{&messenger};
    std::unique_ptr<plugins::window::WindowPlugin> plugin;
    QPointer<QWidget> window;
    toolkit::router::Router *router = nullptr;
    QWidget *shell = nullptr;
    title_bar::ShellTitleBar *titleBar = nullptr;
    panels::DetailPanelFrame *frame = nullptr;
    panels::AssistantDock *dock = nullptr;
    panels::AssistantToggleButton *toggle = nullptr;
    shortcuts::ShellKeyboardLayer *layer = nullptr;
    // Declared last and so destroyed first, while the container inside state still exists.
    std::optional<toolkit::state::Watch> m_collapsed;
};

} // namespace panels_testing
