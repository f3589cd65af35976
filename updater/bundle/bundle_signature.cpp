/*
 * Digests, verifies and signs a bundle's bytes as a stream, so memory use does not grow with the
 * bundle. `readBundle` and `signBundle` both pull the device through `readAll`, which hands each
 * chunk to libsodium's signing state and, when verifying, to SHA-256 as well. A full pass leaves
 * the device at its end, so a caller who needs the bytes again must seek back. Failures come back
 * as values, except that a libsodium that cannot start throws.
 */
#include "updater/bundle/bundle_signature.h"

#include <QFile>

#include <openssl/evp.h>
#include <sodium.h>

#include <memory>
#include <stdexcept>

namespace update_bundle {

namespace {

constexpr qint64 kChunk = 1 << 20;

// Has to run before the first key or signing call. A repeated `sodium_init` returns 1, so only a
// negative result counts as failure.
void ensureSodium()
{
    // Safe to call again; it fails only where no random source exists.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not start");
}

struct DigestDeleter {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

// Feeds every chunk of the device to `consume`; false with the reason when a read fails.
template<typename Consume>
bool readAll(QIODevice &device, QString *error, Consume &&consume)
{
    // Left unfilled because only the bytes a pass has just read are handed on.
    QByteArray chunk(kChunk, Qt::Uninitialized);
    while (true) {
        const qint64 read = device.read(chunk.data(), kChunk);
        if (read < 0) {
            *error = device.errorString();
            return false;
        }
        if (read == 0)
            return true;
        consume(reinterpret_cast<const unsigned char *>(chunk.constData()), std::size_t(read));
    }
}

} // namespace

KeyPair generateKeyPair()
{
    ensureSodium();
    KeyPair pair;
    // `crypto_sign_keypair` writes through bare pointers, so both arrays need their full size
    // first.
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char *>(pair.secretKey.data()));
    return pair;
}

std::optional<QByteArray> publicKeyFromHex(QStringView hex)
{
    if (hex.size() != 2 * kPublicKeyBytes)
        return std::nullopt;
    for (QChar c : hex)
        if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return std::nullopt;
    return QByteArray::fromHex(hex.toLatin1());
}

BundleReading readBundle(QIODevice &device, const QString &signature, const QByteArray &publicKey)
{
    // The header states these sizes as plain numbers; a libsodium that disagreed would stop the
    // build here instead of overrunning a buffer.
    static_assert(kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES && kSignatureBytes == crypto_sign_BYTES
                  && kSecretKeyBytes == crypto_sign_SECRETKEYBYTES);
    ensureSodium();
    BundleReading reading;
    std::unique_ptr<EVP_MD_CTX, DigestDeleter> sha256(EVP_MD_CTX_new());
    if (!sha256 || EVP_DigestInit_ex(sha256.get(), EVP_sha256(), nullptr) != 1) {
        reading.readError = QStringLiteral("SHA-256 is not available");
        return reading;
    }
    crypto_sign_state signing;
    crypto_sign_init(&signing);
    QString error;
    const bool read = readAll(device, &error, [&](const unsigned char *bytes, std::size_t size) {
        EVP_DigestUpdate(sha256.get(), bytes, size);
        crypto_sign_update(&signing, bytes, size);
    });
    if (!read) {
        reading.readError = error;
        return reading;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    EVP_DigestFinal_ex(sha256.get(), digest, &digestSize);
    reading.sha256 = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(digestSize)).toHex());
    // Bad base64 decodes to an empty array, whose size of 0 fails the next test and leaves
    // `signatureValid` false while `sha256` stays filled in.
    const QByteArray decoded = QByteArray::fromBase64(signature.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // libsodium is given no lengths and would read 64 and 32 bytes whatever the arrays held.
    if (decoded.size() == kSignatureBytes && publicKey.size() == kPublicKeyBytes) {
        QByteArray copy = decoded; // final_verify takes a writable buffer
        reading.signatureValid =
            crypto_sign_final_verify(&signing, reinterpret_cast<unsigned char *>(copy.data()),
                                     reinterpret_cast<const unsigned char *>(publicKey.constData()))
            == 0;
    }
    return reading;
}

BundleReading readBundle(const QString &path, const QString &signature, const QByteArray &publicKey)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        BundleReading reading;
        reading.readError = file.errorString();
        return reading;
    }
    return readBundle(file, signature, publicKey);
}

std::optional<QString> signBundle(QIODevice &device, const QByteArray &secretKey)
{
    ensureSodium();
    // A key of the wrong size is refused before the device is touched.
    if (secretKey.size() != kSecretKeyBytes)
        return std::nullopt;
    crypto_sign_state signing;
    crypto_sign_init(&signing);
    QString error;
    if (!readAll(device, &error,
                 [&](const unsigned char *bytes, std::size_t size) { crypto_sign_update(&signing, bytes, size); }))
        return std::nullopt;
    QByteArray signature(kSignatureBytes, Qt::Uninitialized);
    // The null pointer declines the signature's length, which is fixed at 64 bytes.
    crypto_sign_final_create(&signing, reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return QString::fromLatin1(signature.toBase64());
}

} // namespace update_bundle
