// GET /admin/users/{id}/export: one account's data within a window of days, as a ZIP archive.
#pragma once

#include "http/router.hpp"
#include "routes/services.hpp"
#include "store/user_directory.hpp"

namespace veyrak::standin {

// `from` and `to` are calendar days (YYYY-MM-DD, UTC), both included; either may be left out.
// The archive holds "account.json", "conversations.json" with the conversations begun in the
// window and their messages, and under "files/" the files the account uploaded in it.
void export_account(Exchange& exchange, Services& services, UserDirectory& directory);

}  // namespace veyrak::standin
