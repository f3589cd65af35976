/*
 * Gives units their typed side: descriptors hold a shared build function or factory, and elements
 * run it and turn the outcome into state. A read goes through elementFor() to the unit type's
 * stateOf(), which casts the element back to its concrete type and copies the state out.
 * Synchronous elements keep a value or an exception that reading rethrows, while asynchronous ones
 * keep an AsyncValue and check the generation their build started with, so a superseded build
 * cannot write. New states pass through StateElement::setState(), which drops equal ones before
 * telling listeners and dependents. Families bind one shared declaration to different arguments,
 * and notifiers add operations that set state between builds.
 */
#pragma once
// The kinds of unit: computed, asynchronous computed, stream, notifier and asynchronous
// notifier, and families that make one unit per argument.

#include "toolkit/async/stream.h"
#include "toolkit/state/async_value.h"
#include "toolkit/state/container.h"

#include <QCoroTask>


namespace toolkit::state {

// The value of units that only carry operations.
struct Nothing {
    // Two values are always equal, so setting Nothing again counts as no change and wakes nobody,
    // except on recovery from an error.
    friend constexpr bool operator==(Nothing, Nothing) { return true; }
};

namespace detail {

// Decides whether a new state is worth announcing. A type without operator== cannot be compared,
// so setting it counts as a change even when the content is the same.
template<typename T>
bool differs(const T &a, const T &b)
{
    if constexpr (std::equality_comparable<T>)
        return !(a == b);
    else
        return true;
}

// Holds a state of type S and tells listeners and dependents when it changes.
template<typename S>
class StateElement : public ElementBase {
public:
    using ElementBase::ElementBase;

    [[nodiscard]] bool hasState() const { return m_state.has_value(); }
    // Requires hasState(), since the optional is read unchecked; value() and current() test it
    // first.
    [[nodiscard]] const S &state() const { return *m_state; }

    // `evenIfEqual`: listeners hear of it anyway (a unit recovering from an error they saw).
    void setState(S next, bool evenIfEqual = false)
    {
        if (isDisposed())
            return;
        // Equal states stop here, before any dependent is marked: 5 set over 5 is silent, while 5
        // over 5 with `evenIfEqual` is announced with previous and next both 5. The first state
        // always passes, because m_state is still empty.
        if (m_state && !evenIfEqual && !differs(*m_state, next))
            return;
        std::optional<S> previous = std::move(m_state);
        m_state.emplace(std::move(next));
        // The previous state lives in a local, so its pointer is good only during this call; a
        // listener that wants to keep it must copy it. Null means there was no state before.
        notifyChanged(previous ? &*previous : nullptr, &*m_state);
    }

private:
    std::optional<S> m_state;
};

// A synchronous state that a failed build replaces with its error; reading it rethrows.
template<typename T>
class ValueElement : public StateElement<T> {
public:
    using StateElement<T>::StateElement;

    [[nodiscard]] const T &value() const
    {
        // Checked before the state because a failed build leaves the last good value in m_state:
        // after 5 and then a failure, hasState() is still true, yet the read must rethrow.
        if (m_error)
            std::rethrow_exception(m_error);
        // Reached, for example, when a notifier reads its own state inside its first build(),
        // before anything has been stored.
        if (!this->hasState())
            throw ProgrammingError(this->description().toStdString() + " has no state yet");
        return this->state();
    }

protected:
    void succeeded(T next)
    {
        // The error is cleared before the state is set, since a listener that reads the unit while
        // being told would otherwise get the old error rethrown. The flag forces the announcement:
        // in the sequence 5, failure, 5 the last value equals what m_state still holds, but
        // listeners last heard an error.
        const bool recovering = clearError();
        this->setState(std::move(next), recovering);
        this->buildSucceeded();
    }
    void failed(std::exception_ptr error)
    {
        // Stored before anyone is told, so that reads made during the notification already rethrow
        // it. The retry is arranged last.
        m_error = error;
        this->notifyFailed(error);
        this->buildFailed(error);
    }
    // Whether there was an error: listeners that saw it must hear of the next value.
    bool clearError() { return std::exchange(m_error, nullptr) != nullptr; }

private:
    // Null when the latest outcome was a value. While set, it hides whatever m_state holds.
    std::exception_ptr m_error;
};

// An AsyncValue state fed by a build's task.
template<typename T>
class AsyncElement : public StateElement<AsyncValue<T>> {
public:
    using StateElement<AsyncValue<T>>::StateElement;

