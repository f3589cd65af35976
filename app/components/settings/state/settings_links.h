#pragma once
// How settings rows open what lies outside the application: a link text is read as an address
// first (a text that is none shows the notice and nothing is tried), then handed to the system's
// handler, which opens web, mail and phone links only; a link that cannot be opened shows the
// caller's text, or "Could not open that link.".

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace toolkit::state {
class Container;
}

namespace settings {

inline const QString kLinkNotOpened = QStringLiteral("Could not open that link.");

// True when the link was opened.
QCoro::Task<bool> openLinkText(toolkit::state::Container &container, QString link,
                               std::optional<QString> failureText = std::nullopt);
QCoro::Task<bool> launchLink(toolkit::state::Container &container, QUrl url,
                             std::optional<QString> failureText = std::nullopt);

// Not awaited: for a row's tap.
void openLinkTextDetached(toolkit::state::Container &container, const QString &link,
                          std::optional<QString> failureText = std::nullopt);

} // namespace settings
