#pragma once
// A list unit that local writes change at once: it counts them, so that a list asked of the
// server before one landed never puts the list without it back. Every list with local writes
// is one of these; storage::loadCacheFirst builds one cache first.

#include "toolkit/async/detached.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace edits {

template<typename T>
class ListNotifier : public toolkit::state::AsyncNotifier<QList<T>> {
public:
    // Publishes the list unless the unit already holds an equal one, record by record.
    void replaceIfChanged(QList<T> next)
    {
        if (!this->lifetime())
            return;
        const toolkit::state::AsyncValue<QList<T>> current = this->state();
        if (current.isData() && current.value() == next)
            return;
        this->setData(std::move(next));
    }

    // A reload after a write: loading with the list it holds still shown, then the fetched list.
    // Without the server (not online) the held list stays; a failed fetch is the error state,
    // still carrying the held list, so that no screen takes a reload for a missing record.
    template<typename Source>
    QCoro::Task<> reload(Source source)
    {
        const auto guard = this->lifetime();
        if (!guard)
            co_return;
        const toolkit::state::AsyncValue<QList<T>> held = this->state();
        this->setState(toolkit::state::AsyncValue<QList<T>>::loading().withPrevious(held));
        std::optional<QList<T>> fetched;
        std::exception_ptr failure;
        try {
            QCoro::Task<std::optional<QList<T>>> fetching = source->fetchAndStore();
            fetched = co_await std::move(fetching);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return;
        if (failure) {
            this->setState(toolkit::state::AsyncValue<QList<T>>::error(
                               toolkit::state::AsyncError::of(failure))
                               .withPrevious(held));
            co_return;
        }
        if (fetched) {
            this->setData(std::move(*fetched));
            co_return;
        }
        const QList<T> *kept = held.valueOrNull();
        this->setData(kept ? *kept : QList<T>());
    }
    // Sets a list at once (an optimistic write's local step).
    void setList(QList<T> list)
    {
        ++m_localWrites;
        this->setData(std::move(list));
    }
    // The source's list, asked again (`attempts` times at most) while local writes land during
    // its fetch, since a list sent before a write may lack it; none when the source did not ask
    // the server. `overtaken`: a write landed during the last fetch too. The source is a list
    // source (its fetchAndStore()) or a call that answers the list.
    struct FreshList {
        std::optional<QList<T>> list;
        bool overtaken = false;
    };
    template<typename Source>
    QCoro::Task<FreshList> fetchAfterLocalWrites(Source source, int attempts = 3)
    {
        const auto guard = this->lifetime();
        FreshList fresh;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            const std::uint64_t writes = m_localWrites;
            if constexpr (std::is_invocable_v<Source &>) {
                QCoro::Task<std::optional<QList<T>>> fetching = source();
                fresh.list = co_await std::move(fetching);
            } else {
                auto fetching = source->fetchAndStore();
                fresh.list = co_await std::move(fetching);
            }
            if (!guard || !fresh.list)
                co_return fresh;
            fresh.overtaken = m_localWrites != writes;
            if (!fresh.overtaken)
                break;
        }
        co_return fresh;
    }
    // Publishes the source's list unless local writes kept landing while it was asked for.
    template<typename Source>
    QCoro::Task<> refetch(Source source)
    {
        const auto guard = this->lifetime();
        QCoro::Task<FreshList> fetching = fetchAfterLocalWrites(std::move(source));
        FreshList fresh = co_await std::move(fetching);
        if (guard && fresh.list && !fresh.overtaken)
            replaceIfChanged(std::move(*fresh.list));
    }
    // The list it holds, also while reloading or after a failed reload; empty when it has none.
    [[nodiscard]] QList<T> current() const
    {
        const toolkit::state::AsyncValue<QList<T>> now = this->state();
        const QList<T> *list = now.valueOrNull();
        return list ? *list : QList<T>();
    }
    // How many local writes it took, so that a fetch can tell one landed while it was away.
    [[nodiscard]] std::uint64_t localWrites() const { return m_localWrites; }

protected:
    // A local write published another way than setList (a batch that publishes later).
    void countLocalWrite() { ++m_localWrites; }

private:
    std::uint64_t m_localWrites = 0;
};

} // namespace edits
