// Which uploaded files the knowledge bases take in: the limits the client filters with before it
// sends anything, checked here again because a client can send anything.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace veyrak::standin {

struct IngestLimits {
    std::vector<std::string> skip_dirs;
    std::vector<std::string> skip_globs;
    std::vector<std::string> binary_extensions;  // with the leading dot
    std::int64_t max_depth = 0;                  // path segments, the file name included
    std::int64_t max_file_bytes = 0;
};

const IngestLimits& ingest_limits();
nlohmann::json ingest_limits_json(const IngestLimits& limits);

// The folder names of a relative upload path and its file name, or nothing when the path could
// escape its target or carries control characters ("..", ".", absolute or drive paths). Both
// separators count; empty parts are dropped.
struct UploadPath {
    std::vector<std::string> folders;
    std::string filename;
};
std::optional<UploadPath> upload_path(const std::string& relative_path);

// Why the limits refuse the file, as the text shown to people, or nothing when it is taken in.
std::optional<std::string> refusal(const IngestLimits& limits, const UploadPath& path,
                                   std::int64_t size_bytes);

// A whole segment against a glob: "*" any run and "?" one character (never "/"), everything else
// literal, regardless of ASCII case.
bool glob_matches(const std::string& glob, const std::string& segment);

// 512 B, 1.5 KB, 12 MB.
std::string byte_size(std::int64_t bytes);

}  // namespace veyrak::standin
