// Secrets the server must hand on later (an endpoint's API key), kept encrypted with a key that
// lives in its own file beside the database, so a copy of the database alone reveals none of them.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace veyrak::standin {

class SealedSecrets {
  public:
    // Reads the key file, or creates it (readable by the owner only) when it does not exist yet.
    // Throws std::runtime_error when it can do neither.
    explicit SealedSecrets(const std::filesystem::path& key_file);

    // A fresh random nonce each time, so equal secrets never look equal when stored.
    std::string seal(const std::string& secret) const;
    // Nothing when the text was not sealed with this key or was altered.
    std::optional<std::string> open(const std::string& sealed) const;

  private:
    std::array<unsigned char, 32> key_{};
};

}  // namespace veyrak::standin
