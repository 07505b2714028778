/*
 * Checks release signatures with libsodium. signatureValid answers true only when the library
 * initialises, both lengths match, and crypto_sign_verify_detached returns 0. releasePublicKey
 * copies the compiled key into a QByteArray.
 */
#include "update/signature.h"

#include "update/release_key.h"

#include <sodium.h>

namespace update {

QByteArray releasePublicKey() {
    static_assert(sizeof kReleasePublicKey == kPublicKeyBytes);
    return QByteArray(reinterpret_cast<const char*>(kReleasePublicKey), kPublicKeyBytes);
}

bool signatureValid(const QByteArray& data, const QByteArray& signature,
                    const QByteArray& publicKey) {
    static_assert(crypto_sign_BYTES == kSignatureBytes);
    static_assert(crypto_sign_PUBLICKEYBYTES == kPublicKeyBytes);
    // sodium_init() is safe to call from any thread, any number of times.
    if (sodium_init() < 0)
        return false;
    // libsodium reads fixed lengths through these pointers, so other sizes are refused before the
    // call.
    if (signature.size() != kSignatureBytes || publicKey.size() != kPublicKeyBytes)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long long>(data.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

} // namespace update
