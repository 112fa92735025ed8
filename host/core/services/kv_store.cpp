// Concurrent processes share the file without locks: each write goes to a fresh temporary file in
// the same folder and is renamed over the store, so readers see a whole old or a whole new file and
// the last writer wins.
#include "core/services/kv_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace veyrak::host {

namespace {

// errno is read when this is called, so the call must come straight after the failing system call.
std::runtime_error system_error(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// The folder is the application's own (the web engine may have created it first), so it is made
// private whatever its mode was.
void ensure_private_directory(const std::filesystem::path& directory) {
    // create_directories builds the parents. The last folder is made by mkdir so it gets 0700 at
    // creation, and an existing one is accepted.
    std::filesystem::create_directories(directory.parent_path());
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        throw system_error("could not create " + directory.string());
    }
    // chmod runs even when the folder already existed, tightening whatever mode it had.
    if (::chmod(directory.c_str(), 0700) != 0) {
        throw system_error("could not make " + directory.string() + " private");
    }
}

void write_all(int fd, const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto written = ::write(fd, rest.data(), rest.size());
        // An interrupted write is retried. A zero-byte write counts as failure so the loop cannot
        // spin, and a partial write sends the rest next time round.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw system_error("could not write the store file");
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::filesystem::path aside_name(const std::filesystem::path& path) {
    // Milliseconds plus the process id keep aside names from different processes and moments
    // apart, as in <store>.corrupt-<ms>-<pid>.
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    auto aside = path;
    aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(::getpid());
    return aside;
}

}  // namespace

KvStore::KvStore(std::filesystem::path path, LineSink warn)
    : path_(std::move(path)), warn_(std::move(warn)) {}

void KvStore::load(bool auto_save) {
    std::lock_guard lock(mutex_);
    // auto_save is replaced on every call, even when the file was already read.
    auto_save_ = auto_save;
    if (loaded_) return;
    read_file();
    loaded_ = true;
}

bool KvStore::loaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

Json KvStore::get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    require_loaded();
    const auto found = entries_.find(key);
    return found == entries_.end() ? Json() : *found;
}

void KvStore::set(const std::string& key, Json value) {
    std::lock_guard lock(mutex_);
    require_loaded();
    entries_[key] = std::move(value);
    after_change();
}

bool KvStore::has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    require_loaded();
    return entries_.contains(key);
}

bool KvStore::erase(const std::string& key) {
    std::lock_guard lock(mutex_);
    require_loaded();
    const bool existed = entries_.erase(key) > 0;
    // Removing a missing key changes nothing, so no write follows.
    if (existed) after_change();
    return existed;
}

void KvStore::clear() {
    std::lock_guard lock(mutex_);
    require_loaded();
    // clear always counts as a change and saves under auto-save, even when the store was already
    // empty.
    entries_ = Json::object();
    after_change();
}

std::vector<std::string> KvStore::keys() const {
    std::lock_guard lock(mutex_);
    require_loaded();
    std::vector<std::string> names;
    for (const auto& [key, value] : entries_.items()) names.push_back(key);
    return names;
}

Json KvStore::values() const {
    std::lock_guard lock(mutex_);
    require_loaded();
    Json list = Json::array();
    for (const auto& [key, value] : entries_.items()) list.push_back(value);
    return list;
}

Json KvStore::entries() const {
    std::lock_guard lock(mutex_);
    require_loaded();
    Json list = Json::array();
    for (const auto& [key, value] : entries_.items()) list.push_back(Json::array({key, value}));
    return list;
}

std::size_t KvStore::length() const {
    std::lock_guard lock(mutex_);
    require_loaded();
    return entries_.size();
}

void KvStore::reload() {
    std::lock_guard lock(mutex_);
    require_loaded();
    read_file();
}

void KvStore::save() {
    std::lock_guard lock(mutex_);
    require_loaded();
    write_file();
}

void KvStore::require_loaded() const {
    if (!loaded_)
        throw std::runtime_error("the store " + path_.filename().string() + " is not loaded");
}

void KvStore::after_change() {
    // Under auto-save, each change rewrites the whole file while the mutex is held. If the write
    // throws, memory keeps the change and the exception reaches the caller.
    if (auto_save_) write_file();
}

void KvStore::read_file() {
    std::ifstream file(path_, std::ios::binary);
    // A missing or unopenable file gives an empty store, with no warning and no file set aside.
    if (!file) {
        entries_ = Json::object();
        return;
    }
    std::stringstream text;
    text << file.rdbuf();
    // Parsing without exceptions marks bad text as discarded. Valid JSON that is not an object,
    // such as an array, is also set aside.
    auto parsed = Json::parse(text.str(), nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        entries_ = std::move(parsed);
        return;
    }
    // Setting the unreadable file aside keeps it for inspection and lets persistence go on.
    const auto aside = aside_name(path_);
    std::error_code error;
    // A failed rename leaves the file in place and drops the kept-as part of the warning.
    std::filesystem::rename(path_, aside, error);
    warn_("veyrak: the store file " + path_.string() + " could not be read" +
          (error ? "" : "; it was kept as " + aside.string()) + " and the store starts empty\n");
    entries_ = Json::object();
}

void KvStore::write_file() const {
    ensure_private_directory(path_.parent_path());
    // mkstemp replaces the six X's. The temporary sits in the store's own folder, so the rename
    // stays on one file system.
    auto temporary = path_.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // created 0600
    if (fd < 0) throw system_error("could not create a temporary store file");
    try {
        // The dump is compact and replaces invalid UTF-8 instead of throwing. fsync makes the
        // content durable before the rename publishes it.
        write_all(fd, entries_.dump(-1, ' ', false, Json::error_handler_t::replace));
        if (::fsync(fd) != 0) throw system_error("could not flush the store file");
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        // Any failure removes the temporary, so partial files do not pile up beside the store.
        throw;
    }
    ::close(fd);
    if (::rename(temporary.c_str(), path_.c_str()) != 0) {
        // The error is built before unlink, so its message carries rename's errno rather than
        // unlink's.
        const auto error = system_error("could not replace the store file");
        ::unlink(temporary.c_str());
        throw error;
    }
}

}  // namespace veyrak::host
