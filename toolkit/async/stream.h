/*
 * Delivers events synchronously from a controller to its listeners, with no queue and no lock. A
 * controller and the streams it hands out share one State that holds the listener list and the
 * closed flag. Subscriptions refer to that State only weakly, so they may outlive it. An event
 * added while nobody listens is lost.
 */
#pragma once
// A push stream of values with errors and an end, and the controller that feeds it. Listeners
// are called on the thread that adds; a cancelled subscription is never called again.

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace toolkit::async {

template<typename T>
class StreamController;

// Owns one listener's registration: destroying it cancels, so a caller that drops the result of
// listen() stops listening at once.
class StreamSubscription final {
public:
    StreamSubscription() = default;
    explicit StreamSubscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    ~StreamSubscription() { cancel(); }
    StreamSubscription(StreamSubscription &&other) noexcept : m_cancel(std::move(other.m_cancel))
    {
        // A moved-from std::function has an unspecified content, so it is cleared to keep the
        // source's destructor from cancelling the listener.
        other.m_cancel = nullptr;
    }
    StreamSubscription &operator=(StreamSubscription &&other) noexcept
    {
        if (this != &other) {
            // The subscription being overwritten ends before the new one is taken over.
            cancel();
            m_cancel = std::move(other.m_cancel);
            other.m_cancel = nullptr;
        }
        return *this;
    }
    StreamSubscription(const StreamSubscription &) = delete;
    StreamSubscription &operator=(const StreamSubscription &) = delete;

    void cancel()
    {
        // Emptied before the call, so a second cancel, or one made from inside the callback, does
        // nothing.
        if (auto cancel = std::exchange(m_cancel, nullptr))
            cancel();
    }
    // Tells whether cancel() is still to be run; it stays true after the stream has closed.
    [[nodiscard]] bool isActive() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

template<typename T>
class Stream final {
public:
    using OnData = std::function<void(const T &)>;
    using OnError = std::function<void(const std::exception_ptr &)>;
    using OnDone = std::function<void()>;

    Stream() = default;

    // A default-made stream calls nothing and returns an inactive subscription. On a closed one,
    // onDone runs before listen() returns.
    [[nodiscard]] StreamSubscription listen(OnData onData, OnError onError = {},
                                            OnDone onDone = {}) const
    {
        if (!m_state)
            return {};
        auto listener = std::make_shared<Listener>(
            Listener{std::move(onData), std::move(onError), std::move(onDone), true});
        if (m_state->closed) {
            if (listener->onDone)
                listener->onDone();
            return {};
        }
        m_state->listeners.push_back(listener);
        std::weak_ptr<State> weak = m_state;
        return StreamSubscription([weak, listener] {
            // Cleared before the removal, because a delivery in progress walks its own copy of the
            // list and would still reach this listener.
            listener->active = false;
            if (auto state = weak.lock())
                state->remove(listener);
        });
    }

private:
    friend class StreamController<T>;
    // Shared by the State's list and the subscription's cancel function, which meet in the active
    // flag.
    struct Listener {
        OnData onData;
        OnError onError;
        OnDone onDone;
        bool active;
    };
    struct State {
        std::vector<std::shared_ptr<Listener>> listeners;
        std::function<void()> onCancel;
        bool closed = false;

        void remove(const std::shared_ptr<Listener> &listener)
        {
            std::erase(listeners, listener);
            if (listeners.empty() && onCancel)
                onCancel();
        }
        template<typename F>
        void each(F &&f)
        {
            // Callbacks may listen or cancel while this runs, which would invalidate iterators
            // into the real list. With A and B listening, A can cancel B and B is skipped; a
            // listener that A adds gets only later events.
            const auto copy = listeners;
            for (const auto &l : copy)
                if (l->active)
                    f(*l);
        }
    };
    explicit Stream(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

template<typename T>
class StreamController final {
public:
    StreamController() : m_state(std::make_shared<typename Stream<T>::State>()) {}

    [[nodiscard]] Stream<T> stream() const { return Stream<T>(m_state); }
    // Called when the last listener cancels (to release what feeds the stream).
    void setOnCancel(std::function<void()> onCancel) { m_state->onCancel = std::move(onCancel); }
    [[nodiscard]] bool hasListener() const { return !m_state->listeners.empty(); }
    [[nodiscard]] bool isClosed() const { return m_state->closed; }

    void add(const T &value)
    {
        if (!m_state->closed)
            m_state->each([&](auto &l) {
                if (l.onData)
                    l.onData(value);
            });
    }
    void addError(const std::exception_ptr &error)
    {
        if (!m_state->closed)
            m_state->each([&](auto &l) {
                if (l.onError)
                    l.onError(error);
            });
    }
    void close()
    {
        if (m_state->closed)
            return;
        // Set before the callbacks, so that an add or close made from onDone is ignored and a new
        // listen ends at once.
        m_state->closed = true;
        m_state->each([](auto &l) {
            if (l.onDone)
                l.onDone();
        });
        // Frees the callbacks and what they captured; onCancel is not called for this.
        m_state->listeners.clear();
    }

private:
    std::shared_ptr<typename Stream<T>::State> m_state;
};

} // namespace toolkit::async
