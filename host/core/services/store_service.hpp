// The bridge commands of the key-value store file. The page names the file; the host accepts only
// "veyrak.json" and decides where it lives.
#pragma once

#include <filesystem>

#include "core/bridge/command_registry.hpp"
#include "core/services/kv_store.hpp"

namespace veyrak::host {

inline constexpr std::string_view kStoreFileName = "veyrak.json";

// store: the process's one store, at <user data dir>/<application id>/veyrak.json.
void register_store_commands(CommandRegistry& commands, KvStore& store);

}  // namespace veyrak::host
