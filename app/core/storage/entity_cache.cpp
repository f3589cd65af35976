/*
 * Keeps collections of JSON records in memory and on disk, in one file per kind under a folder for
 * the server and the user. Reads fill memory first, as unparsed text or as a parsed tree, and are
 * then answered from there. Writes change memory at once and reach the disk through a queue per
 * kind, directly for whole lists and after a delay for single records. Code that resumes after a
 * suspension checks a lifetime guard and the scope mark before it touches members. A change of
 * server or user flushes scheduled writes before memory is cleared.
 */
#include "app/core/storage/entity_cache.h"
#include "app/core/storage/whole_file.h"

#include "app/core/storage/collection_json.h"
#include "app/core/storage/storage_workers.h"

#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace storage {
namespace {

using toolkit::async::describeException;

const QString kMetaKind = QStringLiteral("_meta");
// Texts of this size or more are written to their files on a background worker.
constexpr qsizetype kBackgroundWriteBytes = 256 * 1024;

QString errorText(const std::exception_ptr &error)
{
    return describeException(error);
}

// A whole-file read and decode; any failure is given back as text, never thrown across threads.
// With `keepText`, a braced file is kept as its text, unparsed.
struct Decoded {
    // At most one of object and text is set. When both are empty the read failed and error holds
    // the reason; loadStored() and warmUpBody() test for exactly that.
    std::optional<Json> object;
    std::optional<QByteArray> text;
    QString error;
};

Decoded parseText(const QByteArray &bytes)
{
    QString parseError;
    std::optional<Json> parsed = parseCollection(bytes, &parseError);
    if (!parsed)
        return {std::nullopt, std::nullopt, parseError};
    return {std::move(parsed), std::nullopt, {}};
}

// Checks only the outer braces, in time that does not depend on what lies between them. For "
// {}\n" the bounds shrink to from = 1 and to = 3, which leaves two bytes, so it passes. A lone "{"
// leaves one byte and fails, and so does an empty file, where both bounds stay 0.
bool looksLikeObject(const QByteArray &bytes)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && space(bytes[from]))
        ++from;
    while (to > from && space(bytes[to - 1]))
        --to;
    return to - from >= 2 && bytes[from] == '{' && bytes[to - 1] == '}';
}

Decoded readObjectFile(const QString &path, bool keepText = false)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, std::nullopt, file.errorString()};
    // readAll() returns whatever it got before a fault, so the error state is checked as well;
    // otherwise a file cut short by a read error would be taken for its full content.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, std::nullopt, file.errorString()};
    // A file whose text is kept is checked only for its braces here: its reader finds any other
    // fault, as a parse would, and reports it.
    if (keepText && looksLikeObject(bytes))
        return {std::nullopt, std::move(bytes), {}};
    return parseText(bytes);
}

} // namespace

// Gives an empty string on success and the reason otherwise. QSaveFile writes to a temporary file
// and puts it in place only at commit(), so a failed write leaves the earlier file as it was.
QString writeWholeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("cannot create folder ") + QFileInfo(path).absolutePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

namespace {

// Gives true once the bytes are in place. A text of 262,144 bytes goes to a worker, while one of
// 262,143 is written before the first suspension, on the calling thread. The parameters are taken
// by value because the coroutine can outlive its caller's variables.
QCoro::Task<bool> writeTextFile(QString file, QByteArray bytes, QString kind)
{
    QString error;
    if (bytes.size() >= kBackgroundWriteBytes) {
        // The lambda's copies share their data with the parameters, so handing a large text to the
        // worker does not duplicate it.
        QFuture<QString> writing =
            QtConcurrent::run([file, bytes] { return writeWholeFile(file, bytes); });
        error = co_await writing;
    } else {
        error = writeWholeFile(file, bytes);
    }
    if (!error.isEmpty()) {
        appLog(QStringLiteral("[EntityCache] Cache write failed for ") + kind + QStringLiteral(": ")
               + error);
        co_return false;
    }
    co_return true;
}

// Encodes, then writes. The number of rows decides where the encoding runs, because the byte size
// is known only afterwards; writeTextFile() then makes its own choice by bytes.
QCoro::Task<bool> writeFile(QString file, Json collection, QString kind)
{
    QByteArray bytes;
    if (qsizetype(collection.size()) >= EntityCache::kBackgroundCodingRows) {
        // Named, not temporary: GCC 12 mishandles temporaries inside co_await expressions.
        QFuture<QByteArray> encoding = QtConcurrent::run(
            [c = std::move(collection)] { return dumpCollection(c); });
        bytes = co_await encoding;
    } else {
        bytes = dumpCollection(collection);
    }
    QCoro::Task<bool> writing = writeTextFile(std::move(file), std::move(bytes), std::move(kind));
    co_return co_await writing;
}

// The id becomes part of a folder name, so one with a slash or a dot, such as "a/b", is refused.
// setScope() treats a refused id as a sign-out.
bool validUserId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return !id.isEmpty() && pattern.match(id).hasMatch();
}

