// Attachments as plain records. Every read names the owner, so another user's attachment is as
// absent as one that never existed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct AttachmentRecord {
    std::string id;
    std::string user_id;
    std::string filename;
    std::string mime;
    std::int64_t size_bytes = 0;
    std::string stored_name;
    std::optional<std::string> conversation_id;
    std::optional<std::string> message_id;
    Milliseconds created = 0;
};

class AttachmentsRepository {
  public:
    explicit AttachmentsRepository(Database& database) : database_(database) {}

    // Fills in id and created.
    AttachmentRecord create(AttachmentRecord record, Milliseconds now);
    std::optional<AttachmentRecord> find(const std::string& user_id, const std::string& id);
    std::optional<AttachmentRecord> find(Connection& db, const std::string& user_id,
                                         const std::string& id);
    // The attachments the conversation's messages carried, oldest first.
    std::vector<AttachmentRecord> in_conversation(Connection& db,
                                                  const std::string& conversation_id);
    // Ties the attachment to the message that carries it (the latest one, when a message is
    // edited and sent again).
    void link(Connection& db, const std::string& id, const std::string& conversation_id,
              const std::string& message_id);

  private:
    Database& database_;
};

}  // namespace veyrak::standin
