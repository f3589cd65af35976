#include "toolkit/state/container.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QMetaObject>

#include <algorithm>

namespace toolkit::state {

// ---- retry rules -------------------------------------------------------------------------

RetryDelay defaultRetry(int retriesMade, const std::exception_ptr &error)
{
    if (retriesMade >= 10)
        return std::nullopt;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::logic_error &) {
        return std::nullopt;
    } catch (...) {
    }
    const std::int64_t delay = std::min<std::int64_t>(200LL << std::min(retriesMade, 5), 6400);
    return std::chrono::milliseconds(delay);
}

RetryDelay neverRetry(int, const std::exception_ptr &)
{
    return std::nullopt;
}

QString UnitBase::describe() const
{
    const Declaration &d = declaration();
    QString base = d.name ? *d.name
                          : QStringLiteral("%1#%2")
                                .arg(QLatin1String(d.kind))
                                .arg(quintptr(identity()), 0, 16);
    if (!m_argument)
        return base;
    const QString arg = m_argument->print();
    return m_argument->printsOwnParentheses() ? base + arg
                                              : base + QLatin1Char('(') + arg + QLatin1Char(')');
}

// ---- subscriptions and links --------------------------------------------------------------

struct Subscription::Listener {
    ElementBase::RawCallback callback;
    ElementBase::ErrorCallback onError;
    bool active = true;
    bool toldUnheard = false;
};

Subscription::Subscription(Subscription &&other) noexcept
    : m_element(std::move(other.m_element)), m_listener(std::move(other.m_listener))
{
}

Subscription &Subscription::operator=(Subscription &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_element = std::move(other.m_element);
        m_listener = std::move(other.m_listener);
    }
    return *this;
}

void Subscription::cancel()
{
    auto listener = std::move(m_listener);
    if (!listener)
        return;
    listener->active = false;
    if (auto element = m_element.lock())
        element->removeListener(listener.get());
    m_element.reset();
}

bool Subscription::isActive() const
{
    return m_listener && m_listener->active && !m_element.expired();
}

void KeepAliveLink::close()
{
    if (!m_open || !*m_open)
        return;
    *m_open = false;
    if (auto element = m_element.lock())
        if (element->canDispose())
            element->container().enqueueDisposal(*element);
}

// ---- elements -----------------------------------------------------------------------------

ElementBase::ElementBase(Container &container, const UnitBase &unit)
    : m_container(&container),
      m_decl(unit.declarationPtr()),
      m_description(unit.describe())
{
}

ElementBase::~ElementBase() = default;

Ref ElementBase::currentRef()
{
    return Ref(weak_from_this(), m_buildLifetime.guard(), m_unitLifetime.guard());
}

void ElementBase::ensureFresh()
{
    if (!m_built || m_dirty)
        rebuild(false);
}

void ElementBase::markDirty()
{
    if (m_dirty || m_disposed)
        return;
    m_dirty = true;
    m_container->enqueueDirty(*this);
}

void ElementBase::invalidate()
{
    if (m_disposed)
        return;
    // The running build is stale from here on and its resources go now.
    ++m_generation;
    m_buildLifetime.renew();
    m_retryTimer.cancel();
    runDisposeCallbacks();
    m_dirty = false;
    markDirty();
}

void ElementBase::rebuild(bool isRetry)
{
    if (m_disposed)
        return;
    if (m_building)
        throw ProgrammingError("Cycle: " + m_description.toStdString() + " watches itself");
    if (!isRetry)
        m_retriesMade = 0;
    m_retryTimer.cancel();
    // The old build is stale before its dispose steps run: one that ends its wait (a request
    // its cancel token aborts) resumes inside them and must not write.
    ++m_generation;
    m_buildLifetime.renew();
    runDisposeCallbacks();
    m_keepAliveLinks.clear();
    m_dirty = false;
    m_building = true;
    m_built = true;
    const Ref ref = currentRef();
    try {
        performBuild(ref);
    } catch (...) {
        m_building = false;
        dropStaleDependencies();
        throw;
    }
    m_building = false;
    dropStaleDependencies();
}

void ElementBase::runDisposeCallbacks()
{
    m_buildSubscriptions.clear();
    releaseBuildResources();
    auto callbacks = std::move(m_disposeCallbacks);
    m_disposeCallbacks.clear();
    for (auto &callback : callbacks) {
        try {
            callback();
        } catch (const std::exception &e) {
            appLog(QStringLiteral("[State] dispose callback of %1 failed (ignored): %2")
                       .arg(m_description, QString::fromUtf8(e.what())));
        }
    }
}

void ElementBase::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    ++m_generation;
    m_buildLifetime.end();
    m_unitLifetime.end();
    m_retryTimer.cancel();
    runDisposeCallbacks();
    m_keepAliveLinks.clear();
    for (auto &edge : m_dependencies) {
        if (auto dep = edge.dependency.lock()) {
            std::erase(dep->m_dependents, this);
            if (dep->canDispose())
                m_container->enqueueDisposal(*dep);
        }
    }
    m_dependencies.clear();
}

