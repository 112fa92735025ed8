// Accounts as administrators see them: the searched, sorted and paged list, and the writes that
// must keep an active administrator (each checked inside its own transaction).
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/attachments_repository.hpp"
#include "store/database.hpp"
#include "store/users_repository.hpp"

namespace veyrak::standin {

enum class UserSort { username, display_name, department, role, last_login_at };

struct UserQuery {
    std::string text;  // matched within username, display name and id; empty matches all
    UserSort sort = UserSort::username;
    bool descending = false;
    std::int64_t limit = 10;
    std::int64_t offset = 0;
};

struct UserPage {
    std::vector<UserRecord> items;
    std::int64_t total = 0;  // every match, across pages
};

struct NewAccount {
    std::string username;
    std::string display_name;
    std::string password_hash;
    std::string role_id;
    std::optional<std::string> department_id;
};

// Fields a change names; the others stay as they are.
struct AccountChanges {
    std::optional<std::string> username;
    std::optional<std::string> display_name;
    std::optional<std::string> role_id;
    std::optional<std::optional<std::string>> department_id;  // inner nullopt: no department
    std::optional<bool> is_active;
};

// A role or department id that names nothing; `field` is the body field that carried it.
class UnknownReference : public std::runtime_error {
  public:
    explicit UnknownReference(std::string field)
        : std::runtime_error(field + " names nothing"), field(std::move(field)) {}
    std::string field;
};

enum class Erasure { erased, missing, held };

struct ErasureResult {
    Erasure outcome = Erasure::missing;
    std::vector<std::string> stored_files;  // attachment files to delete from the disk
    std::vector<std::string>
        project_files;  // files of the account's projects, in the knowledge store
};

class UserDirectory {
  public:
    explicit UserDirectory(Database& database) : database_(database) {}

    UserPage search(const UserQuery& query);
    // Throw UsernameTaken, UnknownReference; update and erase NoAdministratorLeft as well.
    UserRecord create(const NewAccount& account, Milliseconds now);
    std::optional<UserRecord> update(const std::string& id, const AccountChanges& changes);
    std::optional<UserRecord> set_legal_hold(const std::string& id, bool on);
    // Deletes the account with everything it owns, unless a legal hold is on it. `along` runs in
    // the same transaction just before the account's row goes, for records kept elsewhere that
    // must forget the person at the same moment.
    ErasureResult erase(const std::string& id,
                        const std::function<void(Connection&)>& along = nullptr);
    // The files the account uploaded within [from, to), oldest first.
    std::vector<AttachmentRecord> attachments_between(const std::string& id, Milliseconds from,
                                                      Milliseconds to);

  private:
    Database& database_;
};

}  // namespace veyrak::standin