// Empties the folder but keeps the folder itself; a missing folder counts as success. With
// legacyOnly just the top-level "u_" folders and ".json" files go: "u_42" and "task.json" are
// removed, while the "s_" folders that scopeFolder() builds stay. One failure does not stop the
// rest, and the result names the entries that are left.
QString removeFolderContent(const QString &folder, bool legacyOnly)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList failures;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // A link to a folder takes the other branch, so the link is removed and the folder it
        // points to keeps its content.
        if (entry.isDir() && !entry.isSymLink()) {
            if (legacyOnly && !name.startsWith(QStringLiteral("u_")))
                continue;
            if (!QDir(entry.absoluteFilePath()).removeRecursively())
                failures << name;
        } else {
            if (legacyOnly && !name.endsWith(QStringLiteral(".json")))
                continue;
            if (!QFile::remove(entry.absoluteFilePath()))
                failures << name;
        }
    }
    return failures.isEmpty() ? QString()
                              : QStringLiteral("could not remove ") + failures.join(", ");
}

} // namespace

// Takes the first 32 of the 64 hex digits of a SHA-256, which gives a folder name of fixed length
// without characters from the URL. The text is hashed as given, so two spellings of one address
// lead to two folders.
QString serverScopeKey(const QString &normalizedBaseUrl)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(normalizedBaseUrl.toUtf8(), QCryptographicHash::Sha256)
                   .toHex())
        .left(32);
}

// A string id is used as it is and another value by its JSON text, so the number 7 and the string
// "7" both give the key "7". None is returned only when the row is no object or has no id member.
std::optional<QString> rowIdText(const Json &row)
{
    if (!row.is_object())
        return std::nullopt;
    const Json *id = toolkit::json::member(row, "id");
    if (!id)
        return std::nullopt;
    if (id->is_string())
        return toolkit::json::toQString(id->get_ref<const std::string &>());
    return toolkit::json::toQString(toolkit::json::dump(*id));
}

const QStringList &EntityCache::warmUpKinds()
{
    static const QStringList kinds = {
        "task", "habit", "note", "project", "area", "area_with_projects", "tag",
        "entity_tag_association", "goal", "person", "organization", "filter", "section"};
    return kinds;
}

// Fills in the default key function here so that syncServerScope() can call it without a check.
EntityCache::EntityCache(Options options) : m_options(std::move(options))
{
    if (!m_options.scopeKeyOf)
        m_options.scopeKeyOf = serverScopeKey;
}

// Relies on startWrite() taking its collection by value, and on enqueueWrite() touching members
// after a suspension only when its guard still holds.
EntityCache::~EntityCache()
{
    // Whatever is scheduled still reaches the disk; its writes hold their own copies.
    flushPendingWrites();
}

// ---- scope ------------------------------------------------------------------------------

void EntityCache::resetScopeState()
{
    // Scheduled writes take their content from m_memoryCopy when they start, so callers run
    // flushPendingWrites() before this; the other order would lose those changes. m_metaLoadedFor
    // holds just a user id, so without the reset the same user on another server would keep the
    // stamps of the first one.
    m_memoryCopy.clear();
    m_memoryText.clear();
    m_storedAt.clear();
    m_metaLoadedFor.reset();
    m_warmedKinds.clear();
}

// The base URL is polled, not announced, so the entry points call this before they use memory or
// paths. The first call always goes through, since m_lastBaseUrl is still empty; later ones return
// early while the URL is the same.
void EntityCache::syncServerScope()
{
    const QString url = m_options.baseUrlReader ? m_options.baseUrlReader() : QString();
    if (m_lastBaseUrl && *m_lastBaseUrl == url)
        return;
    // Has to come before the reset below, which clears the collections these writes copy. Their
    // files were fixed when they were scheduled, so they still go to the old server's folder.
    flushPendingWrites();
    m_lastBaseUrl = url;
    m_serverScope = m_options.scopeKeyOf(url);
    resetScopeState();
}

void EntityCache::setScope(const QString &userId)
{
    if (!validUserId(userId)) {
        clearScope();
        return;
    }
    ++m_scopeChanges; // a sign-in again of the same user starts a new scope too
    if (m_userScope && *m_userScope == userId)
        return;
    // Called while m_userScope still names the previous user and that user's collections are still
    // in memory.
    if (m_options.onScopeChanged)
        m_options.onScopeChanged(userId);
    flushPendingWrites();
    m_userScope = userId;
    resetScopeState();
}

// Also reached from setScope() with an id that is refused. The change counter goes up even when
// nobody was signed in, but the callback runs only if there was a user to leave.
void EntityCache::clearScope()
{
    ++m_scopeChanges;
    if (m_userScope && m_options.onScopeChanged)
        m_options.onScopeChanged(std::nullopt);
    flushPendingWrites();
    m_userScope.reset();
    resetScopeState();
}

// A supplied sessionScope reader takes precedence. Otherwise the scope is built from server key,
// user and change counter, so signing in again as the same user gives a scope that differs from
// the earlier one.
session::SessionScope EntityCache::currentScope()
{
    if (m_options.sessionScope)
        return m_options.sessionScope();
    syncServerScope();
    return {m_serverScope.value_or(QString()), m_userScope.value_or(QString()), m_scopeChanges};
}

// The second comparison matters when sessionScope is supplied: that reader can already name a user
// whom this cache has not been switched to, and a write let through then would land in the
// previous user's folder.
bool EntityCache::isCurrent(const session::SessionScope &scope)
{
    return scope == currentScope() && scope.userId == m_userScope.value_or(QString());
}

