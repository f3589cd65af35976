#pragma once
// The key-value preference store: one JSON object per profile file, key order kept, every write
// atomic. Safe to call from any thread.

#include "toolkit/json/json.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace toolkit::prefs {

// A getter met a value of another type (or one the store does not support).
class PreferenceTypeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file exists but cannot be read; the store is not made.
class PreferenceReadError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file could not be written; the store and the file are as they were before the write.
class PreferenceWriteError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A getter's answer with a value of another type read as unset, for readers that fall back
// to a default either way.
template<typename Get>
auto ignoringMistyped(Get &&get) -> decltype(get())
{
    try {
        return get();
    } catch (const PreferenceTypeError &) {
        return std::nullopt;
    }
}

class PreferenceStore final {
public:
    // Loads the file (a missing file is an empty store). A file that is not a JSON object is
    // kept aside under a new name and the store starts empty; one that cannot be read throws
    // PreferenceReadError.
    explicit PreferenceStore(const QString &path);
    [[nodiscard]] static std::unique_ptr<PreferenceStore> open(const QString &path);

    // The default profile, loaded from defaultPath() at first use; a failed load is tried
    // again at the next call.
    [[nodiscard]] static PreferenceStore &instance();
    [[nodiscard]] static QString defaultPath();

    PreferenceStore(const PreferenceStore &) = delete;
    PreferenceStore &operator=(const PreferenceStore &) = delete;

    [[nodiscard]] QString path() const;

    // None when the key is unset; PreferenceTypeError when it holds another type.
    [[nodiscard]] std::optional<QString> getString(const QString &key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString &key) const;
    [[nodiscard]] std::optional<qint64> getInt(const QString &key) const;
    [[nodiscard]] std::optional<double> getDouble(const QString &key) const;
    [[nodiscard]] std::optional<QStringList> getStringList(const QString &key) const;

    // Each writes the whole file before it takes effect; PreferenceWriteError when that fails.
    void setString(const QString &key, const QString &value);
    void setBool(const QString &key, bool value);
    void setInt(const QString &key, qint64 value);
    // JSON has no NaN or infinity: those throw std::invalid_argument.
    void setDouble(const QString &key, double value);
    void setStringList(const QString &key, const QStringList &value);

    // Keys in file order, including keys whose values no getter can read.
    [[nodiscard]] bool contains(const QString &key) const;
    [[nodiscard]] QStringList keys() const;
    void remove(const QString &key);
    void clear();

private:
    void set(const QString &key, json::Json value);
    void commit(json::Json values);
    void load();
    void keepAside(const QString &reason);

    QString m_path;
    mutable QMutex m_mutex;
    json::Json m_values = json::Json::object();
};

} // namespace toolkit::prefs
