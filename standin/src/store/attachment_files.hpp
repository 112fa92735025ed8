// The bytes of attachments, in a folder of the data folder. An upload is written to a temporary
// file that becomes a stored file only when the whole upload was accepted; stored names are made
// up here, so nothing a client sends ever becomes part of a path.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace veyrak::standin {

class AttachmentFiles {
  public:
    // Creates the folder when missing and removes temporary files an earlier run left behind.
    explicit AttachmentFiles(std::filesystem::path folder);

    // One file being received. Dropped without keep(), it leaves nothing behind.
    class Upload {
      public:
        explicit Upload(const std::filesystem::path& folder);
        ~Upload();
        Upload(const Upload&) = delete;
        Upload& operator=(const Upload&) = delete;

        // False when the disk refused the bytes.
        bool write(const char* data, size_t size);
        size_t size() const { return size_; }
        // Moves the bytes under a new stored name and returns that name.
        std::string keep();

      private:
        std::filesystem::path folder_;
        std::filesystem::path temporary_;
        int descriptor_ = -1;
        size_t size_ = 0;
        bool kept_ = false;
    };

    std::unique_ptr<Upload> begin() const { return std::make_unique<Upload>(folder_); }
    std::filesystem::path path_of(const std::string& stored_name) const;
    // At most `max_bytes` of the stored file, or nothing when it cannot be read.
    std::optional<std::string> read(const std::string& stored_name, size_t max_bytes) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace veyrak::standin
