/*
 * Turns account data into display text and checks what is typed into the account dialogs, without
 * keeping state between calls or doing any I/O. A device label comes from ordered marker tables:
 * an agent in our own format is parsed from its start, another one is searched for browser and
 * platform markers, and an unknown one falls back to its first word. The field checks return the
 * message to show, or nothing when the input passes. They differ in whether they trim, so one
 * cannot simply stand in for another.
 */
#include "app/features/auth/state/account_rules.h"

#include <QRegularExpression>
#include <QStringMatcher>

#include <array>
#include <utility>

namespace auth {

namespace {

// The text to look for and the name to show for it. Both are read as Latin-1, so table entries
// have to stay within that range.
struct Marker {
    const char *marker;
    const char *name;
};

// The order matters, as the first hit wins: Edge and Opera agents also contain "Chrome/" and
// "Safari/", and Chrome's contain "Safari/". With "Safari/" first, all of these would be shown as
// Safari.
constexpr std::array kBrowsers{Marker{"Edg/", "Edge"}, Marker{"OPR/", "Opera"},
                               Marker{"Firefox/", "Firefox"}, Marker{"Chrome/", "Chrome"},
                               Marker{"Safari/", "Safari"}};
// Specific markers come first here too: iPhone and iPad agents also mention "Mac OS X", and
// Android agents usually mention "Linux".
constexpr std::array kPlatforms{Marker{"iPhone", "iPhone"},    Marker{"iPad", "iPad"},
                                Marker{"Android", "Android"},  Marker{"Windows", "Windows"},
                                Marker{"Mac OS X", "macOS"},   Marker{"Macintosh", "macOS"},
                                Marker{"CrOS", "ChromeOS"},    Marker{"Linux", "Linux"}};
// Compared with the whole platform key, not searched for, so the order has no effect.
constexpr std::array kOwnPlatforms{Marker{"windows", "Windows"}, Marker{"macos", "macOS"},
                                   Marker{"ios", "iOS"},         Marker{"android", "Android"},
                                   Marker{"linux", "Linux"},     Marker{"fuchsia", "Fuchsia"}};

// Sessions lists run every agent through all markers: each marker's search table is built once.
template<std::size_t N>
const std::array<QStringMatcher, N> &matchersFor(const std::array<Marker, N> &markers)
{
    // There is one static per array length, filled from the first table passed. The browser table
    // has 5 entries and the platform table 8, so they get separate matchers; two tables searched
    // this way must not have the same length.
    static const std::array<QStringMatcher, N> matchers = [&markers] {
        std::array<QStringMatcher, N> built;
        for (std::size_t i = 0; i < N; ++i)
            built[i].setPattern(QString::fromLatin1(markers[i].marker));
        return built;
    }();
    return matchers;
}

template<std::size_t N>
std::optional<QString> firstMarker(QStringView text, const std::array<Marker, N> &markers)
{
    const std::array<QStringMatcher, N> &matchers = matchersFor(markers);
    // Table order decides, not the position in the text: "Chrome/120 Safari/537 Edg/120" gives
    // "Edge", because "Edg/" is tried first. The search is case-sensitive.
    for (std::size_t i = 0; i < N; ++i) {
        if (matchers[i].indexIn(text) >= 0)
            return QString::fromLatin1(markers[i].name);
    }
    return std::nullopt;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Our own User-Agent, "Varnoset/1.0 (Qt; linux)": the product name and the platform key, read
// from the start of the text.
std::optional<std::pair<QString, QString>> ownAgentForm(QStringView text)
{
    // In the example above, the name ends at the slash at index 8, the version runs to the blank
    // at 12, "(Qt;" starts at 13 and the key covers 18 to 22, with the closing bracket at 23. A
    // mismatch at any step returns nothing, and the caller then goes on to the general markers.
    qsizetype at = 0;
    const qsizetype size = text.size();
    if (size == 0 || !isWordChar(text[0]))
        return std::nullopt;
    while (at < size && (isWordChar(text[at]) || text[at] == QLatin1Char('.') || text[at] == QLatin1Char('-')))
        ++at;
    if (at >= size || text[at] != QLatin1Char('/'))
        return std::nullopt;
    const QStringView name = text.left(at);
    // Skips the slash and whatever follows it up to a blank; the version itself is not checked.
    while (at < size && !text[at].isSpace())
        ++at;
    while (at < size && text[at].isSpace())
        ++at;
    if (!text.mid(at).startsWith(QLatin1String("(Qt;")))
        return std::nullopt;
    at += 4;
    while (at < size && text[at].isSpace())
        ++at;
    const qsizetype keyStart = at;
    while (at < size && text[at] >= QLatin1Char('a') && text[at] <= QLatin1Char('z'))
        ++at;
    // The key must be non-empty, lower-case ASCII and directly followed by the bracket: "(Qt;
    // Linux)" and "(Qt; linux x)" are both refused.
    if (at == keyStart || at >= size || text[at] != QLatin1Char(')'))
        return std::nullopt;
    return std::pair{name.toString(), text.mid(keyStart, at - keyStart).toString()};
}

const QString kUnknownDevice = QStringLiteral("Unknown device");

} // namespace

QString deviceLabel(const std::optional<QString> &userAgent)
{
    // A missing agent and a blank one are treated alike.
    const QString text = userAgent.value_or(QString()).trimmed();
    if (text.isEmpty())
        return kUnknownDevice;
    QString name;
    std::optional<QString> platform;
    if (const auto own = ownAgentForm(text)) {
        name = own->first;
        const QString &key = own->second;
        // A key that is not in the table leaves the platform unset, and the label is then the name
        // alone.
        for (const Marker &m : kOwnPlatforms) {
            if (key == QLatin1String(m.marker))
                platform = QString::fromLatin1(m.name);
        }
    } else {
        if (const std::optional<QString> browser = firstMarker(text, kBrowsers)) {
            name = *browser;
        } else {
            // Without a known browser, the text up to the first slash or blank is the name:
            // "MyTool/2.1 (Linux)" becomes "MyTool on Linux". A text starting with a slash has no
            // name and counts as unknown; one longer than 24 is cut there and gets an ellipsis.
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
    // Skipping empty parts makes a blank name yield no words at all. "north sea crew" has three,
    // and the middle one is ignored: "NC".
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
    // Converting to UTC can change the month: 1 March 2024, 01:00 at +02:00, is still February
    // there. Months count from 1, hence the subtraction for the table.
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
    // Seven characters fail and eight pass; blanks count, as nothing is trimmed.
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
    // The account type alone picks the proof: with a password, the code is ignored even if one was
    // entered. The password is not trimmed, since blanks may belong to it.
    if (hasPassword) {
        if (password.isEmpty())
            return {std::nullopt, QStringLiteral("Enter your password to confirm")};
        return {DeletionCredentials{std::nullopt, password}, std::nullopt};
    }
    const QString trimmed = code.trimmed();
    // Only the length is tested. The message depends on whether a code has been sent, so a user
    // without one is told to request it first.
    if (trimmed.size() != kDeletionCodeLength) {
        return {std::nullopt, codeSent ? QStringLiteral("Enter the 6-digit code from your email")
                                       : QStringLiteral("Send yourself a code first, then enter it here")};
    }
    return {DeletionCredentials{trimmed, std::nullopt}, std::nullopt};
}

std::optional<QString> checkDeletionWord(const QString &word)
{
    // Case counts, surrounding blanks do not: " DELETE " passes, "delete" fails.
    if (word.trimmed() != QLatin1String("DELETE"))
        return QStringLiteral("Type DELETE exactly to confirm");
    return std::nullopt;
}

QString deletionErrorText(const api::ApiRequestError &error, const QString &fallback)
{
    // Tested before the message is used, because "OFFLINE_QUEUED" is an internal mark and must not
    // appear on screen.
    if (error.message() == QLatin1String("OFFLINE_QUEUED") || error.isNetworkError())
        return kOfflineDeletionText;
    return error.message().isEmpty() ? fallback : error.message();
}

} // namespace auth
