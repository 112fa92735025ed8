// The read scope of file access: only regular files whose real path lies inside the home, temporary
// or removable-media folders can be read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/services/result.hpp"
#include "core/services/unique_fd.hpp"

namespace veyrak::host {

class FileScope {
  public:
    static constexpr std::uint64_t default_max_bytes = 256ull * 1024 * 1024;

    // Roots are resolved once here; a root that does not exist is left out.
    explicit FileScope(const std::vector<std::filesystem::path>& roots,
                       std::uint64_t max_bytes = default_max_bytes);

    // The home and temporary folders plus the mount folders of removable media.
    static std::vector<std::filesystem::path> standard_roots(const std::filesystem::path& home,
                                                             const std::filesystem::path& temp);

    // Opens the file and verifies what was actually opened, so a symlink swapped between a check
    // and the open cannot lead outside the scope.
    Result<UniqueFd> open(std::string_view path) const;
    Result<std::vector<std::uint8_t>> read(std::string_view path) const;

    // Whether an already resolved absolute path lies inside a root, compared by whole components.
    bool contains(std::string_view real_path) const;

    const std::vector<std::string>& roots() const { return roots_; }
    std::uint64_t max_bytes() const { return max_bytes_; }

  private:
    std::vector<std::string> roots_;
    std::uint64_t max_bytes_;
};

}  // namespace veyrak::host
