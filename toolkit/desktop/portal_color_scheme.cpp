/*
 * Reads the colour preference over the session bus in two ways: a blocking call on request and a
 * signal subscription made at construction. Both pass the raw value through darkFromColorScheme,
 * so a read and a change notice give the same answer for the same setting. No answer is cached.
 */
#include "toolkit/desktop/portal_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace toolkit::desktop {

namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kPortalSettings[] = "org.freedesktop.portal.Settings";
constexpr char kAppearance[] = "org.freedesktop.appearance";
constexpr char kColorScheme[] = "color-scheme";
// A portal that does not answer by then is taken to say nothing; start-up must not wait on it.
constexpr int kReadTimeoutMs = 500;

// Peels layers until something other than a QDBusVariant is left; a plain value comes back
// unchanged.
QVariant unwrap(QVariant value)
{
    // The portal answers a variant inside a variant.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

std::optional<bool> darkFromColorScheme(const QVariant &value)
{
    // Callers pass values with differing numbers of wrappers, so they are all removed here. A
    // value that is no number gives none, as does a number other than 1 or 2, for example 0 or 3.
    const QVariant plain = unwrap(value);
    bool ok = false;
    const uint scheme = plain.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (scheme == 1)
        return true;
    if (scheme == 2)
        return false;
    return std::nullopt;
}

std::unique_ptr<ColorSchemeSource> portalColorScheme()
{
    return std::make_unique<PortalColorScheme>();
}

PortalColorScheme::PortalColorScheme()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus nothing is connected and changes() stays silent. The SLOT text is matched at
    // run time, so it must follow the slot's name and parameter types.
    if (bus.isConnected())
        bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                    QString::fromLatin1(kPortalSettings), QStringLiteral("SettingChanged"), this,
                    SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

std::optional<bool> PortalColorScheme::prefersDark()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
        QString::fromLatin1(kPortalSettings), QStringLiteral("Read"));
    call << QString::fromLatin1(kAppearance) << QString::fromLatin1(kColorScheme);
    // Blocks the calling thread until the reply or the timeout. A timeout or a missing portal
    // comes back as an error message, which the type check turns into none.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReadTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return darkFromColorScheme(reply.arguments().constFirst());
}

void PortalColorScheme::onSettingChanged(const QString &group, const QString &key,
                                         const QDBusVariant &value)
{
    // The signal also reports other settings, so both group and key must match.
    if (group != QLatin1String(kAppearance) || key != QLatin1String(kColorScheme))
        return;
    // Passed on without comparison to the last answer, so listeners may get the same one twice.
    m_changes.add(darkFromColorScheme(value.variant()));
}

} // namespace toolkit::desktop
