#pragma once
// The state container: one per window. It creates units on first use, tracks which units a
// build watched, rebuilds dependents when a unit changes, and disposes dropped units that nothing
// watches any more. Everything runs on the thread that owns the container.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/unit.h"
#include "toolkit/time/clock.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace toolkit::state {

class Container;
class Ref;

// Stops a listener when it goes away. A listener of a unit keeps that unit alive.
class Subscription final {
public:
    Subscription() = default;
    ~Subscription() { cancel(); }
    Subscription(Subscription &&other) noexcept;
    Subscription &operator=(Subscription &&other) noexcept;
    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;

    void cancel();
    [[nodiscard]] bool isActive() const;

private:
    friend class ElementBase;
    struct Listener;
    Subscription(std::weak_ptr<ElementBase> element, std::shared_ptr<Listener> listener)
        : m_element(std::move(element)), m_listener(std::move(listener))
    {
    }
    std::weak_ptr<ElementBase> m_element;
    std::shared_ptr<Listener> m_listener;
};

// Keeps a dropped unit alive until closed.
class KeepAliveLink final {
public:
    KeepAliveLink() = default;
    ~KeepAliveLink() = default;
    KeepAliveLink(KeepAliveLink &&) noexcept = default;
    KeepAliveLink &operator=(KeepAliveLink &&) noexcept = default;
    void close();

private:
    friend class ElementBase;
    KeepAliveLink(std::weak_ptr<ElementBase> element, std::shared_ptr<bool> open)
        : m_element(std::move(element)), m_open(std::move(open))
    {
    }
    std::weak_ptr<ElementBase> m_element;
    std::shared_ptr<bool> m_open;
};

// The container's record of one unit: its state (in the typed subclass), what it watches, who
// watches it, and its build bookkeeping.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(Container &container, const UnitBase &unit);
    virtual ~ElementBase();
    ElementBase(const ElementBase &) = delete;
    ElementBase &operator=(const ElementBase &) = delete;

    [[nodiscard]] Container &container() const { return *m_container; }
    [[nodiscard]] const QString &description() const { return m_description; }
    [[nodiscard]] std::uint64_t generation() const { return m_generation; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    [[nodiscard]] bool isCurrent(std::uint64_t generation) const
    {
        return !m_disposed && generation == m_generation;
    }
    // Watched by a listener, a dependent build or a keep-alive link.
    [[nodiscard]] bool isWatched() const
    {
        return !m_listeners.empty() || !m_dependents.empty();
    }

    // Builds now when never built or marked for a rebuild.
    void ensureFresh();
    void markDirty();
    void invalidate();

    // Typed state access, used by the typed units through their element types.
    using RawCallback = std::function<void(const void *previous, const void *next)>;
    using ErrorCallback = std::function<void(const std::exception_ptr &error)>;
    // `onError` hears of failed builds of a synchronous unit, which leave no state to pass on.
    [[nodiscard]] Subscription addListener(RawCallback callback, ErrorCallback onError = {});

    // Adds an edge: this element's current build watches `dependency`.
    void addDependency(ElementBase &dependency);
    void addDisposeCallback(std::function<void()> callback);
    void addBuildSubscription(Subscription subscription);
    KeepAliveLink keepAlive();

protected:
    // Runs the unit's build; the typed subclass sets its state through notifyChanged() or
    // buildFailed().
    virtual void performBuild(const Ref &ref) = 0;
    // Stops what the state holds that outlives a build (a stream subscription).
    virtual void releaseBuildResources() {}
    // Lets go of the value an asynchronous state keeps while it loads again (Container::reset).
    virtual void dropValue() {}
    [[nodiscard]] bool everBuilt() const { return m_built; }

    // After a state change: listeners are told at once, dependents are rebuilt on the next flush.
    void notifyChanged(const void *previous, const void *next);
    // A synchronous unit that failed has no next value: listeners get the error, dependents
    // rebuild.
    void notifyFailed(const std::exception_ptr &error);
    // A failed build: schedules a retry by the unit's rule.
    void buildFailed(const std::exception_ptr &error);
    void buildSucceeded() { m_retriesMade = 0; }
    [[nodiscard]] Ref currentRef();

private:
    friend class Container;
    friend class Subscription;
    friend class KeepAliveLink;
    friend class Ref;

    void rebuild(bool isRetry);
    void runDisposeCallbacks();
    void dispose();
    void removeListener(const Subscription::Listener *listener);
    void dropStaleDependencies();
    [[nodiscard]] bool canDispose() const;

    struct Edge {
        std::weak_ptr<ElementBase> dependency;
        ElementBase *raw;
        std::uint64_t seenInBuild;
    };

    Container *m_container;
    std::shared_ptr<const Declaration> m_decl;
    QString m_description;
    std::vector<Edge> m_dependencies;
    std::vector<ElementBase *> m_dependents;
    std::vector<std::shared_ptr<Subscription::Listener>> m_listeners;
    std::vector<std::function<void()>> m_disposeCallbacks;
    std::vector<Subscription> m_buildSubscriptions;
    std::vector<std::shared_ptr<bool>> m_keepAliveLinks;
    std::uint64_t m_generation = 0;
    // Ends when the running build is superseded (a rebuild, an invalidation) or disposed.
    async::Lifetime m_buildLifetime;
    // Ends at disposal only: what a notifier's operations check.
    async::Lifetime m_unitLifetime;
    std::uint64_t m_createdOrder = 0;
    int m_retriesMade = 0;
    time::Timer m_retryTimer;
    bool m_built = false;
    bool m_dirty = false;
    bool m_building = false;
    bool m_disposed = false;
};

