// Users' customization records as plain records: the fields each user has set, group by group.
// Reads and changes name the owner, so one user never sees or touches another's record.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "store/database.hpp"

namespace veyrak::standin {

struct CustomizationRecord {
    nlohmann::json preferences = nlohmann::json::object();
    nlohmann::json profile = nlohmann::json::object();
};

class CustomizationRepository {
  public:
    explicit CustomizationRepository(Database& database) : database_(database) {}

    // Empty groups for a user who never saved anything.
    CustomizationRecord find(const std::string& user_id);
    // Lays the given fields over the stored ones, group by group, and returns the stored result.
    CustomizationRecord merge(const std::string& user_id, const CustomizationRecord& changes);

  private:
    Database& database_;
};

}  // namespace veyrak::standin
