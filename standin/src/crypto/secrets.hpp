// Random bearer secrets (tokens, session ids, generated passwords) and the hash under which they
// are stored.
#pragma once

#include <string>
#include <string_view>

namespace veyrak::standin {

// 256 random bits as unpadded URL-safe base64 (43 characters).
std::string random_secret();

// A short random identifier for records (16 hex characters); not a secret.
std::string random_id();

// SHA-256 of the secret as hex: what the database keeps instead of the secret itself.
std::string hash_secret(std::string_view secret);

// HMAC-SHA-256 of `message` under `key`, as hex: a digest only the key's holder can link back.
std::string keyed_hash(std::string_view key, std::string_view message);

}  // namespace veyrak::standin