    // `generation` is the one noted when the build started, not the current one; comparing the two
    // is what detects a superseded build.
    void complete(std::uint64_t generation, T value)
    {
        if (!this->isCurrent(generation))
            return; // a stale build never writes
        this->setState(AsyncValue<T>::data(std::move(value)));
        // A stream comes here for each value it delivers, so a value after earlier failures sets
        // the retry count back to zero.
        this->buildSucceeded();
    }
    // A failed build is retried by the unit's rule; an error event of a live stream is not.
    void fail(std::uint64_t generation, std::exception_ptr error, QString stack,
              bool retry = true)
    {
        if (!this->isCurrent(generation))
            return;
        // The error state carries the earlier state along through withPrevious(), so the value
        // held so far is not lost to a failed reload.
        this->setState(AsyncValue<T>::error(AsyncError::of(error, std::move(stack)))
                           .withPrevious(current()));
        if (retry)
            this->buildFailed(error);
    }
    // Before anything is stored this reads as loading, where the synchronous value() would throw.
    // A read during the first build therefore gets an answer.
    [[nodiscard]] AsyncValue<T> current() const
    {
        return this->hasState() ? this->state() : AsyncValue<T>::loading();
    }

protected:
    // Sets a bare loading state, without withPrevious(), since that call is what would carry the
    // old value on.
    void dropValue() override
    {
        // Listeners and dependents hear of it, so their copies go too.
        if (this->hasState() && this->state().hasValue())
            this->setState(AsyncValue<T>::loading());
    }
    // Starts a build's task. The state turns loading (keeping the previous value) only when the
    // task did not finish at once. `keep` stays alive as long as the task runs.
    void start(QCoro::Task<T> task, std::shared_ptr<const void> keep)
    {
        const std::uint64_t generation = this->generation();
        // Must be reset before drive(): a QCoro task starts running when it is called, so a build
        // that never suspends has delivered its result before drive() returns. Such a build goes
        // from data 1 straight to data 2 with no loading state between them.
        m_finished = false;
        drive(std::move(task), std::static_pointer_cast<AsyncElement>(this->shared_from_this()),
              generation, std::move(keep));
        // Both tests are needed. Without m_finished, loading would overwrite a result that has
        // just arrived; without isCurrent(), a build superseded or disposed while it ran
        // synchronously would still write.
        if (this->isCurrent(generation) && !m_finished)
            this->setState(AsyncValue<T>::loading().withPrevious(current()));
    }

private:
    // Static, with its parameters taken by value, because they must live in the coroutine frame
    // across the suspension. The element is held weakly, so a slow build does not keep a dropped
    // unit in memory.
    static QCoro::Task<> run(QCoro::Task<T> task, std::weak_ptr<AsyncElement> weak,
                             std::uint64_t generation, std::shared_ptr<const void> keep)
    {
        // The outcome is carried out of the try block and delivered afterwards, so an exception
        // thrown by a listener during complete() is not mistaken for a failure of the build.
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        // The element may have gone during the wait, and then the result has nowhere to go.
        auto self = weak.lock();
        if (!self)
            co_return;
        // Only the current build may set the flag. A stale task that ended while a newer build was
        // starting would otherwise make start() skip the newer build's loading state.
        if (self->isCurrent(generation))
            self->m_finished = true;
        if (error)
            self->fail(generation, error, async::captureStackTrace(2));
        else
            self->complete(generation, std::move(*value));
        // Being a parameter, `keep` stays in the coroutine frame until the task ends, and that
        // alone holds the object; this line just quiets the unused warning.
        Q_UNUSED(keep);
    }
    // Nobody awaits the outer task. The build's own exception is caught inside run() and becomes
    // an error state, so it needs no caller to receive it.
    static void drive(QCoro::Task<T> task, std::weak_ptr<AsyncElement> weak,
                      std::uint64_t generation, std::shared_ptr<const void> keep)
    {
        auto running = run(std::move(task), std::move(weak), generation, std::move(keep));
        Q_UNUSED(running); // frees itself when done
    }