bool ElementBase::canDispose() const
{
    if (m_disposed || m_decl->life != Life::Dropped || isWatched())
        return false;
    return std::none_of(m_keepAliveLinks.begin(), m_keepAliveLinks.end(),
                        [](const auto &open) { return *open; });
}

Subscription ElementBase::addListener(RawCallback callback, ErrorCallback onError)
{
    auto listener = std::make_shared<Subscription::Listener>();
    listener->callback = std::move(callback);
    listener->onError = std::move(onError);
    m_listeners.push_back(listener);
    return Subscription(weak_from_this(), std::move(listener));
}

void ElementBase::removeListener(const Subscription::Listener *listener)
{
    std::erase_if(m_listeners, [&](const auto &l) { return l.get() == listener; });
    if (canDispose())
        m_container->enqueueDisposal(*this);
}

void ElementBase::addDependency(ElementBase &dependency)
{
    if (&dependency == this || dependency.m_building)
        throw ProgrammingError("Cycle: " + m_description.toStdString() + " and "
                               + dependency.m_description.toStdString() + " watch each other");
    for (auto &edge : m_dependencies) {
        if (edge.raw == &dependency && !edge.dependency.expired()) {
            edge.seenInBuild = m_generation;
            return;
        }
    }
    m_dependencies.push_back(Edge{dependency.weak_from_this(), &dependency, m_generation});
    dependency.m_dependents.push_back(this);
}

void ElementBase::dropStaleDependencies()
{
    // Dependencies that this build no longer watched lose this dependent.
    auto stale = std::partition(m_dependencies.begin(), m_dependencies.end(),
                                [&](const Edge &e) { return e.seenInBuild == m_generation; });
    for (auto it = stale; it != m_dependencies.end(); ++it) {
        if (auto dep = it->dependency.lock()) {
            std::erase(dep->m_dependents, this);
            if (dep->canDispose())
                m_container->enqueueDisposal(*dep);
        }
    }
    m_dependencies.erase(stale, m_dependencies.end());
}

void ElementBase::addDisposeCallback(std::function<void()> callback)
{
    m_disposeCallbacks.push_back(std::move(callback));
}

void ElementBase::addBuildSubscription(Subscription subscription)
{
    m_buildSubscriptions.push_back(std::move(subscription));
}

KeepAliveLink ElementBase::keepAlive()
{
    auto open = std::make_shared<bool>(true);
    m_keepAliveLinks.push_back(open);
    return KeepAliveLink(weak_from_this(), std::move(open));
}

void ElementBase::notifyChanged(const void *previous, const void *next)
{
    // A state set after a failed build (a notifier's operation) stands: the retry would build it
    // away. A failing build sets its state before it schedules the retry.
    m_retryTimer.cancel();
    const auto listeners = m_listeners;
    for (const auto &listener : listeners) {
        if (!listener->active)
            continue;
        try {
            listener->callback(previous, next);
        } catch (const std::exception &e) {
            appLog(QStringLiteral("[State] listener of %1 failed (ignored): %2")
                       .arg(m_description, QString::fromUtf8(e.what())));
        }
    }
    for (ElementBase *dependent : m_dependents)
        dependent->markDirty();
}

void ElementBase::notifyFailed(const std::exception_ptr &error)
{
    const auto listeners = m_listeners;
    for (const auto &listener : listeners) {
        if (!listener->active)
            continue;
        if (!listener->onError) {
            // Said once per listener: a retrying unit would repeat it at every retry.
            if (!std::exchange(listener->toldUnheard, true))
                appLog(QStringLiteral("[State] %1 failed and a listener takes no errors: %2")
                           .arg(m_description, toolkit::async::describeException(error)));
            continue;
        }
        try {
            listener->onError(error);
        } catch (const std::exception &e) {
            appLog(QStringLiteral("[State] error listener of %1 failed (ignored): %2")
                       .arg(m_description, QString::fromUtf8(e.what())));
        }
    }
    for (ElementBase *dependent : m_dependents)
        dependent->markDirty();
}

void ElementBase::buildFailed(const std::exception_ptr &error)
{
    const RetryDelay delay = m_decl->retry(m_retriesMade, error);
    if (!delay)
        return;
    const std::uint64_t generation = m_generation;
    std::weak_ptr<ElementBase> weak = weak_from_this();
    m_retryTimer.start(std::chrono::duration_cast<std::chrono::microseconds>(*delay),
                       [weak, generation] {
                           auto self = weak.lock();
                           if (!self || !self->isCurrent(generation))
                               return;
                           ++self->m_retriesMade;
                           try {
                               self->rebuild(true);
                           } catch (const std::exception &e) {
                               appLog(QStringLiteral("[State] retry of %1 failed: %2")
                                          .arg(self->m_description, QString::fromUtf8(e.what())));
                           }
                       });
}

// ---- Ref ----------------------------------------------------------------------------------

