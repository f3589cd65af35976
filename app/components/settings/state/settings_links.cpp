/*
 * Opens links given as text or as a URL and reports failures as error toasts. Text is checked
 * first and then goes through launchLink, which hands the opener a toast callback; the detached
 * form runs the same path without a caller waiting.
 */
#include "app/components/settings/state/settings_links.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/services/external_link.h"
#include "toolkit/async/detached.h"

namespace settings {

QCoro::Task<bool> openLinkText(toolkit::state::Container &container, QString link,
                               std::optional<QString> failureText)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    // A bare word such as "terms" parses as a valid relative URL, so the scheme is checked as
    // well.
    if (link.trimmed().isEmpty() || !url.isValid() || url.scheme().isEmpty()) {
        feedback::showErrorToast(container, failureText.value_or(kLinkNotOpened), {},
                                 services::kExternalLinkToastDuration);
        co_return false;
    }
    co_return co_await launchLink(container, url, std::move(failureText));
}

QCoro::Task<bool> launchLink(toolkit::state::Container &container, QUrl url, std::optional<QString> failureText)
{
    // The callback holds a plain pointer, so the container must outlive the opening.
    toolkit::state::Container *state = &container;
    services::ErrorToast toast = [state](const QString &text, std::chrono::milliseconds duration) {
        feedback::showErrorToast(*state, text, {}, duration);
    };
    co_return co_await services::openExternalLink(std::move(toast), std::move(url), std::move(failureText));
}

void openLinkTextDetached(toolkit::state::Container &container, const QString &link,
                          std::optional<QString> failureText)
{
    // The lambda captures nothing: its closure is gone after this statement, while parameters live
    // on in the coroutine frame.
    toolkit::async::runDetached(
        [](toolkit::state::Container *state, QString text, std::optional<QString> failure) -> QCoro::Task<> {
            (void)co_await openLinkText(*state, std::move(text), std::move(failure));
        }(&container, link, std::move(failureText)),
        QStringLiteral("[ExternalLink] "));
}

} // namespace settings
