/*
 * Stores typed preferences in one JSON object that is held in memory and mirrored to a file.
 * Construction loads the file; getters then answer from memory, checking that the stored kind is
 * the one asked for. Each change is made on a copy of all values, written out in full, and becomes
 * current only after the file has been replaced. One mutex covers reads and changes, including the
 * file write, so callers on other threads wait while a change is saved.
 */
#include "toolkit/prefs/preference_store.h"

#include "toolkit/log/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace toolkit::prefs {
namespace {

using json::Json;

QString quoted(const QString &key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

// An empty array passes, so an empty list can be read back as a string list.
bool isStringList(const Json &value)
{
    if (!value.is_array())
        return false;
    for (const Json &item : value)
        if (!item.is_string())
            return false;
    return true;
}

// The parser stores non-negative integers as unsigned, so a plain 5 from the file takes the
// comparison. Signed values always fit; 9223372036854775808 is the first that does not.
bool fitsInt64(const Json &value)
{
    return !value.is_number_unsigned()
        || value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<qint64>::max());
}

enum class Kind { String, Bool, Int, Double, StringList };

// The getter kind that reads a stored value; none for values no getter reads.
std::optional<Kind> kindOf(const Json &value)
{
    if (value.is_string())
        return Kind::String;
    if (value.is_boolean())
        return Kind::Bool;
    // True for signed and unsigned integers alike. One beyond the qint64 range matches none of the
    // later tests either and ends as no kind.
    if (value.is_number_integer() && fitsInt64(value))
        return Kind::Int;
    // The spelling in the file decides: 2.0 is a Double, while 2 is an Int that getDouble refuses.
    if (value.is_number_float())
        return Kind::Double;
    if (isStringList(value))
        return Kind::StringList;
    return std::nullopt;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::String: return QStringLiteral("string");
    case Kind::Bool: return QStringLiteral("bool");
    case Kind::Int: return QStringLiteral("int");
    case Kind::Double: return QStringLiteral("double");
    case Kind::StringList: return QStringLiteral("string list");
    }
    return {};
}

QString describe(const Json &value)
{
    if (const auto kind = kindOf(value))
        return kindName(*kind);
    // kindOf has already taken the integers that fit, so one that gets here is out of range. In
    // the same way, an array reaching the next test holds a non-string item.
    if (value.is_number_integer())
        return QStringLiteral("unsupported integer out of range");
    if (value.is_array())
        return QStringLiteral("unsupported list with non-string items");
    return QStringLiteral("unsupported ") + json::typeName(value);
}

// The stored value for a getter of the given kind; none when unset.
const Json *find(const Json &values, const QString &key, Kind wanted)
{
    const auto it = values.find(json::toStd(key));
    if (it == values.end())
        return nullptr;
    // An unsupported value has no kind, which differs from every wanted kind, so it throws as well
    // instead of passing for unset.
    if (kindOf(*it) != wanted)
        throw PreferenceTypeError(QStringLiteral("Preference %1: wanted %2, stored %3")
                                      .arg(quoted(key), kindName(wanted), describe(*it))
                                      .toStdString());
    // Points into the values, so getters must copy what they need before they release the lock.
    return &*it;
}

} // namespace

PreferenceStore::PreferenceStore(const QString &path) : m_path(path)
{
    // Runs without the lock, as no other thread can know the object yet. If it throws, no store
    // comes into being.
    load();
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const QString &path)
{
    return std::make_unique<PreferenceStore>(path);
}

PreferenceStore &PreferenceStore::instance()
{
    // Built at the first call. If loading throws, the static stays uninitialised and the next call
    // tries again.
    static PreferenceStore store(defaultPath());
    return store;
}

QString PreferenceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/preferences.json");
}

QString PreferenceStore::path() const
{
    return m_path;
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const Json *value = find(m_values, key, Kind::String);
    if (!value)
        return std::nullopt;
    return json::toQString(value->get_ref<const std::string &>());
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const Json *value = find(m_values, key, Kind::Bool);
    if (!value)
        return std::nullopt;
    return value->get<bool>();
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const Json *value = find(m_values, key, Kind::Int);
    if (!value)
        return std::nullopt;
    // find has already refused anything above the qint64 maximum, so this cast loses nothing.
    if (value->is_number_unsigned())
        return qint64(value->get<std::uint64_t>());
    return qint64(value->get<std::int64_t>());
}

std::optional<double> PreferenceStore::getDouble(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const Json *value = find(m_values, key, Kind::Double);
    if (!value)
        return std::nullopt;
    return value->get<double>();
}

std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const Json *value = find(m_values, key, Kind::StringList);
    if (!value)
        return std::nullopt;
    QStringList list;
    list.reserve(qsizetype(value->size()));
    for (const Json &item : *value)
        list.push_back(json::toQString(item.get_ref<const std::string &>()));
    return list;
}

void PreferenceStore::setString(const QString &key, const QString &value)
{
    set(key, Json(json::toStd(value)));
}

void PreferenceStore::setBool(const QString &key, bool value)
{
    set(key, Json(value));
}

void PreferenceStore::setInt(const QString &key, qint64 value)
{
    set(key, Json(std::int64_t(value)));
}

void PreferenceStore::setDouble(const QString &key, double value)
{
    // The writer would turn these into null, which reads back as something else.
    if (!std::isfinite(value))
        throw std::invalid_argument(QStringLiteral("Preference %1: %2 cannot be stored")
                                        .arg(quoted(key), QString::number(value))
                                        .toStdString());
    set(key, Json(value));
}

