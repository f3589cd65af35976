#pragma once
// What an item page shows under its bar, from the state of the list that holds its record: four
// placeholder rows while the list loads, the load's error with a reload, nothing while the
// record's own delete from the page runs (the page is about to go), its "not found", or the
// record itself.

#include "toolkit/state/state.h"

#include <QStackedWidget>

#include <exception>
#include <functional>
#include <optional>

namespace people {

class ItemPageStates final : public QStackedWidget {
    Q_OBJECT
public:
    enum class Shown { loading, error, pendingDelete, notFound, item };

    // `loadingLabel`: "this person"; the two views are taken.
    ItemPageStates(const QString &loadingLabel, QWidget *notFound, QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QWidget *content() const { return m_content; }

    // The record of `id` in the list's state, shown as the item; none, with the state shown
    // instead. While the list reloads the last one stays.
    template<typename T>
    std::optional<T> show(toolkit::state::Container &container, const toolkit::state::AsyncValue<QList<T>> &state,
                          const QString &id, std::function<void()> reload)
    {
        const QList<T> *list = state.valueOrNull();
        if (!list) {
            if (state.hasError())
                showError(state.error()->exception, std::move(reload));
            else
                showLoading();
            return std::nullopt;
        }
        for (const T &record : *list)
            if (record.id == id) {
                showItem();
                return record;
            }
        showMissing(container, id);
        return std::nullopt;
    }

private:
    void showLoading();
    void showError(const std::exception_ptr &error, std::function<void()> reload);
    void showMissing(toolkit::state::Container &container, const QString &id);
    void showItem();

    Shown m_shown = Shown::loading;
    QWidget *m_loading = nullptr;
    QWidget *m_errorPage = nullptr;
    QWidget *m_errorContent = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_notFound = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace people
