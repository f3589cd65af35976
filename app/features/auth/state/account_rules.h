#pragma once
// The account screens' pure rules: a session's device name, a name's initials, the "Member
// since" line, the dialogs' field checks, the deletion proof and the deletion error text.

#include "app/core/api/api_error.h"
#include "toolkit/time/timestamp.h"

#include <QString>

#include <optional>

namespace auth {

// "Varnoset on Linux", "Edge on Windows", "Unknown device", ...
[[nodiscard]] QString deviceLabel(const std::optional<QString> &userAgent);

// "?" without a word, one upper-case letter for one word, else first and last word's initials.
[[nodiscard]] QString avatarInitials(const std::optional<QString> &displayName);

// "Member since March 2024": month and year as the server wrote the moment (UTC).
[[nodiscard]] QString memberSinceText(const toolkit::time::Timestamp &createdAt);

// The e-mail dialog's check of the trimmed address: "Required" or "Enter a valid email".
[[nodiscard]] std::optional<QString> validateNewEmail(const QString &text);
// "Required" for an empty text (not trimmed).
[[nodiscard]] std::optional<QString> validateRequired(const QString &text);
// The new password of the change form: "Required", "At least 8 characters".
[[nodiscard]] std::optional<QString> validateChangedPassword(const QString &text);
// "Required", "Passwords do not match" (compared as typed).
[[nodiscard]] std::optional<QString> validateChangedConfirmation(const QString &text,
                                                                 const QString &password);

inline constexpr int kDeletionCodeLength = 6;

// Exactly one of the two is set.
struct DeletionCredentials final {
    std::optional<QString> code;
    std::optional<QString> password;
    friend bool operator==(const DeletionCredentials &, const DeletionCredentials &) = default;
};

struct DeletionProof final {
    std::optional<DeletionCredentials> credentials;
    // Set when there are no credentials.
    std::optional<QString> error;
};

// The password as typed for a password account; the trimmed 6-character code otherwise.
[[nodiscard]] DeletionProof collectDeletionCredentials(bool hasPassword, const QString &password,
                                                       const QString &code, bool codeSent);
// "Type DELETE exactly to confirm" unless the trimmed word is "DELETE".
[[nodiscard]] std::optional<QString> checkDeletionWord(const QString &word);

inline const QString kOfflineDeletionText = QStringLiteral(
    "You appear to be offline, and this can't be done offline. Try again once you reconnect.");

// The offline text for a queued or network failure; else its message, or the fallback when empty.
[[nodiscard]] QString deletionErrorText(const api::ApiRequestError &error, const QString &fallback);

} // namespace auth