bool EntityCache::mayWrite(const session::SessionScope &scope, const QString &kind)
{
    if (isCurrent(scope))
        return true;
    appLog(QStringLiteral("[Session] cache write of an ended session dropped: ") + kind);
    return false;
}

// Gives none until the server, the user and the base folder are all known, which fileFor() passes
// on; a caller without a path skips the disk. For user "42" the result ends in "/s_", the server
// key and "/u_42".
std::optional<QString> EntityCache::scopeFolder() const
{
    if (!m_serverScope || !m_userScope || m_cacheFolder.isEmpty())
        return std::nullopt;
    return m_cacheFolder + QStringLiteral("/s_") + *m_serverScope + QStringLiteral("/u_")
        + *m_userScope;
}

std::optional<QString> EntityCache::fileFor(const QString &kind) const
{
    const std::optional<QString> folder = scopeFolder();
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + kind + QStringLiteral(".json");
}

// ---- opening ----------------------------------------------------------------------------

QCoro::Task<> EntityCache::ensureOpen()
{
    // Opening never suspends, so a second caller cannot arrive half-way through.
    if (m_isOpen)
        co_return;
    QString base = m_options.appSupportFolder;
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_cacheFolder = base + QStringLiteral("/Varnoset/entity_cache");
    // A failure is only logged and the cache still opens: writeWholeFile() creates the folder
    // again for each file and reports its own error.
    if (!QDir().mkpath(m_cacheFolder))
        appLog(QStringLiteral("[EntityCache] Cannot create ") + m_cacheFolder);
    // Set before the sweep starts, so that a later call returns at once and no second sweep is
    // launched.
    m_isOpen = true;
    toolkit::async::runDetached(sweepLegacy(), QStringLiteral("[EntityCache] Legacy cache sweep"));
}

QCoro::Task<> EntityCache::sweepLegacy()
{
    // A local copy for the worker. Nothing after the suspension uses a member, so the sweep can
    // finish even when the cache is gone.
    const QString folder = m_cacheFolder;
    QFuture<QString> sweeping =
        QtConcurrent::run([folder] { return removeFolderContent(folder, true); });
    const QString error = co_await sweeping;
    if (!error.isEmpty())
        appLog(QStringLiteral("[EntityCache] Legacy cache sweep failed: ") + error);
}

// ---- metadata ---------------------------------------------------------------------------

void EntityCache::loadMeta()
{
    // Without a user both sides are empty and there is nothing to load.
    if (m_metaLoadedFor == m_userScope)
        return;
    // Recorded before the file is read, so a missing or broken record is not tried again on each
    // call. It is read anew once resetScopeState() or wipeAll() clears this field.
    m_metaLoadedFor = m_userScope;
    m_storedAt.clear();
    const std::optional<QString> file = fileFor(kMetaKind);
    if (!file || !QFileInfo::exists(*file))
        return;
    Decoded decoded = readObjectFile(*file);
    if (!decoded.object) {
        appLog(QStringLiteral("[EntityCache] Meta read failed: ") + decoded.error);
        return;
    }
    // Values that are not strings or do not parse as a time are passed over one by one; their
    // kinds then have no stamp and count as stale.
    for (auto it = decoded.object->begin(); it != decoded.object->end(); ++it) {
        if (!it.value().is_string())
            continue;
        const std::optional<Timestamp> at =
            Timestamp::parse(toolkit::json::toQString(it.value().get_ref<const std::string &>()));
        if (at)
            m_storedAt[toolkit::json::toQString(it.key())] = *at;
    }
}

// Writes the full set of stamps, taken at the time of the call. The queue for kMetaKind keeps such
// writes in order, so an older set cannot replace a newer one.
void EntityCache::writeMeta()
{
    const std::optional<QString> file = fileFor(kMetaKind);
    if (!file)
        return;
    Json meta = Json::object();
    for (const auto &[kind, at] : m_storedAt)
        meta[kind.toStdString()] = at.toIso8601().toStdString();
    // A coroutine made from a lambda reads its captures from the closure, not from its own frame.
    // enqueueWrite() keeps the closure as a parameter until the write has ended, which is what
    // keeps path and meta alive.
    auto action = [path = *file, meta = std::move(meta)]() -> QCoro::Task<bool> {
        const QString error = writeWholeFile(path, toolkit::json::dumpBytes(meta));
        if (!error.isEmpty()) {
            appLog(QStringLiteral("[EntityCache] Meta write failed: ") + error);
            co_return false;
        }
        co_return true;
    };
    toolkit::async::runDetached(
        [](QCoro::Task<bool> write) -> QCoro::Task<> { co_await std::move(write); }(
            enqueueWrite(kMetaKind, std::move(action))),
        QStringLiteral("[EntityCache] Meta write"));
}

// ---- reading ----------------------------------------------------------------------------

std::optional<CachedEntry> EntityCache::readEntrySync(const QString &kind)
{
    // Looks in memory only, so none can also mean that the file has not been read yet. Held text
    // is parsed here on the calling thread; readEntry() avoids that by having loadStored() parse
    // first.
    syncServerScope();
    if (m_memoryText.count(kind) && !parseHeldText(kind))
        return std::nullopt;
    auto it = m_memoryCopy.find(kind);
    if (it == m_memoryCopy.end())
        return std::nullopt;
    return CachedEntry{copyMembers(it->second)};
}

