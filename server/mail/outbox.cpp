/*
 * Appends mails to a file of JSON lines and reads them back by address. One mutex serves both
 * directions, so a reader in this Outbox never meets a line half written by send. A failed write
 * is cut off again before send throws.
 */
#include "server/mail/outbox.h"

#include <QDateTime>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace server {

namespace {

using toolkit::json::Json;

bool writeAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    // A write may take only part of the bytes, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += std::size_t(written);
    }
    return true;
}

} // namespace

Outbox::Outbox(const QString &dataDir)
    : m_path((dataDir + QStringLiteral("/outbox.jsonl")).toStdString())
{
}

void Outbox::send(const Mail &mail)
{
    Json line = Json::object();
    line["sent_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    line["to"] = mail.to;
    line["kind"] = mail.kind;
    line["subject"] = mail.subject;
    line["text"] = mail.text;
    line["secret"] = mail.secret;
    if (!mail.link.empty())
        line["link"] = mail.link;
    const std::string bytes = toolkit::json::dump(line) + '\n';

    std::lock_guard lock(m_mutex);
    // The mode applies only when the file is created, hence the check of an existing one below:
    // 0644 & 077 leaves 044, so it is tightened.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot open " + m_path + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0)
        ::fchmod(fd, 0600); // made by hand or loosened: the mails carry sign-in secrets
    // The length before the write is the point to cut back to.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    // A failed fsync counts as a failed write, so the mail is cut off as well.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Cut a torn line off; should that fail too, the reader skips it.
    if (!written && before >= 0 && ::ftruncate(fd, before) != 0)
        std::fprintf(stderr, "varnoset-server: a torn line stays in %s (ignored)\n", m_path.c_str());
    ::close(fd);
    // Thrown only after the close, so a failure leaks no descriptor.
    if (!written)
        throw std::runtime_error("cannot write " + m_path);
    std::fprintf(stderr, "varnoset-server: mail \"%s\" to %s put in the outbox\n", mail.kind.c_str(),
                 mail.to.c_str());
}

Json Outbox::mailsTo(const std::string &to) const
{
    Json mails = Json::array();
    std::lock_guard lock(m_mutex);
    // If the file does not exist yet, the loop never runs and the answer is an empty array.
    std::ifstream file(m_path);
    std::string text;
    while (std::getline(file, text)) {
        std::optional<Json> mail = toolkit::json::tryParse(std::string_view(text));
        if (!mail || !mail->is_object())
            continue;
        const Json *address = toolkit::json::member(*mail, "to");
        // An empty `to` also takes objects without an address; otherwise the match is exact,
        // letter case included.
        if (to.empty() || (address && address->is_string() && address->get<std::string>() == to))
            mails.push_back(std::move(*mail));
    }
    return mails;
}

} // namespace server
