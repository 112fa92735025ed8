// A scratch folder for file-system tests, removed with everything in it when the test ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace veyrak::host::testing {

class TempTree {
  public:
    TempTree() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "veyrak-test-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place and creates a uniquely named directory;
        // the string's data is writable since C++17.
        root_ = ::mkdtemp(pattern.data());
        // Resolves any symlinks in the temp directory, so paths built from root_ are the real ones
        // and byte-for-byte path comparisons match.
        root_ = std::filesystem::canonical(root_);
    }
    ~TempTree() {
        std::error_code ignored;
        // The error_code overload keeps removal failures from throwing out of the destructor.
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(std::string_view relative) const { return root_ / relative; }

    std::filesystem::path write(std::string_view relative, std::string_view content) const {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file unchanged; a missing file yields an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::filesystem::path root_;
};

}  // namespace veyrak::host::testing