// Gives either the unparsed text with an empty row list or the rows without a text. Unlike
// readEntrySync() it does not parse held text, so a fault in it is left for whoever reads the
// text.
std::optional<StoredEntry> EntityCache::readStoredSync(const QString &kind)
{
    syncServerScope();
    if (auto held = m_memoryText.find(kind); held != m_memoryText.end())
        return StoredEntry{held->second, {}};
    auto it = m_memoryCopy.find(kind);
    if (it == m_memoryCopy.end())
        return std::nullopt;
    return StoredEntry{std::nullopt, copyMembers(it->second)};
}

// On disk only the existence of the file is tested, so true does not promise that the content can
// be read.
bool EntityCache::hasEntry(const QString &kind)
{
    syncServerScope();
    if (inMemory(kind))
        return true;
    const std::optional<QString> file = fileFor(kind);
    return file && QFileInfo::exists(*file);
}

// Forgets a held text that did not parse. The data pointers tell whether it is still the same
// text: copies of a QByteArray share one buffer, and the caller's copy keeps that buffer from
// being reused, so equal pointers mean that nothing has taken its place.
void EntityCache::dropUnreadable(const QString &kind, const QByteArray &text, const QString &error)
{
    appLog(QStringLiteral("[EntityCache] Cache read failed for ") + kind + QStringLiteral(": ")
           + error);
    auto held = m_memoryText.find(kind);
    if (held == m_memoryText.end() || held->second.constData() != text.constData())
        return; // replaced meanwhile
    m_memoryText.erase(held);
    // A stamp must not keep an unreadable list looking fresh: count it as stale.
    m_storedAt.erase(kind);
}

// Turns held text into a tree on the calling thread. The result says whether a tree is in memory
// afterwards, so it is also true when there was no text but a tree was already there.
bool EntityCache::parseHeldText(const QString &kind)
{
    auto held = m_memoryText.find(kind);
    if (held == m_memoryText.end())
        return m_memoryCopy.count(kind) != 0;
    // A copy, not a reference: dropUnreadable() compares its buffer and also erases the map entry
    // it came from.
    const QByteArray text = held->second;
    Decoded decoded = parseText(text);
    if (!decoded.object) {
        dropUnreadable(kind, text, decoded.error);
        return false;
    }
    m_memoryText.erase(kind);
    m_memoryCopy.try_emplace(kind, std::move(*decoded.object));
    return true;
}

// Brings a kind into memory from held text or, failing that, from its file. True means that memory
// holds it in a form that suits keepText; false covers no file, unreadable content, and a scope
// that changed or a cache that ended while waiting.
QCoro::Task<bool> EntityCache::loadStored(QString kind, bool keepText)
{
    const auto guard = m_lifetime.guard();
    if (m_memoryCopy.count(kind) || (keepText && m_memoryText.count(kind)))
        co_return true;
    // Compared again after the suspension. If the scope has moved on, the result belongs to the
    // earlier state and must not enter the present maps or touch their stamps.
    const ScopeMark before = mark();
    // A shared pointer, because a future hands out copies of its result.
    std::shared_ptr<Decoded> result;
    std::optional<QByteArray> parsedText;
    if (auto held = m_memoryText.find(kind); held != m_memoryText.end()) {
        // Large collections are parsed on a worker, so that the first change to one does not
        // stall the window.
        parsedText = held->second;
        QFuture<std::shared_ptr<Decoded>> parsing = QtConcurrent::run(
            [text = *parsedText] { return std::make_shared<Decoded>(parseText(text)); });
        result = co_await parsing;
    } else {
        const std::optional<QString> file = fileFor(kind);
        if (!file || !QFileInfo::exists(*file))
            co_return false;
        QFuture<std::shared_ptr<Decoded>> reading =
            QtConcurrent::run(&storageWorkers(), [path = *file, keepText] {
            return std::make_shared<Decoded>(readObjectFile(path, keepText));
        });
        result = co_await reading;
    }
    // Comes before any use of a member, because the cache can be destroyed while the worker runs.
    if (!guard)
        co_return false;
    Decoded &decoded = *result;
    if (!decoded.object && !decoded.text) {
        if (parsedText) {
            if (mark() == before)
                dropUnreadable(kind, *parsedText, decoded.error);
            co_return false;
        }
        appLog(QStringLiteral("[EntityCache] Cache read failed for ") + kind + QStringLiteral(": ")
               + decoded.error);
        // A stamp must not keep an unreadable list looking fresh: count it as stale.
        if (mark() == before)
            m_storedAt.erase(kind);
        co_return false;
    }
    if (!(mark() == before))
        co_return false;
    // A tree that appeared during the wait can hold changes that the worker's result does not
    // have.
    if (m_memoryCopy.count(kind))
        co_return true; // the memory copy wins
    if (decoded.text) {
        // try_emplace leaves a text in place that arrived during the wait.
        m_memoryText.try_emplace(kind, std::move(*decoded.text));
        co_return true;
    }
    // Parsed from the same file as any text another read left meanwhile: the tree stands for it.
    m_memoryText.erase(kind);
    m_memoryCopy.emplace(kind, std::move(*decoded.object));
    co_return true;
}

