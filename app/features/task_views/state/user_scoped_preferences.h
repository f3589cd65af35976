#pragma once
// Values kept on this device per user, under prefix + "u_" + the user id + "_" + key, the user
// being the preference scope's (before the sign-in settles, the last active user). The component
// name only names the log lines.

#include "toolkit/state/state.h"

#include <QString>

#include <optional>

namespace task_views {

// None without a user, without a store, or when the stored value is no text (logged as
// "<component>: cache read failed: "). A build that reads watches the scope, so it reads again
// when the user or the sign-in's status changes.
[[nodiscard]] std::optional<QString> readUserScopedString(const toolkit::state::Ref &ref, const QString &key,
                                                          const QString &component, const QString &prefix);
// Nothing written without a user or a store; a failure is logged. Never throws.
void writeUserScopedString(const toolkit::state::Ref &ref, const QString &key, const QString &component,
                           const QString &prefix, const QString &text);

namespace title_parsing {

inline constexpr const char *kPrefix = "title_parsing_";

[[nodiscard]] std::optional<QString> readText(const toolkit::state::Ref &ref, const QString &component,
                                              const QString &key);
// Exactly "true" or "false"; anything else is none.
[[nodiscard]] std::optional<bool> readFlag(const toolkit::state::Ref &ref, const QString &component,
                                           const QString &key);
void writeValue(const toolkit::state::Ref &ref, const QString &component, const QString &key,
                const QString &text);

} // namespace title_parsing

} // namespace task_views
