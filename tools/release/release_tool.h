#pragma once
// varnoset-release: makes and publishes signed install bundles.
//   keygen --secret-key FILE --public-key FILE    a signing pair; the secret key file is the
//                                                 user's alone (0600), the public key is 64 hex
//                                                 digits for VARNOSET_UPDATE_PUBLIC_KEY
//   bundle --from DIR --out FILE                  the install folder DIR as a bundle
//   sign --secret-key FILE --bundle FILE          writes FILE.sig, the base64 signature
//   publish --data-dir DIR --bundle FILE --version V [--min-version V] [--notes TEXT]
//           [--rollout N] [--platform linux|windows]
//                                                 puts the bundle and its manifest (digest,
//                                                 FILE.sig's signature) where varnoset-server
//                                                 serves them: DIR/releases/<platform>/stable/

#include <QStringList>

#include <cstdio>

namespace release_tool {

// The whole command; its exit code. Messages go to `out` and `err`.
int run(const QStringList &arguments, std::FILE *out, std::FILE *err);

} // namespace release_tool