// The order counts: fileFor() needs the folder and the scope, and the stamps have to be loaded
// before the collection. A failed read erases the kind's stamp, and loading the record after that
// would bring it back.
QCoro::Task<bool> EntityCache::prepareRead(QString kind, bool keepText)
{
    const auto guard = m_lifetime.guard();
    co_await ensureOpen();
    syncServerScope();
    loadMeta();
    QCoro::Task<bool> loading = loadStored(std::move(kind), keepText);
    const bool loaded = co_await std::move(loading);
    co_return guard && loaded;
}

// After prepareRead() the kind is in memory, so the synchronous reader can answer without a
// further suspension between the check and the copy.
QCoro::Task<std::optional<CachedEntry>> EntityCache::readEntry(QString kind)
{
    QCoro::Task<bool> preparing = prepareRead(kind, false);
    if (!co_await std::move(preparing))
        co_return std::nullopt;
    co_return readEntrySync(kind);
}

QCoro::Task<std::optional<StoredEntry>> EntityCache::readStored(QString kind)
{
    QCoro::Task<bool> preparing = prepareRead(kind, true);
    if (!co_await std::move(preparing))
        co_return std::nullopt;
    co_return readStoredSync(kind);
}

// A kind that is missing or unreadable gives an empty list; use readEntry() where that differs
// from a stored empty collection.
QCoro::Task<QList<Json>> EntityCache::readList(QString kind)
{
    QCoro::Task<std::optional<CachedEntry>> reading = readEntry(std::move(kind));
    std::optional<CachedEntry> entry = co_await std::move(reading);
    co_return entry ? std::move(entry->rows) : QList<Json>();
}

// True means that the scope still holds and that the kind is settled in memory, not that a
// collection exists. Callers look in m_memoryCopy afterwards and decide what an absent one means.
QCoro::Task<bool> EntityCache::loadKind(QString kind)
{
    if (m_memoryCopy.count(kind))
        co_return true;
    const ScopeMark before = mark();
    const auto guard = m_lifetime.guard();
    QCoro::Task<bool> loading = loadStored(kind, false);
    co_await std::move(loading);
    if (!guard || !(mark() == before))
        co_return false;
    // A failed read leaves any text another read brought meanwhile: a change must not go
    // beside it.
    (void)parseHeldText(kind);
    co_return true;
}

QCoro::Task<std::optional<Json>> EntityCache::readEntity(QString kind, QString id)
{
    if (!m_userScope)
        co_return std::nullopt;
    syncServerScope();
    co_await ensureOpen();
    QCoro::Task<bool> loading = loadKind(kind);
    const bool current = co_await std::move(loading);
    if (!current)
        co_return std::nullopt;
    auto it = m_memoryCopy.find(kind);
    if (it == m_memoryCopy.end())
        co_return std::nullopt;
    const auto member = it->second.find(id.toStdString());
    if (member == it->second.end())
        co_return std::nullopt;
    // An explicit copy, since the iterator points into the cached tree, which later changes can
    // alter or remove.
    co_return Json(*member);
}

// ---- writing ----------------------------------------------------------------------------

class EntityCache::ChangeInFlight final {
public:
    // Marks one change as running for as long as the object lives in the coroutine's frame. That
    // way flush() also sees changes that have not yet scheduled or queued a write.
    explicit ChangeInFlight(EntityCache &cache)
        : m_cache(cache), m_guard(cache.m_lifetime.guard()), m_id(cache.m_nextChange++)
    {
        cache.m_changesInFlight.emplace(m_id, m_done);
    }
    // The entry goes before the signal. complete() resumes flush() right inside this call, and its
    // loop would otherwise find the finished change still listed, pass its await without
    // suspending and never end.
    ~ChangeInFlight()
    {
        if (m_guard)
            m_cache.m_changesInFlight.erase(m_id);
        m_done.complete();
    }
    // A copy would take the entry out of the map when it is destroyed, while the real change is
    // still running.
    ChangeInFlight(const ChangeInFlight &) = delete;
    ChangeInFlight &operator=(const ChangeInFlight &) = delete;

private:
    // Valid only while m_guard holds, because the coroutine that owns this object can outlive the
    // cache.
    EntityCache &m_cache;
    toolkit::async::Lifetime::Guard m_guard;
    std::uint64_t m_id;
    Completion m_done;
};

// Checks that both kinds of list write share. The scope is tested after syncServerScope(), so that
// it is compared with the present server; a write without a user has no folder and is refused too.
QCoro::Task<bool> EntityCache::prepareListWrite(session::SessionScope scope, QString kind)
{
    co_await ensureOpen();
    syncServerScope();
    if (!mayWrite(scope, kind) || !m_userScope)
        co_return false;
    // Without this a first list write would rewrite the metadata record with its own stamp only.
    loadMeta();
    co_return true;
}

