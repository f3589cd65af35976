#pragma once
// The key-value store that keeps the session: the desktop keyring, or a private file where no
// keyring answers. A missing key reads as none; a store that cannot answer throws, so that
// "nothing stored" and "could not look" stay apart.

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace auth {

// The store failed; nothing can be said about what it holds.
class SecureStoreError : public std::runtime_error {
public:
    explicit SecureStoreError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_message;
};

// No keyring service exists on this desktop at all (headless sessions, CI).
class SecureStoreUnavailable : public SecureStoreError {
public:
    using SecureStoreError::SecureStoreError;
};

class SecureStore {
public:
    virtual ~SecureStore() = default;
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    [[nodiscard]] virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing a key that is not there succeeds.
    [[nodiscard]] virtual QCoro::Task<> remove(QString key) = 0;
};

// The desktop keyring over the Secret Service.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Varnoset"));
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

// One JSON object in a file only its owner may read or write (0600). A file that exists but
// cannot be read or parsed is an error, never an empty store, and is not overwritten.
class PrivateFileSecureStore final : public SecureStore {
public:
    explicit PrivateFileSecureStore(QString path);
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    [[nodiscard]] const QString &path() const { return m_path; }

private:
    QString m_path;
};

// The keyring first; once it reports that no keyring exists, the private file for the rest of
// the process, said once in the log.
class FallbackSecureStore final : public SecureStore {
public:
    FallbackSecureStore(std::unique_ptr<SecureStore> primary, std::unique_ptr<SecureStore> fallback);
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;
    [[nodiscard]] bool usingFallback() const { return m_usingFallback; }

private:
    void switchToFallback(const SecureStoreUnavailable &why);

    std::unique_ptr<SecureStore> m_primary;
    std::unique_ptr<SecureStore> m_fallback;
    bool m_usingFallback = false;
};

// The keyring with "secure_session.json" in the data folder as its fallback.
[[nodiscard]] std::shared_ptr<SecureStore> makeDefaultSecureStore(const QString &dataDir);

} // namespace auth
