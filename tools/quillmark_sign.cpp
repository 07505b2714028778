// quillmark-sign: the release signing tool. It makes the maker's Ed25519 key pair and the
// detached signature files published beside each release (FILE.sig: the 64 raw bytes that
// libsodium's crypto_sign_detached makes), and checks them the way the program does.
//
//   quillmark-sign keygen SECRET_KEY_FILE      new key pair; prints the public key
//   quillmark-sign pubkey SECRET_KEY_FILE      prints the public key of a secret key file
//   quillmark-sign sign SECRET_KEY_FILE FILE... writes FILE.sig beside each FILE
//   quillmark-sign verify PUBLIC_KEY FILE...   checks each FILE against FILE.sig
//
// PUBLIC_KEY is base64, as keygen prints it and as the UPDATE_KEY setting holds it.

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

int usage() {
    std::fputs("usage: quillmark-sign keygen SECRET_KEY_FILE\n"
               "       quillmark-sign pubkey SECRET_KEY_FILE\n"
               "       quillmark-sign sign SECRET_KEY_FILE FILE...\n"
               "       quillmark-sign verify PUBLIC_KEY_BASE64 FILE...\n",
               stderr);
    // Status 2 for wrong use, apart from 1 for a failed operation.
    return 2;
}

std::optional<Bytes> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Reads the whole file as raw bytes; an empty file gives an empty vector, not nullopt.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() marks a read error; reaching the end of the file alone is not a failure.
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Writes a new file only: an existing file (a key above all) is never overwritten.
bool writeNewFile(const std::string& path, const unsigned char* data, size_t size, mode_t mode) {
    // O_EXCL makes open fail when the path already exists, even as a symbolic link, so nothing is
    // replaced; mode applies only to the new file and is reduced by the process umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        std::perror(path.c_str());
        return false;
    }
    size_t done = 0;
    // write() may take fewer bytes than asked, so the loop resumes where it stopped until all size
    // bytes are out.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            std::perror(path.c_str());
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += size_t(n);
    }
    // fsync pushes the data to disk before success is reported.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::perror(path.c_str());
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// Writes a signature file, replacing an earlier one through a temporary file.
bool writeSignature(const std::string& path, const unsigned char* sig) {
    const std::string temp = path + ".tmp";
    ::unlink(temp.c_str());
    if (!writeNewFile(temp, sig, crypto_sign_BYTES, 0644))
        return false;
    // rename replaces an existing FILE.sig in one step, so a reader sees either the old or the new
    // signature.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string base64(const unsigned char* data, size_t size) {
    // The encoded length counts the terminating NUL, 45 for a 32-byte key (44 characters plus
    // NUL); the resize cuts the string back to the characters before it.
    std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
}

void printPublicKey(const unsigned char* pk) {
    std::printf("public key (base64, for UPDATE_KEY): %s\n",
                base64(pk, crypto_sign_PUBLICKEYBYTES).c_str());
    std::printf("as bytes (for update/release_key.h):");
    for (size_t i = 0; i < crypto_sign_PUBLICKEYBYTES; ++i)
        std::printf("%s0x%02x,", i % 8 == 0 ? "\n    " : " ", pk[i]);
    std::printf("\n");
}

std::optional<Bytes> readSecretKey(const std::string& path) {
    auto key = readFile(path);
    // Any other size, including an empty or unreadable file, is refused.
    if (!key || key->size() != crypto_sign_SECRETKEYBYTES) {
        std::fprintf(stderr, "%s: not a secret key file (%u bytes expected)\n", path.c_str(),
                     unsigned(crypto_sign_SECRETKEYBYTES));
        if (key)
            sodium_memzero(key->data(), key->size());
        return std::nullopt;
    }
    return key;
}

int keygen(const std::string& path) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const bool written = writeNewFile(path, sk, sizeof sk, 0600);
    // The secret key is wiped before the result is checked, so it is cleared on both paths; the
    // public key is printed only once the key file exists.
    sodium_memzero(sk, sizeof sk);
    if (!written)
        return 1;
    printPublicKey(pk);
    return 0;
}

int pubkey(const std::string& path) {
    auto sk = readSecretKey(path);
    if (!sk)
        return 1;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    // libsodium's Ed25519 secret key contains the public key, which is taken from it here rather
    // than made anew.
    crypto_sign_ed25519_sk_to_pk(pk, sk->data());
    sodium_memzero(sk->data(), sk->size());
    printPublicKey(pk);
    return 0;
}

int sign(const std::string& keyPath, char** files, int count) {
    auto sk = readSecretKey(keyPath);
    if (!sk)
        return 1;
    int status = 0;
    for (int i = 0; i < count; ++i) {
        const std::string path = files[i];
        const auto data = readFile(path);
        // An unreadable file sets the exit status to 1, but the remaining files are still signed.
        if (!data) {
            std::fprintf(stderr, "%s: cannot read\n", path.c_str());
            status = 1;
            continue;
        }
        unsigned char sig[crypto_sign_BYTES];
        // Signs the whole file as read into memory; nullptr skips reporting the length, which is
        // always crypto_sign_BYTES.
        crypto_sign_detached(sig, nullptr, data->data(), data->size(), sk->data());
        if (writeSignature(path + ".sig", sig))
            std::printf("%s.sig\n", path.c_str());
        else
            status = 1;
    }
    // The key is wiped once, after all files have been signed.
    sodium_memzero(sk->data(), sk->size());
    return status;
}

int verify(const std::string& keyText, char** files, int count) {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    size_t length = 0;
    // No characters are allowed to be skipped, so spaces or line breaks in the key text make
    // decoding fail; text decoding to any length other than 32 bytes is refused too.
    if (sodium_base642bin(pk, sizeof pk, keyText.c_str(), keyText.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length != sizeof pk) {
        std::fputs("the public key is not 32 bytes in base64\n", stderr);
        return 1;
    }
    int status = 0;
    for (int i = 0; i < count; ++i) {
        const std::string path = files[i];
        const auto data = readFile(path);
        const auto sig = readFile(path + ".sig");
        const bool good =
            data && sig && sig->size() == crypto_sign_BYTES &&
            crypto_sign_verify_detached(sig->data(), data->data(), data->size(), pk) == 0;
        std::printf("%s: %s\n", path.c_str(), good ? "good signature" : "BAD or missing signature");
        if (!good)
            status = 1;
    }
    // 1 if any file failed, reported only after every file has been checked and printed.
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    // sodium_init must succeed before any other libsodium call, key generation included.
    if (sodium_init() < 0) {
        std::fputs("libsodium cannot start\n", stderr);
        return 1;
    }
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    // keygen and pubkey take exactly one argument; sign and verify need a key and at least one
    // file, and anything else prints the usage.
    if (command == "keygen" && argc == 3)
        return keygen(argv[2]);
    if (command == "pubkey" && argc == 3)
        return pubkey(argv[2]);
    if (command == "sign" && argc >= 4)
        return sign(argv[2], argv + 3, argc - 3);
    if (command == "verify" && argc >= 4)
        return verify(argv[2], argv + 3, argc - 3);
    return usage();
}