    bool m_finished = false;
};

// Turns an exception thrown before a task existed into a task that fails, so that run() handles
// both kinds of failure in the same way.
template<typename T>
QCoro::Task<T> failedTask(std::exception_ptr error)
{
    std::rethrow_exception(error);
    // Though never executed, the co_return makes this function a coroutine. Without it the rethrow
    // would leave the call itself instead of being stored in the task.
    co_return *static_cast<T *>(nullptr); // not reached
}

// The cast is unchecked. It holds because the element was created by a unit of the same type:
// declarations tell units apart, and an override is built as the same unit type with the same
// declaration.
template<typename U>
U &elementAs(ElementBase &element)
{
    return static_cast<U &>(element);
}

} // namespace detail

// ---- units with a build: computed, asynchronous computed, stream -------------------------

// A unit whose build is a function of its handle. The element type says what the build returns
// (`Result`), what the state is (`State`) and how the build's result becomes the state.
template<typename Element>
class BuildUnit final : public UnitBase {
public:
    using State = typename Element::State;
    using Build = std::function<typename Element::Result(Ref)>;
    template<typename A>
    using BuildWith = std::function<typename Element::Result(Ref, const A &)>;

    // Makes a new declaration, and with it a new identity. Copies of the unit stay the same unit,
    // but constructing it again with the same name gives a different one, so a plain unit is
    // declared once and reused.
    BuildUnit(std::optional<QString> name, Life life, Build build, RetryRule retry = defaultRetry)
        : UnitBase(Declaration::make(std::move(name), life, retry, Element::kKind), nullptr),
          m_build(std::make_shared<const Build>(std::move(build)))
    {
    }
    // Takes over an existing declaration and so keeps its identity. bind() relies on this for
    // family units, and Container::overrideBuild() for a replacement that stands for the original.
    BuildUnit(std::shared_ptr<const Declaration> decl, std::shared_ptr<const ArgumentBase> arg,
              std::shared_ptr<const Build> build)
        : UnitBase(std::move(decl), std::move(arg)), m_build(std::move(build))
    {
    }
    template<typename A>
    static BuildUnit bind(std::shared_ptr<const Declaration> decl,
                          std::shared_ptr<const Argument<A>> arg,
                          std::shared_ptr<const BuildWith<A>> build)
    {
        // The bound build holds the argument, and a running build holds the bound build, so the
        // argument outlives every suspension of an asynchronous build.
        auto bound = std::make_shared<const Build>(
            [build, arg](Ref ref) { return (*build)(std::move(ref), arg->value); });
        // The lambda has captured its own copies, so moving `arg` on to the unit here leaves the
        // bound build intact.
        return BuildUnit(std::move(decl), std::move(arg), std::move(bound));
    }

    std::shared_ptr<ElementBase> createElement(Container &container) const override
    {
        // The element shares the build function, so it can build again after the unit value that
        // created it is gone, such as a temporary from a family call.
        return std::make_shared<Element>(container, *this, m_build);
    }
    static State stateOf(ElementBase &element)
    {
        return detail::elementAs<Element>(element).read();
    }

private:
    std::shared_ptr<const Build> m_build;
};

template<typename T>
class ComputedElement final : public detail::ValueElement<T> {
public:
    using State = T;
    using Result = T;
    static constexpr const char *kKind = "ComputedUnit";

    ComputedElement(Container &c, const UnitBase &u,
                    std::shared_ptr<const std::function<T(Ref)>> build)
        : detail::ValueElement<T>(c, u), m_build(std::move(build))
    {
    }
    [[nodiscard]] const T &read() const { return this->value(); }

protected:
    void performBuild(const Ref &ref) override
    {
        try {
            this->succeeded((*m_build)(ref));
        } catch (const ProgrammingError &) {
            // Misuse does not become the unit's error. It travels on to whoever caused the build,
            // and a build that throws it leaves the stored value and error as they were.
            throw;
        } catch (...) {
            this->failed(std::current_exception());
        }
    }

private:
    std::shared_ptr<const std::function<T(Ref)>> m_build;
};

template<typename T>
class FutureElement final : public detail::AsyncElement<T> {
public:
    using State = AsyncValue<T>;
    using Result = QCoro::Task<T>;
    static constexpr const char *kKind = "AsyncUnit";

