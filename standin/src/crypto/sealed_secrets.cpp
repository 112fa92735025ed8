// libsodium's secret box (XSalsa20-Poly1305): the stored text is base64 of nonce and box.
#include "crypto/sealed_secrets.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace veyrak::standin {

namespace {

// key_ is declared as 32 bytes in the header, so the build fails here if libsodium's secret-box
// key size is anything else.
static_assert(crypto_secretbox_KEYBYTES == 32);
// seal and open must both use this variant for the stored text to decode.
constexpr auto kVariant = sodium_base64_VARIANT_ORIGINAL;

// Loops because read may return fewer bytes than asked. An error, or end of file before size bytes
// (a short key file, say), gives false.
bool read_exactly(int descriptor, unsigned char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const auto got = ::read(descriptor, bytes + done, size - done);
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// The same loop for write; a failed or zero-byte write gives false.
bool write_exactly(int descriptor, const unsigned char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        const auto wrote = ::write(descriptor, bytes + done, size - done);
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

SealedSecrets::SealedSecrets(const std::filesystem::path& key_file) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    const auto failure = [&key_file] {
        return std::runtime_error("cannot use the key file " + key_file.string());
    };
    // O_NOFOLLOW makes this open fail on a symbolic link. The create below then fails on O_EXCL
    // because the link exists, so the constructor throws rather than use a linked key.
    int descriptor = ::open(key_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor >= 0) {
        // Only the first 32 bytes are read; a shorter file throws, and any bytes past 32 are
        // ignored.
        const bool read = read_exactly(descriptor, key_.data(), key_.size());
        ::close(descriptor);
        if (!read) throw failure();
        return;
    }
    // Reached whenever the read open failed, for any reason. O_EXCL makes this fail if the file
    // exists after all (unreadable, a link, or just created by another process), so an existing
    // key file is never overwritten.
    descriptor =
        ::open(key_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) throw failure();
    // The key is generated only once the file has been created exclusively. fsync pushes it to
    // disk before the constructor returns, and so before anything can be sealed with it.
    crypto_secretbox_keygen(key_.data());
    const bool written =
        write_exactly(descriptor, key_.data(), key_.size()) && ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!written) throw failure();
}

std::string SealedSecrets::seal(const std::string& secret) const {
    // Layout before encoding is the nonce, then the MAC-prefixed ciphertext written by
    // crypto_secretbox_easy. A 5-byte secret gives 24 + 16 + 5 = 45 bytes, which is 60 base64
    // characters.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      secret.size());
    randombytes_buf(sealed.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                          sealed.data(), key_.data());
    // ENCODED_LEN counts the NUL that sodium_bin2base64 writes at the end; cutting at it leaves
    // just the base64 text.
    std::string text(sodium_base64_ENCODED_LEN(sealed.size(), kVariant), '\0');
    sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), kVariant);
    text.resize(text.find('\0'));
    return text;
}

std::optional<std::string> SealedSecrets::open(const std::string& sealed) const {
    // Decoded bytes never outnumber the base64 characters, so sealed.size() is room enough. Text
    // that does not decode, or decodes to less than nonce plus MAC, gives nothing.
    std::vector<unsigned char> bytes(sealed.size());
    size_t size = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), sealed.data(), sealed.size(), nullptr, &size,
                          nullptr, kVariant) != 0 ||
        size < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    const auto box_size = size - crypto_secretbox_NONCEBYTES;
    std::string secret(box_size - crypto_secretbox_MACBYTES, '\0');
    // Fails, giving nothing, when the MAC does not verify: a different key or any changed byte. An
    // empty secret seals to nonce and MAC only and opens to an empty string.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()),
                                   bytes.data() + crypto_secretbox_NONCEBYTES, box_size,
                                   bytes.data(), key_.data()) != 0) {
        return std::nullopt;
    }
    return secret;
}

}  // namespace veyrak::standin
