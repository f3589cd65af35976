#pragma once
// The hook through which a token pair could be shared with other processes of the product.
// This desktop build has no such store: writes and clears finish at once, reads find nothing.

#include "app/features/auth/state/jwt.h"

#include <QCoroTask>

#include <optional>

namespace auth {

[[nodiscard]] QCoro::Task<std::optional<TokenPair>> readOutOfProcessTokens();
[[nodiscard]] QCoro::Task<> shareTokensWithOtherProcesses(QString accessToken, QString refreshToken);
[[nodiscard]] QCoro::Task<> clearOutOfProcessTokens();

} // namespace auth
