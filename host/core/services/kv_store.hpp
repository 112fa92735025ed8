// The key-value store file shared by every host process of one application: an in-memory object
// per process, read from and written whole to one JSON file.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/bridge/outcome.hpp"
#include "core/util/stderr_line.hpp"

namespace veyrak::host {

class KvStore {
  public:
    // path: the store file; its folder is created 0700 on the first write. warn receives the one
    // line written when a file that does not parse is set aside.
    KvStore(std::filesystem::path path, LineSink warn);

    // Reads the file the first time; later loads keep the memory and only change auto-save.
    void load(bool auto_save);
    bool loaded() const;

    Json get(const std::string& key) const;  // null when absent
    void set(const std::string& key, Json value);
    bool has(const std::string& key) const;
    bool erase(const std::string& key);  // whether the key was there
    void clear();
    std::vector<std::string> keys() const;
    Json values() const;
    Json entries() const;  // [[key, value], …] in insertion order
    std::size_t length() const;

    void reload();  // replaces the memory with the file's content
    void save();    // writes the memory whole; throws std::runtime_error when it cannot

    const std::filesystem::path& path() const { return path_; }

  private:
    void read_file();
    void write_file() const;
    void after_change();
    void require_loaded() const;

    std::filesystem::path path_;
    LineSink warn_;
    mutable std::mutex mutex_;
    Json entries_ = Json::object();
    bool loaded_ = false;
    bool auto_save_ = false;
};

}  // namespace veyrak::host
