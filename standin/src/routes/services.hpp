// What the route modules share: the repositories, the password hashers, the clock and the stream
// cap.
#pragma once

#include <string>

#include "audit/audit_trail.hpp"
#include "auth/passwords.hpp"
#include "auth/sign_in.hpp"
#include "chat/chat_scripts.hpp"
#include "fleet/model_fleet.hpp"
#include "http/event_stream.hpp"
#include "store/artifacts_repository.hpp"
#include "store/attachment_files.hpp"
#include "store/attachments_repository.hpp"
#include "store/conversations_repository.hpp"
#include "store/settings_repository.hpp"
#include "store/sso_sessions_repository.hpp"
#include "store/timestamps.hpp"
#include "store/tokens_repository.hpp"
#include "store/users_repository.hpp"

namespace veyrak::standin {

struct Services {
    UsersRepository& users;
    TokensRepository& tokens;
    SsoSessionsRepository& sso_sessions;
    SettingsRepository& settings;
    const PasswordHasher& passwords;        // for accounts people use
    const PasswordHasher& cheap_passwords;  // for accounts made by test hooks
    PasswordCheck& password_check;
    StreamSlots& streams;
    StreamOptions stream_options;
    ConversationsRepository& conversations;
    ChatScripts& chat_scripts;
    AttachmentsRepository& attachments;
    const AttachmentFiles& attachment_files;
    size_t attachment_limit;  // bytes of one uploaded file
    Clock clock;
    std::string server_url;  // http://HOST:PORT as bound
    ArtifactsRepository& artifacts;
    // The model endpoints besides the demo model; null where a test builds no fleet.
    ModelFleet* fleet = nullptr;
    // Where events are recorded; null where a test builds no trail.
    AuditTrail* audit = nullptr;

    void record(const std::string& kind, const UserRecord* user, const std::string& summary,
                const nlohmann::json& details = nullptr) const {
        if (audit) audit->record(kind, user, summary, details);
    }

    LockoutPolicy lockout_policy() const {
        return {settings.integer("auth_lockout_attempts"),
                settings.integer("auth_lockout_minutes")};
    }
};

}  // namespace veyrak::standin
