// Numbered schema migrations (NNNN_name.sql): applied in order, each stamped, and a newer schema
// refused.
#pragma once

#include <string>
#include <vector>

#include "store/database.hpp"

namespace veyrak::standin {

struct MigrationFile {
    std::string name;  // NNNN_name.sql
    std::string sql;
};

// The migrations compiled into this program, in file name order.
const std::vector<MigrationFile>& migration_files();

// Brings the database up to the newest migration in `files`. Throws DatabaseError when the database
// carries a version this program does not know (written by a newer program), or when the files are
// not numbered 1, 2, 3… Returns the schema version after the run.
int apply_migrations(Database& database, const std::vector<MigrationFile>& files);

}  // namespace veyrak::standin
