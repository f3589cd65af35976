#pragma once
// Turns locations into pages: an ordered route table (first match wins), redirects with a
// limit, a page stack whose covered pages stay alive, and the transitions between pages.

#include "toolkit/router/navigation_observer.h"
#include "toolkit/router/route_pattern.h"
#include "toolkit/router/route_state.h"

#include <QList>
#include <QPointer>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace toolkit::router {

class Router;

// Builds the page for a resolved state; the router takes ownership of the widget.
using PageBuilder = std::function<QWidget *(const RouteState &state)>;
// A page that must finish something before it goes (a save) takes Back over: it answers true when
// it leaves by itself, false to let the router pop it.
using BackHandler = std::function<bool()>;
// Returns the location to go to instead, or nothing to stay.
using Redirect = std::function<std::optional<QString>(const RouteState &state)>;

struct Route {
    RoutePattern pattern;
    PageKind kind = PageKind::standard;
    PageBuilder build;   // empty for a redirect route
    Redirect redirect;   // runs after the router-wide redirect has let the location stay
    QString frame;

    [[nodiscard]] static Route page(RoutePattern pattern, PageKind kind, PageBuilder build, QString frame = {});
    [[nodiscard]] static Route redirectTo(RoutePattern pattern, QString target, QString frame = {});
};

struct RouterOptions {
    QString initialLocation = QStringLiteral("/");
    int redirectLimit = 5;
    QString errorFrame; // the frame that wraps the error page
    QPixmap errorIcon;  // the not-found page's icon; the toolkit draws no icon font of its own
};

class Router final : public QWidget {
    Q_OBJECT
public:
    explicit Router(QList<Route> routes, RouterOptions options = {}, QWidget *parent = nullptr);
    ~Router() override;

    // Runs before every navigation and on refresh(), for matched and unmatched locations alike.
    void setRedirect(Redirect redirect);
    // The page for a location that no route takes; by default the "Page not found" page.
    void setErrorPageBuilder(PageBuilder build);
    void addObserver(NavigationObserver *observer);
    void removeObserver(NavigationObserver *observer);

    // Resolves a location through the redirects and the table, without navigating.
    [[nodiscard]] RouteState resolve(const QString &location) const;

    // Shows the initial location once; later calls do nothing.
    void start();
    // Replaces the whole stack with the location's page (a page with the same key is kept).
    void go(const QString &location);
    // Puts the location's page on top; the page below stays alive while covered.
    void push(const QString &location);
    // Swaps the top page for the location's page.
    void replace(const QString &location);
    // Drops the top page and releases it; false when there is nothing below it.
    bool pop();
    [[nodiscard]] bool canPop() const { return m_stack.size() > 1; }
    // Back as the user asks for it (a back button, Alt+Left, the mouse's back button): the top
    // page's back handler first, then pop(). False when nothing could go back.
    bool back();
    // Runs the redirects again for the current location (the refresh trigger).
    void refresh();

    [[nodiscard]] const RouteState &current() const;
    [[nodiscard]] QString location() const { return current().location; }
    [[nodiscard]] QList<RouteState> stack() const;
    // The page widget of a stack entry, 0 being the bottom.
    [[nodiscard]] QWidget *pageAt(int index) const;
    [[nodiscard]] QWidget *currentPage() const;
    [[nodiscard]] bool transitionRunning() const { return m_animation != nullptr; }
    // Jumps a running transition to its end.
    void finishTransition();

signals:
    void locationChanged(const QString &location);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Alt+Left and the mouse's back button that no page took.
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Entry {
        RouteState state;
        QPointer<QWidget> page;
    };

    [[nodiscard]] RouteState matchLocation(const QString &location) const;
    [[nodiscard]] QWidget *buildPage(const RouteState &state);
    void goResolved(const RouteState &state);
    void showTop();
    void applyFrame(QWidget *page, PageKind kind, double progress);
    void animate(QWidget *page, PageKind kind, bool entering, std::function<void()> done);
    void release(std::vector<Entry> entries);
    void announce(const QString &previousLocation);

    QList<Route> m_routes;
    RouterOptions m_options;
    Redirect m_redirect;
    PageBuilder m_errorPage;
    QList<NavigationObserver *> m_observers;
    std::vector<Entry> m_stack;
    QVariantAnimation *m_animation = nullptr;
    std::function<void()> m_animationDone;
    bool m_started = false;
    quint64 m_pushCount = 0;
};

// Gives `page` (or a widget inside it) the first word on Back; the handler lives as long as it.
void setBackHandler(QWidget *page, BackHandler handler);

// The router whose page holds `context`: its nearest ancestor router, or null.
[[nodiscard]] Router *routerOf(const QWidget *context);
// True when the router of `context` has a page below the current one to go back to.
[[nodiscard]] bool canGoBack(const QWidget *context);
// Leaves the page of `context`: back to the page below it, or to `fallback` when it is the first.
void popOrGo(const QWidget *context, const QString &fallback);

} // namespace toolkit::router
