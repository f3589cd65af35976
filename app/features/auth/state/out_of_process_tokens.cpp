/*
 * Each function is a coroutine through its co_return alone, so callers can await it though nothing
 * is ever kept.
 */
#include "app/features/auth/state/out_of_process_tokens.h"

namespace auth {

QCoro::Task<std::optional<TokenPair>> readOutOfProcessTokens()
{
    co_return std::nullopt;
}

QCoro::Task<> shareTokensWithOtherProcesses(QString accessToken, QString refreshToken)
{
    Q_UNUSED(accessToken);
    Q_UNUSED(refreshToken);
    co_return;
}

QCoro::Task<> clearOutOfProcessTokens()
{
    co_return;
}

} // namespace auth
