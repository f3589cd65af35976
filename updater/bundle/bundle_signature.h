#pragma once
// What makes an install bundle trusted: its SHA-256 digest and its Ed25519 signature (libsodium's
// multi-part form, which signs the SHA-512 of the bytes), read from the file in one pass.

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace update_bundle {

inline constexpr int kPublicKeyBytes = 32;
inline constexpr int kSecretKeyBytes = 64;
inline constexpr int kSignatureBytes = 64;

struct KeyPair {
    QByteArray publicKey;
    QByteArray secretKey;
};

// A fresh pair from the system's random source.
[[nodiscard]] KeyPair generateKeyPair();

// A key of 64 hexadecimal digits (either case); none for anything else.
[[nodiscard]] std::optional<QByteArray> publicKeyFromHex(QStringView hex);

struct BundleReading {
    // Lower-case hexadecimal; empty when the file could not be read.
    QString sha256;
    bool signatureValid = false;
    // Why the file could not be read; empty when it was.
    QString readError;
};

// Reads `device` from where it stands to its end. `signature` is the base64 text of the
// manifest; one that does not decode to a signature is simply not valid.
[[nodiscard]] BundleReading readBundle(QIODevice &device, const QString &signature, const QByteArray &publicKey);
[[nodiscard]] BundleReading readBundle(const QString &path, const QString &signature, const QByteArray &publicKey);

// The base64 signature of the device's bytes from where it stands; none when it cannot be read
// or the key is not a secret key.
[[nodiscard]] std::optional<QString> signBundle(QIODevice &device, const QByteArray &secretKey);

} // namespace update_bundle