    FutureElement(Container &c, const UnitBase &u,
                  std::shared_ptr<const std::function<QCoro::Task<T>(Ref)>> build)
        : detail::AsyncElement<T>(c, u), m_build(std::move(build))
    {
    }
    [[nodiscard]] AsyncValue<T> read() const { return this->current(); }

protected:
    void performBuild(const Ref &ref) override
    {
        // A build need not be a coroutine: a plain function may throw before it returns a task.
        // That exception is wrapped in a failed task, so it ends as an error state instead of
        // escaping to the reader.
        QCoro::Task<T> task = [&] {
            try {
                return (*m_build)(ref);
            } catch (...) {
                return detail::failedTask<T>(std::current_exception());
            }
        }();
        // The build function is passed as `keep` because a lambda coroutine reads its captures
        // from the closure object, not from its own frame. The closure must therefore outlive the
        // element if the task does.
        this->start(std::move(task), m_build);
    }

private:
    std::shared_ptr<const std::function<QCoro::Task<T>(Ref)>> m_build;
};

// One build can write many states here: each event of the stream is delivered under the generation
// of the build that subscribed, until that generation is over.
template<typename T>
class StreamElement final : public detail::AsyncElement<T> {
public:
    using State = AsyncValue<T>;
    using Result = async::Stream<T>;
    static constexpr const char *kKind = "StreamUnit";

    StreamElement(Container &c, const UnitBase &u,
                  std::shared_ptr<const std::function<async::Stream<T>(Ref)>> build)
        : detail::AsyncElement<T>(c, u), m_build(std::move(build))
    {
    }
    [[nodiscard]] AsyncValue<T> read() const { return this->current(); }

protected:
    void performBuild(const Ref &ref) override
    {
        const std::uint64_t generation = this->generation();
        // Weak, because the element owns the subscription: a strong pointer in the callbacks could
        // keep the element alive through its own member.
        std::weak_ptr<StreamElement> weak =
            std::static_pointer_cast<StreamElement>(this->shared_from_this());
        // Reset before listen(), since a stream may deliver during that call. The flag then keeps
        // the loading state below from replacing the first event.
        m_received = false;
        try {
            async::Stream<T> stream = (*m_build)(ref);
            m_subscription = stream.listen(
                [weak, generation](const T &value) {
                    if (auto self = weak.lock(); self && self->isCurrent(generation)) {
                        self->m_received = true;
                        self->complete(generation, value);
                    }
                },
                [weak, generation](const std::exception_ptr &error) {
                    if (auto self = weak.lock(); self && self->isCurrent(generation)) {
                        self->m_received = true;
                        self->fail(generation, error, async::captureStackTrace(2), false);
                    }
                });
        } catch (...) {
            // A throw from the build or from listen() counts as a failed build and is retried,
            // unlike an error event from a stream already running.
            this->fail(generation, std::current_exception(), async::captureStackTrace(1));
            // Without this return the test below would find m_received false and replace the new
            // error with loading.
            return;
        }
        if (this->isCurrent(generation) && !m_received)
            this->setState(AsyncValue<T>::loading().withPrevious(this->current()));
    }
    void releaseBuildResources() override { m_subscription.cancel(); }

private:
    std::shared_ptr<const std::function<async::Stream<T>(Ref)>> m_build;
    async::StreamSubscription m_subscription;
    bool m_received = false;
};

template<typename T>
using ComputedUnit = BuildUnit<ComputedElement<T>>;
template<typename T>
using AsyncUnit = BuildUnit<FutureElement<T>>;
template<typename T>
using StreamUnit = BuildUnit<StreamElement<T>>;

// ---- notifiers --------------------------------------------------------------------------


// What notifiers share: the handle to their container, usable from the start of the first build
// until disposal, the notifier's lifetime, and the argument of a family unit.
class NotifierBase {
public:
    virtual ~NotifierBase() = default;