// Replaces the whole collection. Readers see the new rows before the file is written, and they
// stay in memory when the write fails; only the stamp waits for success.
QCoro::Task<> EntityCache::writeEntry(session::SessionScope scope, QString kind, QList<Json> rows)
{
    const ChangeInFlight change(*this);
    QCoro::Task<bool> preparing = prepareListWrite(std::move(scope), kind);
    if (!co_await std::move(preparing))
        co_return;
    CollectionBuilder builder;
    qsizetype idless = 0;
    for (Json &row : rows) {
        std::optional<QString> id = rowIdText(row);
        // Three rows without an id get the keys "null", "null#1" and "null#2".
        if (!id) {
            // Rows without an id keep their own places instead of overwriting one another.
            id = idless == 0 ? QStringLiteral("null")
                             : QStringLiteral("null#") + QString::number(idless);
            ++idless;
        }
        // Of two rows with the same id the later one wins, at the position of the earlier.
        builder.set(id->toStdString(), std::move(row));
    }
    Json collection = builder.take();
    m_memoryText.erase(kind);
    // Memory gets a copy and the writer the original, so a patch that arrives during the write
    // cannot change what is being encoded.
    m_memoryCopy[kind] = collection;
    QCoro::Task<> replacing =
        replaceEntry(kind, [c = std::move(collection), kind](QString path) mutable {
            // Moves the collection out of the closure, so the action can run only once;
            // enqueueWrite() calls it once.
            return writeFile(std::move(path), std::move(c), kind);
        });
    co_await std::move(replacing);
}

// Stores a list that is already encoded, without parsing it. The tree is dropped so that readers
// meet the new text; the first read that needs rows, or the first change to a record, parses it.
QCoro::Task<> EntityCache::writeEntryText(session::SessionScope scope, QString kind,
                                          QByteArray collection)
{
    const ChangeInFlight change(*this);
    QCoro::Task<bool> preparing = prepareListWrite(std::move(scope), kind);
    if (!co_await std::move(preparing))
        co_return;
    m_memoryCopy.erase(kind);
    m_memoryText[kind] = collection;
    QCoro::Task<> replacing =
        replaceEntry(kind, [text = std::move(collection), kind](QString path) {
            return writeTextFile(std::move(path), text, kind);
        });
    co_await std::move(replacing);
}

QCoro::Task<> EntityCache::replaceEntry(QString kind,
                                        std::function<QCoro::Task<bool>(QString file)> action)
{
    const auto guard = m_lifetime.guard();
    const std::optional<QString> file = fileFor(kind);
    if (!file)
        co_return;
    m_pendingWrites.erase(kind); // the new content supersedes a scheduled write
    // Taken before the write is queued, so the age counts from when the content arrived and not
    // from when the disk was done.
    const Timestamp now = toolkit::time::clock().now().toLocal();
    const ScopeMark before = mark();
    QCoro::Task<bool> writing =
        enqueueWrite(kind, [path = *file, action = std::move(action)] { return action(path); });
    const bool written = co_await std::move(writing);
    // The stamp is set only after the file is in place and only in the scope it was written for; a
    // failed write keeps the earlier stamp, if there is one.
    if (!guard || !written || !(mark() == before))
        co_return;
    m_storedAt[kind] = now;
    writeMeta();
}

// Merges records into a collection, keyed by id. It leaves the stamp alone, since a few changed
// records do not make the whole list fresh.
QCoro::Task<> EntityCache::patchEntry(session::SessionScope scope, QString kind, Json records)
{
    const ChangeInFlight change(*this);
    co_await ensureOpen();
    syncServerScope();
    if (!mayWrite(scope, kind) || !m_userScope || !records.is_object() || records.empty())
        co_return;
    QCoro::Task<bool> loading = loadKind(kind);
    const bool current = co_await std::move(loading);
    // The scope is tested again because loading can suspend. loadKind() also gives false when the
    // cache is gone, so current has to be tested first: mayWrite() uses members.
    if (!current || !mayWrite(scope, kind))
        co_return;
    Json &collection = m_memoryCopy.try_emplace(kind, Json::object()).first->second;
    // Each record is replaced as a whole, not merged field by field: a patch of "7" with one field
    // leaves "7" with just that field. Ids that are not in the patch keep their records.
    for (auto it = records.begin(); it != records.end(); ++it)
        collection[it.key()] = std::move(it.value());
    scheduleFlush(kind);
}

// A patch with a single member. patchEntry() registers the change itself, so none is registered
// here.
QCoro::Task<> EntityCache::upsertEntity(session::SessionScope scope, QString kind, QString id,
                                        Json record)
{
    Json records = Json::object();
    records[id.toStdString()] = std::move(record);
    QCoro::Task<> patching = patchEntry(std::move(scope), std::move(kind), std::move(records));
    co_await std::move(patching);
}

// With no collection stored there is nothing to remove, and no empty file is created. An unknown
// id changes nothing in memory but still schedules a write.
QCoro::Task<> EntityCache::removeEntity(session::SessionScope scope, QString kind, QString id)
{
    const ChangeInFlight change(*this);
    co_await ensureOpen();
    syncServerScope();
    if (!mayWrite(scope, kind) || !m_userScope)
        co_return;
    QCoro::Task<bool> loading = loadKind(kind);
    const bool current = co_await std::move(loading);
    if (!current || !mayWrite(scope, kind))
        co_return;
    auto it = m_memoryCopy.find(kind);
    if (it == m_memoryCopy.end())
        co_return;
    it->second.erase(id.toStdString());
    scheduleFlush(kind);
}

// ---- freshness --------------------------------------------------------------------------

