#include "app/features/updates/state/update_key.h"

#ifndef VARNOSET_UPDATE_PUBLIC_KEY
#define VARNOSET_UPDATE_PUBLIC_KEY ""
#endif

namespace updates {

QByteArray buildPublicKey()
{
    // The build checked it is 64 hexadecimal digits, or empty.
    return QByteArray::fromHex(QByteArrayLiteral(VARNOSET_UPDATE_PUBLIC_KEY));
}

} // namespace updates
