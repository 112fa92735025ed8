// libsodium's random generator and SHA-256; sodium_init is run once before the first use.
#include "crypto/secrets.hpp"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace veyrak::standin {

namespace {

void ensure_sodium() {
    // The static is initialised once, thread-safely, on the first call. A failed initialisation is
    // remembered, so every later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

std::string to_hex(const unsigned char* bytes, size_t size) {
    // sodium_bin2hex needs room for a NUL after the 2 × size hex digits, and pop_back removes it.
    // Eight bytes give 16 characters.
    std::string text(size * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    text.pop_back();
    return text;
}

}  // namespace

std::string random_secret() {
    ensure_sodium();
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // The buffer includes the terminating NUL; 32 bytes come out as 43 unpadded URL-safe
    // characters once resize cuts at it.
    std::string text(
        sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    text.resize(text.find('\0'));
    return text;
}

std::string random_id() {
    ensure_sodium();
    std::array<unsigned char, 8> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return to_hex(bytes.data(), bytes.size());
}

std::string hash_secret(std::string_view secret) {
    ensure_sodium();
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    // Unkeyed and unsalted, so equal secrets give equal hashes. A presented secret is found by
    // hashing it again.
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size());
    return to_hex(digest.data(), digest.size());
}

std::string keyed_hash(std::string_view key, std::string_view message) {
    ensure_sodium();
    crypto_auth_hmacsha256_state state;
    // The init/update/final form takes a key of any length.
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                                key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                  message.size());
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> digest{};
    crypto_auth_hmacsha256_final(&state, digest.data());
    return to_hex(digest.data(), digest.size());
}

}  // namespace veyrak::standin