bool EntityCache::isStale(const QString &kind, std::chrono::microseconds maxAge)
{
    // A kind without a stamp is stale. The limit itself is still fresh: with a maximum of 60
    // seconds, an age of exactly 60 gives false and one microsecond more gives true. The first
    // call in a scope reads the stamps from disk on the calling thread.
    syncServerScope();
    loadMeta();
    auto it = m_storedAt.find(kind);
    if (it == m_storedAt.end())
        return true;
    const std::int64_t age = it->second.microsecondsUntil(toolkit::time::clock().now());
    return age > maxAge.count();
}

// Gives none when no kind has a stamp.
std::optional<Timestamp> EntityCache::newestStoredAt()
{
    syncServerScope();
    loadMeta();
    std::optional<Timestamp> newest;
    for (const auto &[kind, at] : m_storedAt)
        if (!newest || at.isAfter(*newest))
            newest = at;
    return newest;
}

// ---- scheduled writes -------------------------------------------------------------------

void EntityCache::startWrite(const QString &kind, const QString &file, Json collection)
{
    // The small wrapper coroutine drops the bool, because nobody waits for the result; failures
    // are logged on the way. The collection was passed by value, so later changes in memory do not
    // reach this write.
    toolkit::async::runDetached(
        [](QCoro::Task<bool> write) -> QCoro::Task<> { co_await std::move(write); }(
            enqueueWrite(kind,
                         [file, c = std::move(collection), kind]() mutable {
                             return writeFile(file, std::move(c), kind);
                         })),
        QStringLiteral("[EntityCache] Cache write"));
}

void EntityCache::scheduleFlush(const QString &kind)
{
    const std::optional<QString> file = fileFor(kind);
    if (!file || m_pendingWrites.count(kind))
        return;
    auto timer = std::make_unique<toolkit::time::Timer>();
    const auto guard = m_lifetime.guard();
    timer->start(m_options.debounceDelay, [this, guard, kind] {
        if (!guard)
            return;
        auto it = m_pendingWrites.find(kind);
        if (it == m_pendingWrites.end())
            return;
        // Copied out because the next line destroys the entry. The path dates from the scheduling,
        // so the write goes to the folder of the scope in which the change was made.
        const QString path = it->second.file;
        m_pendingWrites.erase(it); // the timer source owns this callback, so this is safe
        // Memory is read now and not at scheduling, which is how one write covers the changes made
        // in between. If the tree has gone there is nothing to write.
        auto memory = m_memoryCopy.find(kind);
        if (memory != m_memoryCopy.end())
            startWrite(kind, path, memory->second);
    });
    m_pendingWrites.emplace(kind, PendingWrite{*file, std::move(timer)});
}

void EntityCache::flushPendingWrites()
{
    if (m_pendingWrites.empty())
        return;
    // Moved out first, so that the loop does not walk a member map while writes are being started.
    auto pending = std::move(m_pendingWrites);
    m_pendingWrites.clear();
    for (auto &[kind, write] : pending) {
        write.timer->cancel();
        auto memory = m_memoryCopy.find(kind);
        if (memory != m_memoryCopy.end())
            startWrite(kind, write.file, memory->second);
    }
}

// Runs writes of one kind strictly one after another, while different kinds can overlap. Of three
// writes A, B and C to "task", B waits for A and C for B, so the file ends with the content of C.
// The result is false when the action fails or throws.
QCoro::Task<bool> EntityCache::enqueueWrite(QString kind,
                                            std::function<QCoro::Task<bool>()> action)
{
    std::optional<Completion> tail;
    if (auto it = m_writesInFlight.find(kind); it != m_writesInFlight.end())
        tail = it->second;
    const Completion mine;
    // Entered before the wait, so that a write that comes in meanwhile queues behind this one and
    // not beside it.
    m_writesInFlight[kind] = mine;
    const auto guard = m_lifetime.guard();
    if (tail)
        co_await *tail;
    bool ok = false;
    try {
        QCoro::Task<bool> running = action();
        ok = co_await std::move(running);
    } catch (...) {
        // An exception ends here on purpose: if it left the coroutine, mine would not be completed
        // and the writes queued behind it would wait for ever.
        appLog(QStringLiteral("[EntityCache] Cache write failed for ") + kind + QStringLiteral(": ")
               + errorText(std::current_exception()));
    }
    if (guard) {
        auto it = m_writesInFlight.find(kind);
        // Only the last write in the chain removes the entry; if a later one has put in its own
        // signal, that one must stay for others to find.
        if (it != m_writesInFlight.end() && it->second.sameAs(mine))
            m_writesInFlight.erase(it);
    }
    // Comes after the map is tidied, because waiters resume inside this call and look at
    // m_writesInFlight again.
    mine.complete();
    co_return ok;
}

QCoro::Task<> EntityCache::flush()
{
    const auto guard = m_lifetime.guard();
    // Changes that started meanwhile are waited for too.
    while (guard && !m_changesInFlight.empty()) {
        // A copy of the signal, since the map entry is erased before the signal is given.
        const Completion next = m_changesInFlight.begin()->second;
        co_await next;
    }
    if (!guard)
        co_return;
    // Follows the loop because record changes end by scheduling a write; the other way round,
    // their writes would be left on the timer.
    flushPendingWrites();
    std::vector<Completion> inFlight;
    for (const auto &[kind, done] : m_writesInFlight)
        inFlight.push_back(done);
    // Uses only the local copies, so no guard is needed between these awaits. The map itself
    // changes as writes finish and could not be iterated here.
    for (const Completion &done : inFlight)
        co_await done;
}

