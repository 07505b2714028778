#pragma once
// The maker's release key: the Ed25519 public key whose signatures a downloaded release
// must carry before the program starts it. Made with `quillmark-sign keygen` (tools/); the
// secret half never enters the repository. A store entry UPDATE_KEY replaces it for
// companies that sign the builds they mirror.
//
// Base64: N/fGtsHWt4FVXB1bqGlI38EbquOHMWt5xgm3T1gSiU4=

namespace update {

inline constexpr unsigned char kReleasePublicKey[32] = {
    0x37, 0xf7, 0xc6, 0xb6, 0xc1, 0xd6, 0xb7, 0x81, 0x55, 0x5c, 0x1d, 0x5b, 0xa8, 0x69, 0x48, 0xdf,
    0xc1, 0x1b, 0xaa, 0xe3, 0x87, 0x31, 0x6b, 0x79, 0xc6, 0x09, 0xb7, 0x4f, 0x58, 0x12, 0x89, 0x4e,
};

} // namespace update