    // Alive from the first build until the unit is disposed; rebuilds do not end it. An
    // operation takes it before its first co_await and checks it after every one; once it is
    // dead, nothing of the notifier may be touched (it may be gone).
    [[nodiscard]] async::Lifetime::Guard lifetime() const { return m_ref.m_unit; }

protected:
    NotifierBase() = default;
    // A copy would carry the same pointer to the element, and its operations would then set the
    // state of the original's unit.
    NotifierBase(const NotifierBase &) = delete;
    NotifierBase &operator=(const NotifierBase &) = delete;

    [[nodiscard]] const Ref &ref() const
    {
        if (!m_attached)
            throw ProgrammingError("A notifier's handle was used before its first build");
        if (!m_ref.lifetime())
            throw ProgrammingError("A notifier's handle was used after its unit was disposed");
        return m_ref;
    }
    template<typename A>
    [[nodiscard]] const A &argument() const
    {
        // The cast gives null in three cases: before attach(), for a unit made without a family,
        // and for another type. The type must be exactly the family's, so an argument stored as
        // int is not found as long.
        const auto *arg = dynamic_cast<const Argument<A> *>(m_argument.get());
        if (!arg)
            throw ProgrammingError("The notifier's argument was read before its build or as the "
                                   "wrong type");
        return arg->value;
    }

private:
    template<typename>
    friend class NotifierElement;
    template<typename>
    friend class AsyncNotifierElement;
    // Runs before each build(), not just the first, so the handle belongs to the build that is
    // starting; one kept from the previous build would carry a lifetime that has ended.
    void attach(const Ref &ref, std::shared_ptr<const ArgumentBase> argument)
    {
        m_ref = ref;
        m_argument = std::move(argument);
        m_attached = true;
    }

    Ref m_ref;
    std::shared_ptr<const ArgumentBase> m_argument;
    bool m_attached = false;
};

// A synchronous notifier: its build gives the first state, its operations set later ones.
template<typename T>
class Notifier : public NotifierBase {
public:
    using ValueType = T;

    // Rethrows the build's error while the unit is failed. The reference points into the element,
    // so after setState() it no longer shows the old value; an operation that needs both must copy
    // first.
    [[nodiscard]] const T &state() const
    {
        if (!m_element)
            throw ProgrammingError("A notifier's state was read before its first build");
        return m_element->value();
    }

protected:
    virtual T build() = 0;
    // Ignored once the unit has been disposed.
    void setState(T next)
    {
        // Before the first build m_element is still null, and the call is ignored then too.
        if (m_element && !m_element->isDisposed())
            m_element->set(std::move(next));
    }

private:
    template<typename>
    friend class NotifierElement;
    // The part of the element that depends on T alone. Notifier<T> does not know the concrete
    // notifier type, so it cannot name NotifierElement<N> and reaches its state through this base.
    struct Cell : detail::ValueElement<T> {
        using detail::ValueElement<T>::ValueElement;
        void set(T next)
        {
            // An operation that sets a state also ends a failure, and listeners hear of it even if
            // the value equals the one before the error. Unlike succeeded(), it leaves the retry
            // count alone.
            const bool recovering = this->clearError();
            this->setState(std::move(next), recovering);
        }
    };
    // Set once, just before the first build. It is a plain pointer because the element owns the
    // notifier, and an owning pointer back would form a cycle.
    Cell *m_element = nullptr;
};

// An asynchronous notifier: its build returns a task, its operations set later states.
template<typename T>
class AsyncNotifier : public NotifierBase {
public:
    using ValueType = T;