// ---- wiping -----------------------------------------------------------------------------

QCoro::Task<> EntityCache::wipeAll()
{
    // Removes the content for all servers and users, not just the present scope. Scheduled writes
    // are dropped, but writes already running have to be waited for: writeWholeFile() creates
    // missing folders, so a late one would bring a file back after the removal.
    const auto guard = m_lifetime.guard();
    co_await ensureOpen();
    syncServerScope();
    m_pendingWrites.clear(); // the timers go with their handles, unwritten
    m_memoryCopy.clear();
    m_memoryText.clear();
    m_storedAt.clear();
    m_metaLoadedFor.reset();
    ++m_wipes;
    // Checked again after each round, as new writes can start while this one waits. Between the
    // last check and the removal nothing suspends, so no other write gets in there.
    while (!m_writesInFlight.empty()) {
        std::vector<Completion> inFlight;
        for (const auto &[kind, done] : m_writesInFlight)
            inFlight.push_back(done);
        for (const Completion &done : inFlight)
            co_await done;
        if (!guard)
            co_return;
    }
    const QString error = removeFolderContent(m_cacheFolder, false);
    if (!error.isEmpty())
        appLog(QStringLiteral("[EntityCache] Wipe failed: ") + error);
}

// ---- warm-up ----------------------------------------------------------------------------

QCoro::Task<> EntityCache::warmUp()
{
    // Waits for the warm-up, but no longer than the budget. The body is not stopped when time runs
    // out; it goes on detached and its results still enter memory.
    if (!m_userScope)
        co_return;
    struct Race {
        // Completed by the body or by the timer, whichever comes first; the second call has no
        // effect.
        Completion done;
        bool bodyFinished = false;
        std::optional<QString> error;
    };
    // Shared, because the body can still be running after this coroutine has returned.
    auto race = std::make_shared<Race>();
    auto error = std::make_shared<std::optional<QString>>();
    toolkit::async::runDetached(
        [](EntityCache *self, std::shared_ptr<Race> race,
           std::shared_ptr<std::optional<QString>> error) -> QCoro::Task<> {
            QCoro::Task<> body = self->warmUpBody(error);
            co_await std::move(body);
            // Both fields are set before the signal, because complete() resumes the waiting
            // coroutine at once and it reads them.
            race->bodyFinished = true;
            race->error = *error;
            race->done.complete();
        }(this, race, error),
        QStringLiteral("[EntityCache] Warm-up"));
    toolkit::time::Timer budget;
    budget.start(m_options.warmUpBudget, [race] { race->done.complete(); });
    co_await race->done;
    // No members are used after the wait. If the budget won, bodyFinished is false and nothing is
    // logged here; warmUpBody() logs its own failures.
    if (race->bodyFinished && race->error)
        appLog(QStringLiteral("[cacheBootScope] warm-up skipped: ") + *race->error);
}

// Reads the files of the warm-up kinds in one worker job. Exceptions are caught and passed on as
// text through error, so the detached caller still gets to signal the end.
QCoro::Task<> EntityCache::warmUpBody(std::shared_ptr<std::optional<QString>> error)
{
    const auto guard = m_lifetime.guard();
    try {
        co_await ensureOpen();
        syncServerScope();
        loadMeta();
        if (!m_userScope)
            co_return;
        QList<QPair<QString, QString>> wanted;
        for (const QString &kind : warmUpKinds()) {
            // Kinds that an earlier warm-up dealt with are left out until the scope is reset.
            if (inMemory(kind) || m_warmedKinds.contains(kind))
                continue;
            if (const std::optional<QString> file = fileFor(kind))
                wanted.append({kind, *file});
        }
        if (wanted.isEmpty())
            co_return;
        const ScopeMark before = mark();
        using Found = std::vector<std::pair<QString, Decoded>>;
        // A shared pointer, because a future hands out copies of its result.
        QFuture<std::shared_ptr<Found>> reading = QtConcurrent::run(&storageWorkers(), [wanted] {
            auto found = std::make_shared<Found>();
            for (const auto &[kind, path] : wanted) {
                if (!QFileInfo::exists(path))
                    continue;
                // Kept as text: the list sources read records straight from it.
                Decoded decoded = readObjectFile(path, true);
                if (decoded.object || decoded.text) // a broken file is skipped; a read reports it
                    found->emplace_back(kind, std::move(decoded));
            }
            return found;
        });
        std::shared_ptr<Found> loaded = co_await reading;
        // A changed mark means that the files came from a folder or state that no longer applies,
        // so the whole batch is dropped.
        if (!guard || !(mark() == before))
            co_return;
        for (auto &[kind, decoded] : *loaded) {
            if (inMemory(kind))
                continue; // the memory copy wins
            if (decoded.text)
                m_memoryText.emplace(kind, std::move(*decoded.text));
            else
                m_memoryCopy.emplace(kind, std::move(*decoded.object));
        }
        // Marks the kinds whose file was missing or broken as well, so the next warm-up in this
        // scope does not look for them again.
        for (const auto &[kind, path] : wanted)
            m_warmedKinds.insert(kind);
    } catch (...) {
        *error = errorText(std::current_exception());
        appLog(QStringLiteral("[EntityCache] Warm-up failed: ") + **error);
    }
}

} // namespace storage
