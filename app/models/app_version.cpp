#include "app/models/app_version.h"

MODELS_DEFINE_RECORD(models::AppVersionInfo);

namespace models {
namespace {

struct Version {
    QList<QStringView> core;       // major, minor, patch: digits only
    QList<QStringView> preRelease; // empty for a release
    QList<QStringView> build;      // empty without build metadata
};

bool isDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool isIdentifier(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c >= u'0' && c <= u'9') && !(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z')
            && c != u'-')
            return false;
    return true;
}

bool allIdentifiers(const QList<QStringView> &parts)
{
    for (QStringView p : parts)
        if (!isIdentifier(p))
            return false;
    return true;
}

std::optional<Version> parse(QStringView text)
{
    Version v;
    if (const qsizetype plus = text.indexOf(u'+'); plus >= 0) {
        v.build = text.sliced(plus + 1).split(u'.');
        if (!allIdentifiers(v.build))
            return std::nullopt;
        text = text.first(plus);
    }
    if (const qsizetype dash = text.indexOf(u'-'); dash >= 0) {
        v.preRelease = text.sliced(dash + 1).split(u'.');
        if (!allIdentifiers(v.preRelease))
            return std::nullopt;
        text = text.first(dash);
    }
    v.core = text.split(u'.');
    if (v.core.size() != 3)
        return std::nullopt;
    for (QStringView n : v.core)
        if (!isDigits(n))
            return std::nullopt;
    return v;
}

// Digit strings of any length, compared as numbers without converting them (no overflow).
int compareNumbers(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == u'0')
        a = a.sliced(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.sliced(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int sign(int x)
{
    return (x > 0) - (x < 0);
}

// Dot-separated identifiers: numbers as numbers and below texts, texts by character codes, a
// prefix first.
int compareIdentifiers(const QList<QStringView> &a, const QList<QStringView> &b)
{
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        const QStringView x = a[i];
        const QStringView y = b[i];
        const bool xNumeric = isDigits(x);
        const bool yNumeric = isDigits(y);
        int c = 0;
        if (xNumeric && yNumeric)
            c = compareNumbers(x, y);
        else if (xNumeric != yNumeric)
            c = xNumeric ? -1 : 1; // numeric identifiers rank below alphanumeric ones
        else
            c = sign(x.compare(y)); // ASCII order
        if (c)
            return c;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int compare(const Version &a, const Version &b)
{
    for (int i = 0; i < 3; ++i)
        if (const int c = compareNumbers(a.core[i], b.core[i]))
            return c;
    // A release ranks above its own pre-releases.
    if (a.preRelease.isEmpty() != b.preRelease.isEmpty())
        return int(a.preRelease.isEmpty()) - int(b.preRelease.isEmpty());
    if (const int c = compareIdentifiers(a.preRelease, b.preRelease))
        return c;
    // Builds of one version: the one without metadata first, then by their metadata.
    if (a.build.isEmpty() != b.build.isEmpty())
        return int(b.build.isEmpty()) - int(a.build.isEmpty());
    return compareIdentifiers(a.build, b.build);
}

Version parsed(QStringView text)
{
    if (auto version = parse(text))
        return *version;
    throw VersionFormatError("not a semantic version: \"" + text.toString().toStdString() + "\"");
}

} // namespace

int compareVersions(QStringView a, QStringView b)
{
    const Version x = parsed(a);
    const Version y = parsed(b);
    return sign(compare(x, y));
}

UpdateStatus decideUpdateStatus(qint64 cohort, const AppVersionInfo &info, QStringView current)
{
    const Version running = parsed(current);
    const Version minimum = parsed(info.minSupportedVersion);
    const Version latest = parsed(info.latestVersion);
    if (compare(running, minimum) < 0)
        return UpdateStatus::forced;
    if (compare(running, latest) < 0 && cohort < info.rolloutPercentage)
        return UpdateStatus::optional;
    return UpdateStatus::upToDate;
}

} // namespace models