// The handle a build (and a notifier) uses to reach its container. It is a small value that
// knows which build it belongs to: after its unit is disposed or built again its lifetime has
// ended, and using it to watch or read is a programming error.
class Ref final {
public:
    Ref() = default;

    // Alive while this build is the unit's current one. An async build takes it before its first
    // co_await and checks it after every one.
    [[nodiscard]] async::Lifetime::Guard lifetime() const { return m_build; }
    [[nodiscard]] Container &container() const;

    // The unit's current state; this build runs again when it changes.
    template<typename U>
    [[nodiscard]] typename U::State watch(const U &unit) const;
    // The unit's current state, without watching it.
    template<typename U>
    [[nodiscard]] typename U::State read(const U &unit) const;
    // The notifier of a notifier unit, to call its operations.
    template<typename U>
    [[nodiscard]] typename U::NotifierType &notifier(const U &unit) const;
    // Calls back with the previous (none at first) and next state; stopped at rebuild or disposal.
    template<typename U, typename F>
    void listen(const U &unit, F &&callback, bool fireImmediately = false) const;

    // Runs when this unit is disposed or built again.
    void onDispose(std::function<void()> callback) const;
    // Keeps a dropped unit alive while the link is open.
    [[nodiscard]] KeepAliveLink keepAlive() const;
    void invalidateSelf() const;
    void invalidate(const UnitBase &unit) const;

private:
    friend class ElementBase;
    friend class NotifierBase;
    Ref(std::weak_ptr<ElementBase> element, async::Lifetime::Guard build,
        async::Lifetime::Guard unit)
        : m_element(std::move(element)), m_build(std::move(build)), m_unit(std::move(unit))
    {
    }
    [[nodiscard]] ElementBase &element() const;

    std::weak_ptr<ElementBase> m_element;
    async::Lifetime::Guard m_build;
    async::Lifetime::Guard m_unit;
};

class Container final {
public:
    Container();
    ~Container();
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;

