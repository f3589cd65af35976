#pragma once
// Keeps unsaved form fields by key. The map is replaced as a whole on every change, so watchers
// see a new map; a write after the unit is gone does nothing.

#include "toolkit/state/state.h"

#include <QMap>
#include <QString>

#include <optional>

namespace overlay {

template<typename V>
class DraftMapNotifier : public toolkit::state::Notifier<QMap<QString, V>> {
public:
    using Map = QMap<QString, V>;

    [[nodiscard]] std::optional<V> draftOf(const QString &key) const
    {
        const Map &drafts = this->state();
        const auto it = drafts.constFind(key);
        if (it == drafts.cend())
            return std::nullopt;
        return *it;
    }

    void putDraft(const QString &key, V value)
    {
        if (!this->lifetime())
            return;
        Map next = this->state();
        next.insert(key, std::move(value));
        this->setState(std::move(next));
    }

    void removeDraft(const QString &key)
    {
        if (!this->lifetime() || !this->state().contains(key))
            return;
        Map next = this->state();
        next.remove(key);
        this->setState(std::move(next));
    }

protected:
    Map build() override { return {}; }
};

} // namespace overlay