    // Does not throw for a failed build, unlike the synchronous notifier: the error is part of the
    // returned copy.
    [[nodiscard]] AsyncValue<T> state() const
    {
        if (!m_element)
            throw ProgrammingError("A notifier's state was read before its first build");
        return m_element->current();
    }

protected:
    virtual QCoro::Task<T> build() = 0;
    // Ignored once the unit has been disposed.
    void setState(AsyncValue<T> next)
    {
        // Takes a whole AsyncValue, so an operation can put the unit into loading or error itself
        // as well as give it data.
        if (m_element && !m_element->isDisposed())
            m_element->setState(std::move(next));
    }
    void setData(T value) { setState(AsyncValue<T>::data(std::move(value))); }

private:
    template<typename>
    friend class AsyncNotifierElement;
    detail::AsyncElement<T> *m_element = nullptr;
};

// Owns the notifier and keeps it across rebuilds: the factory runs once, build() runs each time.
// Fields of the notifier therefore survive a rebuild, and build() must reset those that should
// not.
template<typename N>
class NotifierElement final : public Notifier<typename N::ValueType>::Cell {
    using T = typename N::ValueType;
    using Base = typename Notifier<T>::Cell;

public:
    using NotifierType = N;
    using State = T;
    using Factory = std::function<std::shared_ptr<N>()>;
    static constexpr const char *kKind = "NotifierUnit";

    NotifierElement(Container &c, const UnitBase &u, std::shared_ptr<const Factory> factory)
        : Base(c, u), m_factory(std::move(factory)), m_argument(u.argument())
    {
    }
    // Needs an element that has started its first build, since m_notifier is null until then.
    [[nodiscard]] N &notifier() { return *m_notifier; }
    [[nodiscard]] const T &read() const { return this->value(); }

protected:
    void performBuild(const Ref &ref) override
    {
        if (!m_notifier) {
            // The pointer to the factory is set, but the function in it may be empty, and then N
            // is default-constructed. Both branches are compiled, so N needs a default constructor
            // even when a factory is given.
            m_notifier = *m_factory ? (*m_factory)() : std::make_shared<N>();
            // Set before build() runs, so build() can already use state() and setState(). The cast
            // is needed because m_element is private to Notifier<T> and the friendship holds only
            // when it is named through that class.
            static_cast<Notifier<T> &>(*m_notifier).m_element = this;
        }
        static_cast<NotifierBase &>(*m_notifier).attach(ref, m_argument);
        try {
            this->succeeded(static_cast<Notifier<T> &>(*m_notifier).build());
        } catch (const ProgrammingError &) {
            throw;
        } catch (...) {
            this->failed(std::current_exception());
        }
    }

private:
    std::shared_ptr<const Factory> m_factory;
    std::shared_ptr<const ArgumentBase> m_argument;
    std::shared_ptr<N> m_notifier;
};

template<typename N>
class AsyncNotifierElement final : public detail::AsyncElement<typename N::ValueType> {
    using T = typename N::ValueType;

public:
    using NotifierType = N;
    using State = AsyncValue<T>;
    using Factory = std::function<std::shared_ptr<N>()>;
    static constexpr const char *kKind = "AsyncNotifierUnit";

    AsyncNotifierElement(Container &c, const UnitBase &u, std::shared_ptr<const Factory> factory)
        : detail::AsyncElement<T>(c, u), m_factory(std::move(factory)), m_argument(u.argument())
    {
    }
    [[nodiscard]] N &notifier() { return *m_notifier; }
    [[nodiscard]] AsyncValue<T> read() const { return this->current(); }

protected:
    void performBuild(const Ref &ref) override
    {
        if (!m_notifier) {
            m_notifier = *m_factory ? (*m_factory)() : std::make_shared<N>();
            static_cast<AsyncNotifier<T> &>(*m_notifier).m_element = this;
        }
        static_cast<NotifierBase &>(*m_notifier).attach(ref, m_argument);
        // A ProgrammingError from build() is caught here too and ends as an error state, whereas
        // the synchronous element passes it on to the caller.
        QCoro::Task<T> task = [&] {
            try {
                return static_cast<AsyncNotifier<T> &>(*m_notifier).build();
            } catch (...) {
                return detail::failedTask<T>(std::current_exception());
            }
        }();
        // The running build keeps its notifier alive even if the unit goes meanwhile.
        this->start(std::move(task), m_notifier);
    }

private:
    std::shared_ptr<const Factory> m_factory;
    std::shared_ptr<const ArgumentBase> m_argument;
    std::shared_ptr<N> m_notifier;
};

// A notifier unit: its create operation makes the notifier, whose build gives the first state.
template<typename Element>
class FactoryUnit final : public UnitBase {
public:
    using NotifierType = typename Element::NotifierType;
    using State = typename Element::State;
    using Factory = std::function<std::shared_ptr<NotifierType>()>;
    // Family asks its unit type for this alias. The argument type plays no part here, because a
    // notifier gets its argument through attach() and not through its factory.
    template<typename A>
    using BuildWith = Factory;

