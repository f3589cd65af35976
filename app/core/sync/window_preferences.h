#pragma once
// A boolean switch kept in the window's preference store under one key, with a fixed default
// when unset, unreadable or when the store has not been set yet.

#include "app/core/sync/sync_service_units.h"
#include "toolkit/log/log.h"
#include "toolkit/state/state.h"

namespace core::sync {

// The window's preference store, or none before the start-up has put it in. A build that
// watches it is built again once a store is put in.
[[nodiscard]] toolkit::prefs::PreferenceStore *preferencesOrNull(const toolkit::state::Ref &ref, bool watch);

// The stored value of `key`, or `fallback`; a build watches the store so a later one is read.
[[nodiscard]] bool readPreferenceSwitch(const toolkit::state::Ref &ref, const QString &key,
                                        bool fallback);
// Stores the value; a failure is logged and the switch keeps its new state.
void writePreferenceSwitch(const toolkit::state::Ref &ref, const QString &key, bool value);

template<const char *Key, bool Default>
class PreferenceSwitch final : public toolkit::state::Notifier<bool> {
public:
    static constexpr const char *kKey = Key;
    static constexpr bool kDefault = Default;

    void set(bool value)
    {
        setState(value);
        writePreferenceSwitch(ref(), QString::fromLatin1(Key), value);
    }

protected:
    bool build() override { return readPreferenceSwitch(ref(), QString::fromLatin1(Key), Default); }
};

// A text kept the same way: the stored text, or `fallback` when unset, unreadable or before the
// store is set.
[[nodiscard]] QString readPreferenceText(const toolkit::state::Ref &ref, const QString &key, const QString &fallback);
void writePreferenceText(const toolkit::state::Ref &ref, const QString &key, const QString &value);

template<const char *Key, const char *Default>
class PreferenceText final : public toolkit::state::Notifier<QString> {
public:
    static constexpr const char *kKey = Key;

    void set(const QString &value)
    {
        setState(value);
        writePreferenceText(ref(), QString::fromLatin1(Key), value);
    }

protected:
    QString build() override
    {
        return readPreferenceText(ref(), QString::fromLatin1(Key), QString::fromLatin1(Default));
    }
};

} // namespace core::sync
