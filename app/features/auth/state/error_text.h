#pragma once
// The printed form of a caught error for log lines.

#include "app/features/auth/state/secure_store.h"
#include "app/models/exceptions.h"

#include <QString>

#include <exception>

namespace auth {

[[nodiscard]] inline QString describeError(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const models::AppException *>(&e))
        return app->toString();
    if (const auto *store = dynamic_cast<const SecureStoreError *>(&e))
        return store->message();
    return QString::fromUtf8(e.what());
}

// Call inside a catch block only.
[[nodiscard]] inline QString describeCurrentError()
{
    try {
        throw;
    } catch (const std::exception &e) {
        return describeError(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace auth
