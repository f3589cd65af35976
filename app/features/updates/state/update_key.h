#pragma once
// The public key this build's update bundles must be signed with.

#include <QByteArray>

namespace updates {

// 32 bytes; empty when the build carries none (VARNOSET_UPDATE_PUBLIC_KEY unset).
[[nodiscard]] QByteArray buildPublicKey();

} // namespace updates