    FactoryUnit(std::optional<QString> name, Life life, Factory factory = {},
                RetryRule retry = defaultRetry)
        : UnitBase(Declaration::make(std::move(name), life, retry, Element::kKind), nullptr),
          m_factory(std::make_shared<const Factory>(std::move(factory)))
    {
    }
    FactoryUnit(std::shared_ptr<const Declaration> decl, std::shared_ptr<const ArgumentBase> arg,
                std::shared_ptr<const Factory> factory)
        : UnitBase(std::move(decl), std::move(arg)), m_factory(std::move(factory))
    {
    }
    template<typename A>
    static FactoryUnit bind(std::shared_ptr<const Declaration> decl,
                            std::shared_ptr<const Argument<A>> arg,
                            std::shared_ptr<const Factory> factory)
    {
        return FactoryUnit(std::move(decl), std::move(arg), std::move(factory));
    }

    std::shared_ptr<ElementBase> createElement(Container &container) const override
    {
        return std::make_shared<Element>(container, *this, m_factory);
    }
    static State stateOf(ElementBase &element)
    {
        return detail::elementAs<Element>(element).read();
    }
    static NotifierType &notifierOf(ElementBase &element)
    {
        return detail::elementAs<Element>(element).notifier();
    }

private:
    std::shared_ptr<const Factory> m_factory;
};

template<typename N>
using NotifierUnit = FactoryUnit<NotifierElement<N>>;
template<typename N>
using AsyncNotifierUnit = FactoryUnit<AsyncNotifierElement<N>>;

// ---- families ---------------------------------------------------------------------------

// One unit per argument, all dropped when unwatched. A family of several values takes a tuple
// argument and can be called with the values directly.
template<typename UnitT, typename A>
class Family final {
public:
    using Unit = UnitT;
    using BuildWithArg = typename UnitT::template BuildWith<A>;

    explicit Family(std::optional<QString> name, BuildWithArg build = {},
                    RetryRule retry = defaultRetry)
        : m_decl(Declaration::make(std::move(name), Life::Dropped, retry, "Family")),
          m_build(std::make_shared<const BuildWithArg>(std::move(build)))
    {
    }

    // Units from one family share m_decl and differ by argument alone: two calls with 1 give
    // separate values that compare equal and reach the same element, while a call with 2 names
    // another unit. A second Family with the same name shares nothing with this one.
    [[nodiscard]] UnitT operator()(A argument) const
    {
        return UnitT::template bind<A>(m_decl,
                                       std::make_shared<const Argument<A>>(std::move(argument)),
                                       m_build);
    }
    // Limited to two or more values so that a single one goes to the overload above, with its
    // usual conversions. With a tuple of int and QString, a call with 7 and a string builds the
    // tuple first and then takes that same path.
    template<typename... Bs>
        requires(sizeof...(Bs) > 1 && std::is_constructible_v<A, Bs...>)
    [[nodiscard]] UnitT operator()(Bs &&...values) const
    {
        return (*this)(A(std::forward<Bs>(values)...));
    }

