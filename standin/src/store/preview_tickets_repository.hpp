// Preview tickets: a random secret issued per request for one document of one user, stored only as
// a hash, valid for a fixed time and for any number of loads until then.
#pragma once

#include <optional>
#include <string>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

// Long past the client's reuse of a ticket (a minute), so a frame that reloads a reused ticket
// still gets its document.
inline constexpr Milliseconds kPreviewTicketLifetime = 15LL * 60 * 1000;

struct PreviewTicket {
    std::string user_id;
    std::string source;
    std::string document_id;
};

class PreviewTicketsRepository {
  public:
    explicit PreviewTicketsRepository(Database& database) : database_(database) {}

    // Returns the ticket itself; expired tickets are dropped here.
    std::string issue(const PreviewTicket& ticket, Milliseconds now);
    std::optional<PreviewTicket> find(const std::string& ticket, Milliseconds now);

  private:
    Database& database_;
};

}  // namespace veyrak::standin
