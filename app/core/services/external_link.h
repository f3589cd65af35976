#pragma once
// Opening addresses outside the application (web pages, mail and phone links) in the system's
// own handler. Addresses often come from stored text, so only web, mail and phone schemes are
// handed to the platform.

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

namespace services {

// Opens the address in an external application; true when the platform could.
using UrlLauncher = std::function<bool(const QUrl &)>;

// Replaces the platform launcher while it lives (tests observe what would be opened).
class UrlLauncherOverride final {
public:
    explicit UrlLauncherOverride(UrlLauncher launcher);
    ~UrlLauncherOverride();
    UrlLauncherOverride(const UrlLauncherOverride &) = delete;
    UrlLauncherOverride &operator=(const UrlLauncherOverride &) = delete;

private:
    UrlLauncher m_previous;
};

// "http", "https", "mailto" and "tel"; anything else (file, custom handlers) is refused.
[[nodiscard]] bool isLaunchableUrl(const QUrl &url);

// True when the platform opened it; never fails.
QCoro::Task<bool> launchExternalUrl(QUrl url);

// A link text from rendered content: false for none or an address that does not parse or is
// refused, else what launchExternalUrl answers.
QCoro::Task<bool> openUrlText(std::optional<QString> link);

// How links the user activates in rendered text are opened; the start-up sets it.
using OutsideLinkHandler = std::function<QCoro::Task<bool>(std::optional<QString>)>;
void setOutsideLinkHandler(OutsideLinkHandler handler);
[[nodiscard]] const OutsideLinkHandler &outsideLinkHandler();

// Shows an error notice of the current screen: text and how long it stays.
using ErrorToast = std::function<void(const QString &text, std::chrono::milliseconds duration)>;

inline constexpr std::chrono::milliseconds kExternalLinkToastDuration{4000};

// As launchExternalUrl, and on false shows the failure text (or "Could not open that link.").
QCoro::Task<bool> openExternalLink(ErrorToast toast, QUrl url,
                                   std::optional<QString> failureText = std::nullopt);

} // namespace services
