/*
 * Stores text values by key in the desktop keyring through QtKeychain, or in one JSON file. Each
 * keyring operation sets up a job, listens for its end, starts it, waits, and then turns the error
 * code into a result or an exception. throwFor draws the line that matters: only
 * SecureStoreUnavailable makes FallbackSecureStore move to the file, while any other failure goes
 * to the caller. The file store loads the whole object for each operation and writes it back whole
 * after a change.
 */
#include "app/features/auth/state/secure_store.h"

#include "toolkit/json/json.h"
#include "toolkit/log/log.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <qt6keychain/keychain.h>

#include <memory>

namespace auth {

namespace {

using toolkit::json::Json;

// Whether any keyring service could answer on the session bus. Without a bus (headless, CI)
// QtKeychain reports a generic error, which must not read as "the keyring refused".
bool keyringReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a connection there is no bus interface to ask, and the calls below would go through
    // a null pointer.
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QStringList names = {QStringLiteral("org.freedesktop.secrets"),
                               QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd6")};
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    for (const QString &name : names) {
        if (bus.interface()->isServiceRegistered(name).value())
            return true;
        // The bus can start such a service on demand, so a keyring that is merely not running yet
        // still counts as reachable.
        if (activatable.isValid() && activatable.value().contains(name))
            return true;
    }
    return false;
}

// A keyring job, deleted later once its coroutine is done with it. Not by itself on "finished"
// (auto-delete): the coroutine resumes through a queued call on the job, which its deletion
// drops when it comes first, and the coroutine then waits forever.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};
// Releases the job on every way out of the coroutine, including an exception; the deletion itself
// waits for the event loop.
template<typename J>
using KeychainJob = std::unique_ptr<J, DeleteLater>;

// The message is copied into the exception, which therefore outlives the job.
[[noreturn]] void throwFor(const QKeychain::Job &job)
{
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        throw SecureStoreUnavailable(job.errorString());
    case QKeychain::OtherError:
        // This code alone does not tell a missing keyring from a failing one. In a session without
        // a bus it becomes SecureStoreUnavailable and the file takes over; with a keyring service
        // present it falls through to SecureStoreError.
        if (!keyringReachable())
            throw SecureStoreUnavailable(job.errorString());
        [[fallthrough]];
    default:
        throw SecureStoreError(job.errorString());
    }
}

// Absent file: an empty object. Present but unreadable: an error.
Json loadFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return Json::object();
    if (!file.open(QIODevice::ReadOnly))
        throw SecureStoreError(QStringLiteral("cannot open the secret file: ") + file.errorString());
    QString error;
    std::optional<Json> parsed = toolkit::json::tryParse(file.readAll(), &error);
    // Throwing here also stops write and remove before they reach saveFile, so a damaged file is
    // left as it is.
    if (!parsed || !parsed->is_object())
        throw SecureStoreError(QStringLiteral("the secret file is not readable: ")
                               + (parsed ? QStringLiteral("not an object") : error));
    return std::move(*parsed);
}

void saveFile(const QString &path, const Json &content)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw SecureStoreError(QStringLiteral("cannot create the folder of the secret file"));
    // The content goes to a temporary file that replaces the old one only in commit(), so an
    // interrupted save leaves the previous secrets in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw SecureStoreError(QStringLiteral("cannot write the secret file: ") + file.errorString());
    // Before any byte is written: the temporary file must never be readable by others.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw SecureStoreError(QStringLiteral("cannot make the secret file private"));
    file.write(toolkit::json::dumpBytes(content));
    // commit() also fails when the write before it failed, which is why that result is not checked
    // separately.
    if (!file.commit())
        throw SecureStoreError(QStringLiteral("cannot write the secret file: ") + file.errorString());
}

// Listened to before it starts: a job may finish inside start().
QCoro::Task<> finishedOf(QKeychain::Job *job)
{
    // A QCoro task runs at once up to its first suspension, so the signal is connected when this
    // call returns and the caller may then start the job. The caller must keep the job alive until
    // the task is done.
    co_await qCoro(job, &QKeychain::Job::finished);
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    const KeychainJob<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_service));
    job->setKey(key);
    // The error and the text are read after "finished", so the job must not delete itself on that
    // signal.
    job->setAutoDelete(false);
    QCoro::Task<> finished = finishedOf(job.get());
    job->start();
    co_await std::move(finished);
    // A missing entry is an answer, not a failure, and must not reach throwFor.
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throwFor(*job);
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value)
{
    const KeychainJob<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_service));
    job->setKey(key);
    job->setTextData(value);
    job->setAutoDelete(false);
    QCoro::Task<> finished = finishedOf(job.get());
    job->start();
    co_await std::move(finished);
    if (job->error() != QKeychain::NoError)
        throwFor(*job);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    const KeychainJob<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_service));
    job->setKey(key);
    job->setAutoDelete(false);
    QCoro::Task<> finished = finishedOf(job.get());
    job->start();
    co_await std::move(finished);
    // An entry that is already gone is the wanted outcome, so removing a key twice succeeds.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throwFor(*job);
}

