#include "app/models/app_version.h"

MODELS_DEFINE_RECORD(models::AppVersionInfo);

namespace models {
namespace {

struct Version {
    QList<QStringView> core;       // major, minor, patch: digits only
    QList<QStringView> preRelease; // empty for a release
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
    text = text.trimmed();
    if (const qsizetype plus = text.indexOf(u'+'); plus >= 0) {
        // Build metadata has no part in precedence, but must be well formed.
        if (!allIdentifiers(text.sliced(plus + 1).split(u'.')))
            return std::nullopt;
        text = text.first(plus);
    }
    Version v;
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

int compare(const Version &a, const Version &b)
{
    for (int i = 0; i < 3; ++i)
        if (const int c = compareNumbers(a.core[i], b.core[i]))
            return c;
    // A release ranks above its own pre-releases.
    if (a.preRelease.isEmpty() || b.preRelease.isEmpty())
        return int(a.preRelease.isEmpty()) - int(b.preRelease.isEmpty());
    for (qsizetype i = 0; i < a.preRelease.size() && i < b.preRelease.size(); ++i) {
        const QStringView x = a.preRelease[i];
        const QStringView y = b.preRelease[i];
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
    if (a.preRelease.size() == b.preRelease.size())
        return 0;
    return a.preRelease.size() < b.preRelease.size() ? -1 : 1;
}

} // namespace

std::optional<int> compareVersions(QStringView a, QStringView b)
{
    const auto x = parse(a);
    const auto y = parse(b);
    if (!x || !y)
        return std::nullopt;
    return sign(compare(*x, *y));
}

UpdateStatus updateStatusFor(const AppVersionInfo &manifest, QStringView installedVersion,
                             qint64 cohort)
{
    const auto toMinimum = compareVersions(installedVersion, manifest.minSupportedVersion);
    const auto toLatest = compareVersions(installedVersion, manifest.latestVersion);
    if (!toMinimum || !toLatest)
        return UpdateStatus::checkFailed;
    if (*toMinimum < 0)
        return UpdateStatus::forced;
    if (*toLatest < 0 && cohort < manifest.rolloutPercentage)
        return UpdateStatus::optional;
    return UpdateStatus::upToDate;
}

} // namespace models