    template<typename U>
    [[nodiscard]] typename U::State read(const U &unit);
    template<typename U>
    [[nodiscard]] typename U::NotifierType &notifier(const U &unit);
    // Calls back with the previous (none at first, or when fired at once) and the next state.
    template<typename U, typename F>
    [[nodiscard]] Subscription listen(const U &unit, F &&callback, bool fireImmediately = false);
    // As listen(); `onError` gets the error of a synchronous unit whose build throws (at once
    // when fired at once on a unit that has already failed), instead of the read throwing.
    template<typename U, typename F>
    [[nodiscard]] Subscription listen(const U &unit, F &&callback,
                                      ElementBase::ErrorCallback onError, bool fireImmediately);

    // Overrides, for tests that give views the state they need. Each must come before the
    // unit is first used here (a ProgrammingError otherwise), and holds for this container's
    // life. A family unit is overridden for its one argument.
    // The unit is built with `build` instead of its own (a notifier unit: `build` makes the
    // notifier, which may be a subclass standing in for it).
    template<typename U, typename B>
    void overrideBuild(const U &unit, B build);
    // The unit's state is `value` (computed units).
    template<typename U>
    void overrideValue(const U &unit, typename U::State value);

    void invalidate(const UnitBase &unit);
    // As invalidate(), and the value goes now instead of staying on while the unit loads again:
    // one user's data must neither show in nor outlive the next session.
    void reset(const UnitBase &unit);
    // Whether the unit has been created here, without creating it.
    [[nodiscard]] bool exists(const UnitBase &unit) const;
    // Runs the pending rebuilds and disposals now instead of on the next event-loop turn.
    void flush();
    [[nodiscard]] std::size_t unitCount() const { return m_elements.size(); }

    // The element of a unit, created and built when missing. For the typed units.
    [[nodiscard]] ElementBase &elementFor(const UnitBase &unit);

private:
    friend class ElementBase;
    friend class KeepAliveLink;

    struct Key {
        const void *identity;
        std::shared_ptr<const ArgumentBase> argument;
        friend bool operator==(const Key &a, const Key &b)
        {
            if (a.identity != b.identity)
                return false;
            if (!a.argument || !b.argument)
                return a.argument == b.argument;
            return a.argument->equals(*b.argument);
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key &k) const
        {
            return k.argument ? k.argument->hash() : std::hash<const void *>()(k.identity);
        }
    };

    void setOverride(const UnitBase &unit, std::shared_ptr<const UnitBase> replacement);
    void scheduleFlush();
    void enqueueDirty(ElementBase &element);
    void enqueueDisposal(ElementBase &element);
    void remove(ElementBase &element);

    std::unordered_map<Key, std::shared_ptr<ElementBase>, KeyHash> m_elements;
    std::unordered_map<const ElementBase *, Key> m_keys;
    std::unordered_map<Key, std::shared_ptr<const UnitBase>, KeyHash> m_overrides;
    std::deque<std::weak_ptr<ElementBase>> m_dirty;
    std::vector<std::weak_ptr<ElementBase>> m_disposals;
    std::unique_ptr<QObject> m_context;
    bool m_flushScheduled = false;
    bool m_flushing = false;
    bool m_destroying = false;
    std::uint64_t m_createdCount = 0;
};

namespace detail {

// What builds a unit of type U: its build function, or for a notifier unit its factory.
template<typename U>
struct BuildOf {
    using type = typename U::Build;
};
template<typename U>
    requires requires { typename U::Factory; }
struct BuildOf<U> {
    using type = typename U::Factory;
};

} // namespace detail

template<typename U, typename B>
void Container::overrideBuild(const U &unit, B build)
{
    using Build = typename detail::BuildOf<U>::type;
    setOverride(unit, std::make_shared<const U>(unit.declarationPtr(), unit.argument(),
                                                std::make_shared<const Build>(std::move(build))));
}

template<typename U>
void Container::overrideValue(const U &unit, typename U::State value)
{
    using Build = typename detail::BuildOf<U>::type;
    static_assert(std::is_same_v<std::invoke_result_t<Build, Ref>, typename U::State>,
                  "a fixed value stands only for a unit whose build returns its state");
    overrideBuild(unit, [value = std::move(value)](Ref) { return value; });
}

} // namespace toolkit::state
