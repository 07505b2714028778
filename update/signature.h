#pragma once
// Release signatures: Ed25519 detached signatures as libsodium's crypto_sign_detached makes
// them (RFC 8032), checked against the maker's public key.

#include <QByteArray>

namespace update {

inline constexpr int kPublicKeyBytes = 32;
inline constexpr int kSignatureBytes = 64;

// The public key built into the program (release_key.h).
QByteArray releasePublicKey();

// True when `signature` (64 raw bytes) is the signature of `data` under `publicKey`
// (32 bytes). Any other length of either is simply not a valid signature.
bool signatureValid(const QByteArray& data, const QByteArray& signature,
                    const QByteArray& publicKey);

} // namespace update