    [[nodiscard]] QString describe() const
    {
        return m_decl->name.value_or(QStringLiteral("Family"));
    }

private:
    std::shared_ptr<const Declaration> m_decl;
    std::shared_ptr<const BuildWithArg> m_build;
};

template<typename T, typename A>
using ComputedFamily = Family<ComputedUnit<T>, A>;
template<typename T, typename A>
using AsyncFamily = Family<AsyncUnit<T>, A>;
template<typename T, typename A>
using StreamFamily = Family<StreamUnit<T>, A>;
template<typename N, typename A>
using NotifierFamily = Family<NotifierUnit<N>, A>;
template<typename N, typename A>
using AsyncNotifierFamily = Family<AsyncNotifierUnit<N>, A>;

// ---- container and handle operations ------------------------------------------------------

template<typename U>
typename U::State Container::read(const U &unit)
{
    return U::stateOf(elementFor(unit));
}

template<typename U>
typename U::NotifierType &Container::notifier(const U &unit)
{
    // The returned reference does not keep the unit alive. A caller that holds on to the notifier
    // of a Dropped unit needs a listener or another watcher for as long.
    return U::notifierOf(elementFor(unit));
}

template<typename U, typename F>
Subscription Container::listen(const U &unit, F &&callback, bool fireImmediately)
{
    using S = typename U::State;
    // The unit is created and built before the listener is added, so its first state is not
    // reported as a change; `fireImmediately` is the way to receive it.
    ElementBase &element = elementFor(unit);
    // Held by shared pointer because std::function needs a copyable target. Move-only callbacks
    // work this way, and the immediate call uses the same object as later ones.
    auto cb = std::make_shared<std::decay_t<F>>(std::forward<F>(callback));
    Subscription subscription =
        element.addListener([cb](const void *previous, const void *next) {
            (*cb)(static_cast<const S *>(previous), *static_cast<const S *>(next));
        });
    if (fireImmediately) {
        // Copied first, so the callback keeps a steady value even if it changes the unit. If the
        // read throws, the exception leaves listen() and the local subscription removes the
        // listener on the way out.
        const S now = U::stateOf(element);
        (*cb)(static_cast<const S *>(nullptr), now);
    }
    return subscription;
}

template<typename U, typename F>
Subscription Container::listen(const U &unit, F &&callback, ElementBase::ErrorCallback onError,
                               bool fireImmediately)
{
    using S = typename U::State;
    ElementBase &element = elementFor(unit);
    auto cb = std::make_shared<std::decay_t<F>>(std::forward<F>(callback));
    // `onError` is copied rather than moved, because the immediate read below may still need it.
    Subscription subscription = element.addListener(
        [cb](const void *previous, const void *next) {
            (*cb)(static_cast<const S *>(previous), *static_cast<const S *>(next));
        },
        onError);
    if (fireImmediately) {
        // Declared outside the try block so that the callback can run after it; an exception from
        // the callback then reaches the caller and is not handed to `onError`.
        std::optional<S> now;
        try {
            now.emplace(U::stateOf(element));
        } catch (const ProgrammingError &) {
            throw;
        } catch (...) {
            // With an empty handler the error is thrown, as in the overload without one.
            if (!onError)
                throw;
            onError(std::current_exception());
            // The subscription stays active after the error, so the callback hears of the value
            // once a later build succeeds.
            return subscription;
        }
        (*cb)(static_cast<const S *>(nullptr), *now);
    }
    return subscription;
}

template<typename U>
typename U::State Ref::watch(const U &unit) const
{
    ElementBase &self = element();
    ElementBase &dependency = self.container().elementFor(unit);
    // The edge is added before the state is read, because the read rethrows when the dependency
    // has failed. This build then fails too, but it is already a dependent and runs again when the
    // dependency recovers.
    self.addDependency(dependency);
    return U::stateOf(dependency);
}

template<typename U>
typename U::State Ref::read(const U &unit) const
{
    // No edge is added, so a later change of the unit does not run this build again.
    return U::stateOf(element().container().elementFor(unit));
}

template<typename U>
typename U::NotifierType &Ref::notifier(const U &unit) const
{
    return U::notifierOf(element().container().elementFor(unit));
}

template<typename U, typename F>
void Ref::listen(const U &unit, F &&callback, bool fireImmediately) const
{
    ElementBase &self = element();
    // The element takes over the subscription, so the caller has nothing to hold. With
    // `fireImmediately` the callback runs before this hand-over.
    self.addBuildSubscription(
        self.container().listen(unit, std::forward<F>(callback), fireImmediately));
}

} // namespace toolkit::state