PrivateFileSecureStore::PrivateFileSecureStore(QString path) : m_path(std::move(path)) {}

QCoro::Task<std::optional<QString>> PrivateFileSecureStore::read(QString key)
{
    // The file is read during the call itself, without a suspension; an error is still thrown only
    // when the task is awaited.
    const Json content = loadFile(m_path);
    const Json *value = toolkit::json::member(content, toolkit::json::toStd(key));
    if (!value)
        co_return std::nullopt;
    if (!value->is_string())
        throw SecureStoreError(QStringLiteral("the secret file holds a value that is not text"));
    co_return toolkit::json::toQString(value->get<std::string>());
}

QCoro::Task<> PrivateFileSecureStore::write(QString key, QString value)
{
    // Load, change and save run without a suspension between them, so two writes on one thread
    // can't interleave and lose a key. The other keys are carried over from the loaded object.
    Json content = loadFile(m_path);
    content[toolkit::json::toStd(key)] = toolkit::json::toStd(value);
    saveFile(m_path, content);
    co_return;
}

QCoro::Task<> PrivateFileSecureStore::remove(QString key)
{
    if (!QFile::exists(m_path))
        co_return;
    Json content = loadFile(m_path);
    // When the key was not there, the file is not rewritten.
    if (content.erase(toolkit::json::toStd(key)) > 0)
        saveFile(m_path, content);
}

FallbackSecureStore::FallbackSecureStore(std::unique_ptr<SecureStore> primary,
                                         std::unique_ptr<SecureStore> fallback)
    : m_primary(std::move(primary)), m_fallback(std::move(fallback))
{
}

void FallbackSecureStore::switchToFallback(const SecureStoreUnavailable &why)
{
    // Several operations may be waiting on the keyring when it proves absent; each one ends up
    // here, and only the first logs.
    if (m_usingFallback)
        return;
    m_usingFallback = true;
    appLog(QStringLiteral("[SecureStorage] no keyring answered (") + why.message()
           + QStringLiteral("); using the private file fallback"));
}

QCoro::Task<std::optional<QString>> FallbackSecureStore::read(QString key)
{
    if (!m_usingFallback) {
        try {
            // A plain SecureStoreError passes through: answering from the file instead would make
            // a keyring that failed look like one that holds nothing.
            co_return co_await m_primary->read(key);
        } catch (const SecureStoreUnavailable &e) {
            // co_await is not allowed inside a catch handler, so this only sets the flag and the
            // file is asked after the block.
            switchToFallback(e);
        }
    }
    co_return co_await m_fallback->read(key);
}

QCoro::Task<> FallbackSecureStore::write(QString key, QString value)
{
    if (!m_usingFallback) {
        try {
            co_await m_primary->write(key, value);
            co_return;
        } catch (const SecureStoreUnavailable &e) {
            switchToFallback(e);
        }
    }
    // The keyring attempt was given copies, so key and value are still intact here.
    co_await m_fallback->write(key, value);
}

QCoro::Task<> FallbackSecureStore::remove(QString key)
{
    // Only the store in force is touched: after the switch, removals go to the file alone.
    if (!m_usingFallback) {
        try {
            co_await m_primary->remove(key);
            co_return;
        } catch (const SecureStoreUnavailable &e) {
            switchToFallback(e);
        }
    }
    co_await m_fallback->remove(key);
}

std::shared_ptr<SecureStore> makeDefaultSecureStore(const QString &dataDir)
{
    // Shared, so that all holders see the same switch to the file. The file itself is first
    // created by a write.
    return std::make_shared<FallbackSecureStore>(
        std::make_unique<KeychainSecureStore>(),
        std::make_unique<PrivateFileSecureStore>(QDir(dataDir).filePath(
            QStringLiteral("secure_session.json"))));
}

} // namespace auth
