#include "toolkit/router/router.h"

#include "toolkit/router/motion.h"
#include "toolkit/router/page_transition.h"
#include "toolkit/router/route_error_page.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QUrl>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace toolkit::router {

Route Route::page(RoutePattern pattern, PageKind kind, PageBuilder build, QString frame)
{
    return Route{std::move(pattern), kind, std::move(build), {}, std::move(frame)};
}

Route Route::redirectTo(RoutePattern pattern, QString target, QString frame)
{
    Redirect redirect = [target = std::move(target)](const RouteState &) -> std::optional<QString> { return target; };
    return Route{std::move(pattern), PageKind::standard, {}, std::move(redirect), std::move(frame)};
}

namespace {

QString decodeQueryPart(QString text)
{
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

void resetPage(QWidget *page)
{
    page->setGraphicsEffect(nullptr);
    page->move(0, 0);
}

} // namespace

Router::Router(QList<Route> routes, RouterOptions options, QWidget *parent)
    : QWidget(parent), m_routes(std::move(routes)), m_options(std::move(options))
{
    m_errorPage = [this](const RouteState &) { return routeErrorPage(*this, m_options.errorIcon); };
}

Router::~Router()
{
    if (m_animation)
        m_animation->disconnect(this);
}

void Router::setRedirect(Redirect redirect)
{
    m_redirect = std::move(redirect);
}

void Router::setErrorPageBuilder(PageBuilder build)
{
    m_errorPage = std::move(build);
}

void Router::addObserver(NavigationObserver *observer)
{
    if (observer && !m_observers.contains(observer))
        m_observers.append(observer);
}

void Router::removeObserver(NavigationObserver *observer)
{
    m_observers.removeAll(observer);
}

RouteState Router::matchLocation(const QString &location) const
{
    RouteState state;
    QString clean = location;
    if (const qsizetype hash = clean.indexOf(QLatin1Char('#')); hash >= 0)
        clean.truncate(hash);
    state.location = clean;
    state.pageKey = clean;
    const qsizetype question = clean.indexOf(QLatin1Char('?'));
    state.path = question >= 0 ? clean.left(question) : clean;
    if (question >= 0) {
        const QStringList pairs = clean.mid(question + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
        for (const QString &pair : pairs) {
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            const QString key = decodeQueryPart(equals >= 0 ? pair.left(equals) : pair);
            const QString value = equals >= 0 ? decodeQueryPart(pair.mid(equals + 1)) : QString();
            state.queryParams.insert(key, value);
        }
    }
    const std::optional<QStringList> segments = RoutePattern::splitDecoded(state.path);
    for (qsizetype i = 0; segments && i < m_routes.size(); ++i) {
        const Route &route = m_routes.at(i);
        if (auto params = route.pattern.matchDecoded(*segments)) {
            state.matched = true;
            state.routeIndex = static_cast<int>(i);
            state.pathParams = std::move(*params);
            state.pattern = route.pattern.text();
            state.name = state.pattern;
            state.kind = route.kind;
            state.frame = route.frame;
            return state;
        }
    }
    state.frame = m_options.errorFrame;
    return state;
}

RouteState Router::resolve(const QString &location) const
{
    auto asError = [this](RouteState state, const QString &error) {
        state.matched = false;
        state.routeIndex = -1;
        state.pathParams.clear();
        state.pattern.clear();
        state.name.clear();
        state.kind = PageKind::standard;
        state.frame = m_options.errorFrame;
        state.error = error;
        return state;
    };

    QString target = location;
    for (int followed = 0;; ++followed) {
        RouteState state = matchLocation(target);
        std::optional<QString> next;
        if (m_redirect)
            next = m_redirect(state);
        if (!next && state.matched && m_routes.at(state.routeIndex).redirect)
            next = m_routes.at(state.routeIndex).redirect(state);
        if (!next || *next == state.location) {
            if (state.matched && !m_routes.at(state.routeIndex).build)
                return asError(std::move(state), QStringLiteral("route has no page"));
            return state;
        }
        if (followed >= m_options.redirectLimit)
            return asError(std::move(state), QStringLiteral("too many redirects"));
        target = *next;
    }
}

QWidget *Router::buildPage(const RouteState &state)
{
    QWidget *page = nullptr;
    if (state.matched)
        page = m_routes.at(state.routeIndex).build(state);
    else if (m_errorPage)
        page = m_errorPage(state);
    if (!page)
        page = new QWidget;
    page->setParent(this);
    // Covered pages stay alive underneath; they must not show through.
    page->setAutoFillBackground(true);
    page->setGeometry(rect());
    return page;
}

void Router::start()
{
    if (m_started)
        return;
    go(m_options.initialLocation);
}

void Router::go(const QString &location)
{
    m_started = true;
    goResolved(resolve(location));
}

void Router::goResolved(const RouteState &state)
{
    finishTransition();
    const QString previous = m_stack.empty() ? QString() : current().location;
    std::vector<Entry> old = std::move(m_stack);
    m_stack.clear();

    // A page with the same key keeps its widget, and with it the screen's state.
    const auto reuse = std::find_if(old.begin(), old.end(), [&](const Entry &entry) {
        return entry.state.pageKey == state.pageKey && entry.page;
    });
    const bool reused = reuse != old.end();
    const bool reusedTop = reused && std::next(reuse) == old.end();
    Entry next{state, nullptr};
    if (reused) {
        next.page = reuse->page;
        old.erase(reuse);
    } else {
        next.page = buildPage(state);
    }
    m_stack.push_back(next);

    for (NavigationObserver *observer : std::as_const(m_observers)) {
        if (old.empty()) {
            if (!reusedTop)
                observer->didPush(state, nullptr);
            continue;
        }
        const qsizetype kept = reusedTop ? qsizetype(old.size()) : qsizetype(old.size()) - 1;
        for (qsizetype i = 0; i < kept; ++i)
            observer->didRemove(old.at(i).state);
        if (!reusedTop)
            observer->didReplace(state, old.back().state);
    }
    announce(previous);

    if (old.empty() || reusedTop) {
        release(std::move(old));
        showTop();
        return;
    }
    Entry leaving = old.back();
    next.page->show();
    if (reused) {
        // The kept page comes back from underneath while the old top leaves over it.
        if (leaving.page)
            leaving.page->raise();
        animate(leaving.page, leaving.state.kind, false, [this, old = std::move(old)]() mutable {
            release(std::move(old));
            showTop();
        });
    } else {
        next.page->raise();
        animate(next.page, state.kind, true, [this, old = std::move(old)]() mutable {
            release(std::move(old));
            showTop();
        });
    }
}

void Router::push(const QString &location)
{
    if (m_stack.empty()) {
        go(location);
        return;
    }
    finishTransition();
    RouteState state = resolve(location);
    // Pushing a location twice gives two pages, so a pushed page's key is its own.
    state.pageKey = QStringLiteral("p%1:%2").arg(++m_pushCount).arg(state.location);
    const QString previous = current().location;
    const RouteState below = current();
    Entry next{state, buildPage(state)};
    m_stack.push_back(next);
    for (NavigationObserver *observer : std::as_const(m_observers))
        observer->didPush(state, &below);
    announce(previous);
    next.page->show();
    next.page->raise();
    animate(next.page, state.kind, true, [this] { showTop(); });
}

void Router::replace(const QString &location)
{
    if (m_stack.empty()) {
        go(location);
        return;
    }
    finishTransition();
    RouteState state = resolve(location);
    if (m_stack.size() > 1)
        state.pageKey = QStringLiteral("p%1:%2").arg(++m_pushCount).arg(state.location);
    const QString previous = current().location;
    Entry old = m_stack.back();
    m_stack.back() = Entry{state, buildPage(state)};
    for (NavigationObserver *observer : std::as_const(m_observers))
        observer->didReplace(state, old.state);
    announce(previous);
    QWidget *page = m_stack.back().page;
    page->show();
    page->raise();
    animate(page, state.kind, true, [this, old] {
        release({old});
        showTop();
    });
}

bool Router::pop()
{
    finishTransition();
    if (m_stack.size() < 2)
        return false;
    Entry top = m_stack.back();
    m_stack.pop_back();
    const Entry &revealed = m_stack.back();
    for (NavigationObserver *observer : std::as_const(m_observers))
        observer->didPop(top.state, &revealed.state);
    announce(top.state.location);
    if (revealed.page)
        revealed.page->show();
    if (top.page)
        top.page->raise();
    animate(top.page, top.state.kind, false, [this, top] {
        release({top});
        showTop();
    });
    return true;
}

namespace {

const char *const kBackHandlerName = "routerBackHandler";

class BackHandlerHolder final : public QObject {
public:
    BackHandlerHolder(BackHandler handler, QObject *parent) : QObject(parent), handler(std::move(handler))
    {
        setObjectName(QString::fromLatin1(kBackHandlerName));
    }
    BackHandler handler;
};

} // namespace

void setBackHandler(QWidget *page, BackHandler handler)
{
    for (QObject *old : page->findChildren<QObject *>(QString::fromLatin1(kBackHandlerName), Qt::FindDirectChildrenOnly))
        delete old;
    if (handler)
        new BackHandlerHolder(std::move(handler), page);
}

bool Router::back()
{
    QWidget *top = currentPage();
    if (!top)
        return false;
    auto *holder = top->findChild<BackHandlerHolder *>(QString::fromLatin1(kBackHandlerName));
    if (holder && holder->handler) {
        // The page may release itself: the handler is copied first.
        const BackHandler handler = holder->handler;
        if (handler())
            return true;
    }
    return pop();
}

void Router::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (((event->key() == Qt::Key_Left && mods == Qt::AltModifier) || event->key() == Qt::Key_Back) && back()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Router::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::BackButton && back()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Router::refresh()
{
    if (m_stack.empty())
        return;
    const RouteState &now = current();
    RouteState state = resolve(now.location);
    if (state.location == now.location && state.matched == now.matched && state.error == now.error)
        return;
    goResolved(state);
}

const RouteState &Router::current() const
{
    static const RouteState none;
    return m_stack.empty() ? none : m_stack.back().state;
}

QList<RouteState> Router::stack() const
{
    QList<RouteState> states;
    for (const Entry &entry : m_stack)
        states.append(entry.state);
    return states;
}

QWidget *Router::pageAt(int index) const
{
    if (index < 0 || index >= int(m_stack.size()))
        return nullptr;
    return m_stack.at(index).page;
}

QWidget *Router::currentPage() const
{
    return m_stack.empty() ? nullptr : m_stack.back().page.data();
}

void Router::finishTransition()
{
    if (!m_animation)
        return;
    QVariantAnimation *animation = std::exchange(m_animation, nullptr);
    auto done = std::exchange(m_animationDone, {});
    animation->disconnect(this);
    animation->stop();
    animation->deleteLater();
    if (done)
        done();
}

void Router::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (const Entry &entry : m_stack)
        if (entry.page)
            entry.page->resize(size());
}

void Router::applyFrame(QWidget *page, PageKind kind, double progress)
{
    const TransitionFrame frame = transitionFrame(kind, progress);
    if (frame.opacity >= 1.0) {
        page->setGraphicsEffect(nullptr);
    } else {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(page->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(page);
            page->setGraphicsEffect(effect);
        }
        effect->setOpacity(frame.opacity);
    }
    page->move(0, int(std::lround(frame.yOffset * page->height())));
}

void Router::animate(QWidget *page, PageKind kind, bool entering, std::function<void()> done)
{
    const PageDurations durations = durationsOf(kind);
    const auto duration = entering ? durations.enter : durations.leave;
    QPointer<QWidget> guard(page);
    auto finish = [guard, done = std::move(done)] {
        if (guard)
            resetPage(guard);
        done();
    };
    if (!page || motion::reducedMotion() || duration.count() <= 0) {
        finish();
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(entering ? 0.0 : 1.0);
    animation->setEndValue(entering ? 1.0 : 0.0);
    animation->setDuration(int(duration.count()));
    connect(animation, &QVariantAnimation::valueChanged, this, [this, guard, kind](const QVariant &value) {
        if (guard)
            applyFrame(guard, kind, value.toDouble());
    });
    connect(animation, &QAbstractAnimation::finished, this, [this] { finishTransition(); });
    m_animation = animation;
    m_animationDone = std::move(finish);
    applyFrame(page, kind, entering ? 0.0 : 1.0);
    animation->start();
}

void Router::showTop()
{
    for (std::size_t i = 0; i < m_stack.size(); ++i) {
        QWidget *page = m_stack[i].page;
        if (!page)
            continue;
        if (i + 1 == m_stack.size()) {
            page->resize(size());
            page->show();
            page->raise();
        } else {
            page->hide(); // kept alive, only out of sight
        }
    }
}

void Router::release(std::vector<Entry> entries)
{
    for (Entry &entry : entries) {
        if (!entry.page)
            continue;
        entry.page->hide();
        // Later: the page may be the sender of the click that navigated away.
        entry.page->deleteLater();
    }
}

void Router::announce(const QString &previousLocation)
{
    if (current().location != previousLocation)
        emit locationChanged(current().location);
}

Router *routerOf(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget())
        if (auto *router = qobject_cast<const Router *>(w))
            return const_cast<Router *>(router);
    return nullptr;
}

bool canGoBack(const QWidget *context)
{
    const Router *router = routerOf(context);
    return router && router->canPop();
}

void popOrGo(const QWidget *context, const QString &fallback)
{
    Router *router = routerOf(context);
    if (!router)
        return;
    if (router->canPop())
        router->pop();
    else
        router->go(fallback);
}

} // namespace toolkit::router
