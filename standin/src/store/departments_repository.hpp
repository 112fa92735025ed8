// Departments as plain records, each with the number of accounts that belong to it.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace veyrak::standin {

struct DepartmentRecord {
    std::string id;
    std::string name;
    std::string instructions;  // empty: none
    std::int64_t users_count = 0;
};

class DepartmentNameTaken : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class DepartmentsRepository {
  public:
    explicit DepartmentsRepository(Database& database) : database_(database) {}

    // By name, so the list reads the same on every request.
    std::vector<DepartmentRecord> list();
    std::optional<DepartmentRecord> find(const std::string& id);
    // The instructions of the department `user_id` belongs to; empty when none.
    std::string instructions_for_user(const std::string& user_id);
    // Both throw DepartmentNameTaken when another department has the name. `update` returns false
    // when the department is gone.
    DepartmentRecord create(const std::string& name, const std::string& instructions);
    bool update(const DepartmentRecord& record);
    // Its members keep their accounts without a department.
    bool remove(const std::string& id);
    void delete_all();

  private:
    Database& database_;
};

}  // namespace veyrak::standin