ElementBase &Ref::element() const
{
    auto element = m_element.lock();
    if (!element)
        throw ProgrammingError("A unit's handle was used before its build or after its disposal");
    if (!m_build)
        throw ProgrammingError("The handle of " + element->description().toStdString()
                               + " was used after its unit was disposed or built again");
    return *element;
}

Container &Ref::container() const
{
    return element().container();
}

void Ref::onDispose(std::function<void()> callback) const
{
    element().addDisposeCallback(std::move(callback));
}

KeepAliveLink Ref::keepAlive() const
{
    return element().keepAlive();
}

void Ref::invalidateSelf() const
{
    element().invalidate();
}

void Ref::invalidate(const UnitBase &unit) const
{
    element().container().invalidate(unit);
}

// ---- Container ----------------------------------------------------------------------------

Container::Container() : m_context(std::make_unique<QObject>()) {}

Container::~Container()
{
    m_destroying = true;
    // Dependents first: dispose in the reverse order of creation.
    std::vector<std::shared_ptr<ElementBase>> all;
    all.reserve(m_elements.size());
    for (auto &[key, element] : m_elements)
        all.push_back(element);
    std::sort(all.begin(), all.end(), [&](const auto &a, const auto &b) {
        return a->m_createdOrder > b->m_createdOrder;
    });
    for (auto &element : all)
        element->dispose();
    m_elements.clear();
    m_keys.clear();
}

ElementBase &Container::elementFor(const UnitBase &unit)
{
    if (m_destroying)
        throw ProgrammingError("The container is being destroyed");
    Key key{unit.identity(), unit.argument()};
    auto it = m_elements.find(key);
    if (it != m_elements.end()) {
        it->second->ensureFresh();
        return *it->second;
    }
    const auto overridden = m_overrides.find(key);
    const UnitBase &maker = overridden != m_overrides.end() ? *overridden->second : unit;
    std::shared_ptr<ElementBase> element = maker.createElement(*this);
    element->m_createdOrder = ++m_createdCount;
    m_keys.emplace(element.get(), key);
    m_elements.emplace(std::move(key), element);
    try {
        element->rebuild(false);
    } catch (...) {
        remove(*element);
        throw;
    }
    // A dropped unit read once and never watched goes at the next flush.
    if (element->canDispose())
        enqueueDisposal(*element);
    return *element;
}

bool Container::exists(const UnitBase &unit) const
{
    return m_elements.find(Key{unit.identity(), unit.argument()}) != m_elements.end();
}

void Container::setOverride(const UnitBase &unit, std::shared_ptr<const UnitBase> replacement)
{
    if (exists(unit))
        throw ProgrammingError("An override of " + unit.describe().toStdString()
                               + " came after its first use");
    Key key{unit.identity(), unit.argument()};
    m_overrides.insert_or_assign(std::move(key), std::move(replacement));
}

void Container::invalidate(const UnitBase &unit)
{
    auto it = m_elements.find(Key{unit.identity(), unit.argument()});
    if (it != m_elements.end())
        it->second->invalidate();
}

void Container::reset(const UnitBase &unit)
{
    auto it = m_elements.find(Key{unit.identity(), unit.argument()});
    if (it == m_elements.end())
        return;
    const std::shared_ptr<ElementBase> element = it->second;
    element->invalidate();
    element->dropValue();
}

void Container::scheduleFlush()
{
    if (m_flushScheduled || m_flushing || m_destroying)
        return;
    m_flushScheduled = true;
    QMetaObject::invokeMethod(m_context.get(), [this] { flush(); }, Qt::QueuedConnection);
}

void Container::enqueueDirty(ElementBase &element)
{
    m_dirty.push_back(element.weak_from_this());
    scheduleFlush();
}

void Container::enqueueDisposal(ElementBase &element)
{
    m_disposals.push_back(element.weak_from_this());
    scheduleFlush();
}

void Container::flush()
{
    if (m_flushing)
        return;
    m_flushing = true;
    m_flushScheduled = false;
    while (!m_dirty.empty() || !m_disposals.empty()) {
        while (!m_dirty.empty()) {
            auto element = m_dirty.front().lock();
            m_dirty.pop_front();
            // Unwatched units rebuild when next read.
            if (!element || element->m_disposed || !element->m_dirty || !element->isWatched())
                continue;
            try {
                element->rebuild(false);
            } catch (const std::exception &e) {
                appLog(QStringLiteral("[State] rebuild of %1 failed: %2")
                           .arg(element->description(), QString::fromUtf8(e.what())));
            }
        }
        auto disposals = std::move(m_disposals);
        m_disposals.clear();
        for (auto &weak : disposals) {
            auto element = weak.lock();
            if (element && element->canDispose()) {
                element->dispose();
                remove(*element);
            }
        }
    }
    m_flushing = false;
}

void Container::remove(ElementBase &element)
{
    auto keyIt = m_keys.find(&element);
    if (keyIt == m_keys.end())
        return;
    const Key key = keyIt->second;
    m_keys.erase(keyIt);
    m_elements.erase(key);
}

} // namespace toolkit::state
