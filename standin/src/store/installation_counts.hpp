// Counts over the installation's accounts that the status report and the overview show.
#pragma once

#include <cstdint>
#include <optional>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

class InstallationCounts {
  public:
    explicit InstallationCounts(Database& database) : database_(database) {}

    std::int64_t users();
    std::int64_t departments();
    // Active accounts that signed in at or after `since`.
    std::int64_t users_signed_in_since(Milliseconds since);
    // The knowledge library's bases and their documents in one state; a project's files are not in
    // it.
    std::int64_t knowledge_bases();
    std::int64_t library_documents(const char* status);

  private:
    std::int64_t count(const char* sql, std::optional<Milliseconds> since = std::nullopt);

    Database& database_;
};

}  // namespace veyrak::standin
