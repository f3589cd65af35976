#pragma once
// The server sends no mail: every mail it would send is appended as one JSON line to
// <data>/outbox.jsonl (owner-only, it holds links and codes), and only its kind and address
// reach the log.

#include "toolkit/json/json.h"

#include <QString>

#include <mutex>
#include <string>

namespace server {

struct Mail final {
    std::string to;
    std::string kind; // "verify_email", "password_reset", ...
    std::string subject;
    std::string text;
    std::string secret; // the token or code the mail carries
    std::string link;   // the address to open, when the mail has one
};

class Outbox final {
public:
    explicit Outbox(const QString &dataDir);

    // Appends the mail; throws std::runtime_error when it could not be written whole.
    void send(const Mail &mail);

    // The mails sent to `to` (every mail when empty), oldest first; lines that do not parse are
    // skipped.
    [[nodiscard]] toolkit::json::Json mailsTo(const std::string &to) const;

    [[nodiscard]] const std::string &path() const { return m_path; }

private:
    std::string m_path;
    mutable std::mutex m_mutex;
};

} // namespace server
