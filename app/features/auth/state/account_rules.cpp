#include "app/features/auth/state/account_rules.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace auth {

namespace {

// Our own User-Agent: "Varnoset/1.0 (Qt; linux)".
const QRegularExpression &ownAgentForm()
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(\w[\w.\-]*)/\S*\s*\(Qt;\s*([a-z]+)\))"));
    return form;
}

struct Marker {
    const char *marker;
    const char *name;
};

constexpr std::array kBrowsers{Marker{"Edg/", "Edge"}, Marker{"OPR/", "Opera"},
                               Marker{"Firefox/", "Firefox"}, Marker{"Chrome/", "Chrome"},
                               Marker{"Safari/", "Safari"}};
constexpr std::array kPlatforms{Marker{"iPhone", "iPhone"},    Marker{"iPad", "iPad"},
                                Marker{"Android", "Android"},  Marker{"Windows", "Windows"},
                                Marker{"Mac OS X", "macOS"},   Marker{"Macintosh", "macOS"},
                                Marker{"CrOS", "ChromeOS"},    Marker{"Linux", "Linux"}};
constexpr std::array kOwnPlatforms{Marker{"windows", "Windows"}, Marker{"macos", "macOS"},
                                   Marker{"ios", "iOS"},         Marker{"android", "Android"},
                                   Marker{"linux", "Linux"},     Marker{"fuchsia", "Fuchsia"}};

template<std::size_t N>
std::optional<QString> firstMarker(const QString &text, const std::array<Marker, N> &markers)
{
    for (const Marker &m : markers) {
        if (text.contains(QLatin1String(m.marker), Qt::CaseSensitive))
            return QString::fromLatin1(m.name);
    }
    return std::nullopt;
}

const QString kUnknownDevice = QStringLiteral("Unknown device");

} // namespace

QString deviceLabel(const std::optional<QString> &userAgent)
{
    const QString text = userAgent.value_or(QString()).trimmed();
    if (text.isEmpty())
        return kUnknownDevice;
    QString name;
    std::optional<QString> platform;
    // Most agents are browsers': the pattern runs only where our own form can be.
    const bool mayBeOwn = text.contains(QLatin1String("(Qt;"));
    const QRegularExpressionMatch own =
        mayBeOwn ? ownAgentForm().match(text) : QRegularExpressionMatch();
    if (mayBeOwn && own.hasMatch()) {
        name = own.captured(1);
        const QString key = own.captured(2);
        for (const Marker &m : kOwnPlatforms) {
            if (key == QLatin1String(m.marker))
                platform = QString::fromLatin1(m.name);
        }
    } else {
        if (const std::optional<QString> browser = firstMarker(text, kBrowsers)) {
            name = *browser;
        } else {
            qsizetype end = 0;
            while (end < text.size() && text.at(end) != QLatin1Char('/') && !text.at(end).isSpace())
                ++end;
            name = text.left(end);
            if (name.isEmpty())
                name = kUnknownDevice;
            else if (name.size() > 24)
                name = name.left(24) + QStringLiteral("…");
        }
        platform = firstMarker(text, kPlatforms);
    }
    return platform ? name + QStringLiteral(" on ") + *platform : name;
}

QString avatarInitials(const std::optional<QString> &displayName)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words =
        displayName.value_or(QString()).trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    if (words.size() == 1)
        return words.first().left(1).toUpper();
    return (words.first().left(1) + words.last().left(1)).toUpper();
}

QString memberSinceText(const toolkit::time::Timestamp &createdAt)
{
    static const std::array<const char *, 12> months{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    const auto fields = createdAt.toUtc().fields();
    return QStringLiteral("Member since %1 %2")
        .arg(QString::fromLatin1(months.at(std::size_t(fields.month - 1))))
        .arg(fields.year, 4, 10, QLatin1Char('0'));
}

std::optional<QString> validateNewEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Required");
    if (!pattern.match(trimmed).hasMatch())
        return QStringLiteral("Enter a valid email");
    return std::nullopt;
}

std::optional<QString> validateRequired(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Required");
    return std::nullopt;
}

std::optional<QString> validateChangedPassword(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Required");
    if (text.size() < 8)
        return QStringLiteral("At least 8 characters");
    return std::nullopt;
}

std::optional<QString> validateChangedConfirmation(const QString &text, const QString &password)
{
    if (text.isEmpty())
        return QStringLiteral("Required");
    if (text != password)
        return QStringLiteral("Passwords do not match");
    return std::nullopt;
}

DeletionProof collectDeletionCredentials(bool hasPassword, const QString &password,
                                         const QString &code, bool codeSent)
{
    if (hasPassword) {
        if (password.isEmpty())
            return {std::nullopt, QStringLiteral("Enter your password to confirm")};
        return {DeletionCredentials{std::nullopt, password}, std::nullopt};
    }
    const QString trimmed = code.trimmed();
    if (trimmed.size() != kDeletionCodeLength) {
        return {std::nullopt, codeSent ? QStringLiteral("Enter the 6-digit code from your email")
                                       : QStringLiteral("Send yourself a code first, then enter it here")};
    }
    return {DeletionCredentials{trimmed, std::nullopt}, std::nullopt};
}

std::optional<QString> checkDeletionWord(const QString &word)
{
    if (word.trimmed() != QLatin1String("DELETE"))
        return QStringLiteral("Type DELETE exactly to confirm");
    return std::nullopt;
}

QString deletionErrorText(const api::ApiRequestError &error, const QString &fallback)
{
    if (error.message() == QLatin1String("OFFLINE_QUEUED") || error.isNetworkError())
        return kOfflineDeletionText;
    return error.message().isEmpty() ? fallback : error.message();
}

} // namespace auth