void PreferenceStore::setStringList(const QString &key, const QStringList &value)
{
    // Starts as an array so that an empty list is stored as [] and not as null, which no getter
    // reads.
    Json list = Json::array();
    for (const QString &item : value)
        list.push_back(json::toStd(item));
    set(key, std::move(list));
}

// Also true for a value of an unsupported kind, for which every getter throws.
bool PreferenceStore::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(json::toStd(key));
}

// Keys come in stored order, including those whose values no getter can read.
QStringList PreferenceStore::keys() const
{
    QMutexLocker lock(&m_mutex);
    QStringList keys;
    keys.reserve(qsizetype(m_values.size()));
    for (const auto &item : m_values.items())
        keys.push_back(json::toQString(item.key()));
    return keys;
}

void PreferenceStore::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    // An unknown key returns here, so the file is not rewritten for nothing.
    if (!m_values.contains(json::toStd(key)))
        return;
    // Erased from a copy because commit may throw, and m_values must then still match the file.
    Json values = m_values;
    values.erase(json::toStd(key));
    commit(std::move(values));
}

void PreferenceStore::clear()
{
    QMutexLocker lock(&m_mutex);
    commit(Json::object());
}

void PreferenceStore::set(const QString &key, Json value)
{
    QMutexLocker lock(&m_mutex);
    Json values = m_values;
    // Replacing an existing key keeps its place in the file; a new key goes to the end.
    values[json::toStd(key)] = std::move(value);
    commit(std::move(values));
}

// Writes the new values to the file and only then takes them, so that a failed write changes
// nothing. Called with the lock held.
void PreferenceStore::commit(Json values)
{
    // Always throws, so the steps after a failed check are not reached.
    const auto fail = [this](const QString &why) {
        throw PreferenceWriteError(
            QStringLiteral("Cannot write preferences to %1: %2").arg(m_path, why).toStdString());
    };
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir))
        fail(QStringLiteral("cannot create the folder %1").arg(dir));
    const QByteArray text = json::dumpBytes(values, 2) + '\n';
    // Writes to a temporary file that commit() renames over the real one. When a failure throws
    // before that, the destructor discards the temporary file and the old preferences stay.
    QSaveFile file(m_path);
    // Unbuffered: with a buffer the bytes reach the disk only inside commit(), which then does
    // not notice a failed write (full disk) and replaces the file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(file.errorString());
    if (file.write(text) != text.size())
        fail(file.errorString());
    if (!file.commit())
        fail(file.errorString());
    m_values = std::move(values);
}

void PreferenceStore::load()
{
    QFile file(m_path);
    // A missing file is a normal first run; it is created by the first change, not here.
    if (!file.exists())
        return;
    // Starting empty here would let the next write replace the user's file.
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
        throw PreferenceReadError(QStringLiteral("Preferences %1 cannot be read: %2")
                                      .arg(m_path,
                                           QFileInfo(m_path).isDir()
                                               ? QStringLiteral("it is a folder")
                                               : file.errorString())
                                      .toStdString());
    const QByteArray text = file.readAll();
    // Closed before keepAside may rename it, since some platforms refuse to rename an open file.
    file.close();

    QString error;
    std::optional<Json> parsed = json::tryParse(text, &error);
    // An empty file is not valid JSON either, so it is set aside in the same way.
    if (!parsed) {
        keepAside(QStringLiteral("not valid JSON (%1)").arg(error));
        return;
    }
    // Valid JSON such as [1] is turned away as well, because lookups by key need an object at the
    // top.
    if (!parsed->is_object()) {
        keepAside(QStringLiteral("not a JSON object (its top level is %1)")
                      .arg(json::typeName(*parsed)));
        return;
    }
    // Unsupported values stay in memory so that the next write keeps them in the file.
    for (const auto &item : parsed->items())
        if (!kindOf(item.value()))
            appLog(QStringLiteral("[Prefs] ignoring %1 in %2: %3 value")
                       .arg(quoted(json::toQString(item.key())), m_path, describe(item.value())));
    m_values = std::move(*parsed);
}

// Moves a bad file out of the way under a name not used before, so that it can still be looked at.
void PreferenceStore::keepAside(const QString &reason)
{
    // The stamp counts whole seconds, so two bad files within one second want the same name; the
    // numbered suffixes below settle that.
    const QString base = m_path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString kept = base;
    bool moved = false;
    // The first try uses the bare name, the next ones "-1", "-2" and so on, up to "-999" on the
    // thousandth.
    for (int n = 1; n <= 1000; ++n) {
        // QFile::rename never replaces an existing file.
        if (QFile::rename(m_path, kept)) {
            moved = true;
            break;
        }
        // The rename failed although the name is free, so the name was not the obstacle and
        // another would not help.
        if (!QFileInfo::exists(kept))
            break;
        kept = base + QLatin1Char('-') + QString::number(n);
    }
    if (moved)
        appLog(QStringLiteral("[Prefs] %1 is %2; kept it as %3 and started empty")
                   .arg(m_path, reason, kept));
    else
        appLog(QStringLiteral("[Prefs] %1 is %2; could not keep it aside and started empty")
                   .arg(m_path, reason));
}

} // namespace toolkit::prefs
