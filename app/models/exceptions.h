#pragma once
// The application's own exceptions. Each carries its printed form as its message: that text is
// what logs and error toasts show, so it is fixed here, field by field.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>

namespace models {

// A span of time as whole hours, then minutes and seconds in two digits and six digits of
// microseconds: 0:00:30.000000 for 30 seconds.
QString printSpan(std::chrono::microseconds span);

class AppException : public std::exception {
public:
    // The printed form.
    [[nodiscard]] const QString &toString() const { return m_printed; }
    [[nodiscard]] const char *what() const noexcept override { return m_utf8.constData(); }

protected:
    explicit AppException(QString printed);

private:
    QString m_printed;
    QByteArray m_utf8;
};

// Thrown by the HTTP client's circuit breaker while it is open.
class CircuitOpenException : public AppException {
public:
    explicit CircuitOpenException(std::chrono::microseconds retryAfter);
    [[nodiscard]] std::chrono::microseconds retryAfter() const { return m_retryAfter; }

private:
    std::chrono::microseconds m_retryAfter;
};

// The inner error of a write that went into the offline queue instead of being sent.
class OfflineQueuedException : public AppException {
public:
    OfflineQueuedException();
};

// Refreshed tokens could not be stored. The cause is the printed form of what went wrong.
class TokenPersistException : public AppException {
public:
    explicit TokenPersistException(QString message, std::optional<QString> cause = std::nullopt);
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const std::optional<QString> &cause() const { return m_cause; }

private:
    QString m_message;
    std::optional<QString> m_cause;
};

// The device is offline or a batch cannot reach the server; the detail says why.
class ImportOfflineException : public AppException {
public:
    explicit ImportOfflineException(std::optional<QString> detail = std::nullopt);
    [[nodiscard]] const std::optional<QString> &detail() const { return m_detail; }

private:
    std::optional<QString> m_detail;
};

// A batch was refused because the session expired.
class ImportSessionExpiredException : public AppException {
public:
    ImportSessionExpiredException();
};

// The TickTick CSV export could not be read.
class TickTickParseException : public AppException {
public:
    explicit TickTickParseException(QString message);
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_message;
};

class UpdateInstallerException : public AppException {
public:
    explicit UpdateInstallerException(QString message);
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace models
