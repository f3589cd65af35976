/*
 * Opens addresses through one replaceable launcher and reports success as a bool. Text links pass
 * through openUrlText, which parses them and goes on to launchExternalUrl; openExternalLink adds a
 * toast on failure. The scheme check sits in launchExternalUrl, so each of these paths meets it
 * before the launcher runs. The launcher and the link handler are process-wide function-local
 * statics, created on first use.
 */
#include "app/core/services/external_link.h"

#include "plugins/url_launcher/url_launcher_plugin.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QDesktopServices>

namespace services {

namespace {

UrlLauncher &launcher()
{
    static UrlLauncher current = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return current;
}

// A password written into an address stays out of the log.
QString printable(const QUrl &url)
{
    return url.toString(QUrl::RemovePassword);
}

} // namespace

UrlLauncherOverride::UrlLauncherOverride(UrlLauncher replacement)
    : m_previous(std::exchange(launcher(), std::move(replacement)))
{
}

UrlLauncherOverride::~UrlLauncherOverride()
{
    // Puts back what was current at construction, so nested overrides must end in reverse order of
    // their creation.
    launcher() = std::move(m_previous);
}

bool isLaunchableUrl(const QUrl &url)
{
    return plugins::url_launcher::isLaunchable(url);
}

QCoro::Task<bool> launchExternalUrl(QUrl url)
{
    if (!isLaunchableUrl(url)) {
        appLog(QStringLiteral("[ExternalLink] refused to open ") + printable(url));
        co_return false;
    }
    try {
        // An empty launcher, possible through an override, gives false here instead of throwing on
        // the call.
        co_return launcher() && launcher()(url);
    } catch (...) {
        appLog(QStringLiteral("[ExternalLink] launch failed for ") + printable(url)
               + QStringLiteral(": ")
               + toolkit::async::describeException(std::current_exception()));
        co_return false;
    }
}

QCoro::Task<bool> openUrlText(std::optional<QString> link)
{
    if (!link)
        co_return false;
    // Strict parsing makes malformed text invalid, where Qt's default tolerant mode would try to
    // repair it.
    const QUrl url(*link, QUrl::StrictMode);
    if (!url.isValid() || !isLaunchableUrl(url))
        co_return false;
    co_return co_await launchExternalUrl(url);
}

namespace {

OutsideLinkHandler &linkHandler()
{
    // Until setOutsideLinkHandler is called, links go to openUrlText.
    static OutsideLinkHandler handler = openUrlText;
    return handler;
}

} // namespace

void setOutsideLinkHandler(OutsideLinkHandler handler)
{
    linkHandler() = std::move(handler);
}

const OutsideLinkHandler &outsideLinkHandler()
{
    // A reference to the live handler, so a later set shows through it.
    return linkHandler();
}

QCoro::Task<bool> openExternalLink(ErrorToast toast, QUrl url, std::optional<QString> failureText)
{
    const bool ok = co_await launchExternalUrl(std::move(url));
    // An empty toast is skipped and the result still returned; the default text stands in only for
    // nullopt.
    if (!ok && toast)
        toast(failureText.value_or(QStringLiteral("Could not open that link.")),
              kExternalLinkToastDuration);
    co_return ok;
}

} // namespace services
