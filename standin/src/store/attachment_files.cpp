// Files are created with O_EXCL and O_NOFOLLOW and mode 0600, so a name planted in the folder is
// never followed or overwritten.
#include "store/attachment_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

constexpr const char* kTemporaryPrefix = ".upload-";

}  // namespace

// Failing to create the folder, or finding a non-folder there, throws; the permission change and
// the cleanup pass report through error and never stop construction.
AttachmentFiles::AttachmentFiles(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_)) {
        throw std::runtime_error("cannot use the attachment folder " + folder_.string());
    }
    // owner_all grants read, write and search to the owner and nothing to anyone else.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, error);
    // Only names starting with the temporary prefix are removed, so stored files survive a
    // restart.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (entry.path().filename().string().starts_with(kTemporaryPrefix)) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}

AttachmentFiles::Upload::Upload(const std::filesystem::path& folder)
    : folder_(folder), temporary_(folder / (kTemporaryPrefix + random_id())) {
    descriptor_ =
        ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor_ < 0) throw std::runtime_error("cannot create an upload file");
}

// Without a successful keep() the temporary file is removed, including when keep() threw partway.
AttachmentFiles::Upload::~Upload() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!kept_) {
        std::error_code ignored;
        std::filesystem::remove(temporary_, ignored);
    }
}

// ::write may accept fewer bytes than asked, so the loop advances through data until everything is
// written; size_ grows by each accepted chunk, even when a later chunk fails.
bool AttachmentFiles::Upload::write(const char* data, size_t size) {
    while (size > 0) {
        const auto written = ::write(descriptor_, data, size);
        if (written < 0) return false;
        data += written;
        size -= static_cast<size_t>(written);
        size_ += static_cast<size_t>(written);
    }
    return true;
}

std::string AttachmentFiles::Upload::keep() {
    // The bytes are flushed and the descriptor closed before the rename; descriptor_ is cleared on
    // both paths so the destructor never closes it a second time.
    if (::fsync(descriptor_) != 0 || ::close(descriptor_) != 0) {
        descriptor_ = -1;
        throw std::runtime_error("cannot finish an upload file");
    }
    descriptor_ = -1;
    auto stored_name = random_id() + ".bin";
    std::filesystem::rename(temporary_, folder_ / stored_name);
    // kept_ is set only after the rename succeeds, so a throwing rename still lets the destructor
    // delete the temporary file.
    kept_ = true;
    return stored_name;
}

std::filesystem::path AttachmentFiles::path_of(const std::string& stored_name) const {
    return folder_ / stored_name;
}

std::optional<std::string> AttachmentFiles::read(const std::string& stored_name,
                                                 size_t max_bytes) const {
    const auto path = path_of(stored_name);
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // Sized by the file, not the cap: a cap of hundreds of megabytes would otherwise be allocated
    // and cleared for every small document.
    std::error_code error;
    // When the size cannot be read, the buffer falls back to max_bytes; otherwise a 4000-byte file
    // under a 1 MiB cap allocates just 4000 bytes.
    const auto size = std::filesystem::file_size(path, error);
    const size_t wanted =
        error ? max_bytes : static_cast<size_t>(std::min<std::uintmax_t>(size, max_bytes));
    std::string bytes(wanted, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(wanted));
    if (file.bad()) return std::nullopt;
    // Trims to what was actually read, which covers a file shorter than expected and the fallback
    // size.
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

}  // namespace veyrak::standin
