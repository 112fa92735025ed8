// Ticket rows keyed by the SHA-256 of the ticket.
#include "store/preview_tickets_repository.hpp"

#include "crypto/secrets.hpp"

namespace veyrak::standin {

// Only the hash of the secret is stored, so the returned text is the one copy that can redeem the
// ticket; expired rows are purged whenever a ticket is issued, not on lookup.
std::string PreviewTicketsRepository::issue(const PreviewTicket& ticket, Milliseconds now) {
    auto secret = random_secret();
    auto& db = database_.connection();
    // Expiry is strict: a row whose expires_ms equals now is deleted here and also refused by
    // find.
    db.prepare("DELETE FROM preview_tickets WHERE expires_ms <= ?").bind(1, now).run();
    // With now at 1,000,000 ms the ticket stays valid until 1,900,000 ms, fifteen minutes later.
    db.prepare(
          "INSERT INTO preview_tickets (ticket_hash, user_id, source, document_id, expires_ms) "
          "VALUES (?, ?, ?, ?, ?)")
        .bind(1, hash_secret(secret))
        .bind(2, ticket.user_id)
        .bind(3, ticket.source)
        .bind(4, ticket.document_id)
        .bind(5, now + kPreviewTicketLifetime)
        .run();
    return secret;
}

std::optional<PreviewTicket> PreviewTicketsRepository::find(const std::string& ticket,
                                                            Milliseconds now) {
    auto statement = database_.connection().prepare(
        "SELECT user_id, source, document_id FROM preview_tickets "
        "WHERE ticket_hash = ? AND expires_ms > ?");
    statement.bind(1, hash_secret(ticket)).bind(2, now);
    // An unknown, expired or purged ticket all come back as nothing; a valid one can be found any
    // number of times until it expires.
    if (!statement.step()) return std::nullopt;
    return PreviewTicket{statement.text(0), statement.text(1), statement.text(2)};
}

}  // namespace veyrak::standin
