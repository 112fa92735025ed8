// Previews of stored documents from every registered source: the preview record, the stored bytes,
// and tickets through which a sandboxed frame loads one document without a bearer token. Another
// user's document, an unknown source and an unknown id all answer 404 alike.
#include <httplib.h>

#include "http/json_io.hpp"
#include "preview/preview_record.hpp"
#include "routes/access_gate.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

constexpr const char* kNotFound = "Document not found";
constexpr std::string_view kPreviewPrefix = "/api/v1/preview/";
constexpr const char* kTicketPath = "/api/v1/preview-tickets/";

struct DocumentAddress {
    std::string source;
    std::string id;
    std::string action;  // "", "raw" or "ticket"
};

// Read from the address as sent, each segment decoded once: the path the router matched is decoded
// already, where an id holding an encoded "/" can no longer be told from the segments around it.
std::optional<DocumentAddress> document_address(const httplib::Request& request) {
    std::string_view target = request.target;
    target = target.substr(0, target.find('?'));
    if (!target.starts_with(kPreviewPrefix)) return std::nullopt;
    target.remove_prefix(kPreviewPrefix.size());
    std::vector<std::string> segments;
    while (true) {
        const auto slash = target.find('/');
        segments.push_back(
            httplib::detail::decode_url(std::string(target.substr(0, slash)), false));
        if (slash == std::string_view::npos) break;
        target.remove_prefix(slash + 1);
    }
    if (segments.size() < 2 || segments.size() > 3 || segments[0].empty() || segments[1].empty()) {
        return std::nullopt;
    }
    return DocumentAddress{segments[0], segments[1], segments.size() == 3 ? segments[2] : ""};
}

// The stored bytes are never run in the API's origin: the browser may not guess another type, and
// a document opened from here gets a sandbox; `policy` says what that sandbox still allows.
void send_bytes(httplib::Response& response, const StoredDocument& document, const char* policy) {
    auto bytes = read_document(document, static_cast<size_t>(document.size_bytes));
    if (!bytes) throw std::runtime_error("a stored document could not be read");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Content-Security-Policy", policy);
    response.set_header("Cache-Control", "private, no-store");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_content(std::move(*bytes), served_mime(document));
}

class PreviewRoutes {
  public:
    PreviewRoutes(Services& services, PreviewTicketsRepository& tickets,
                  const DocumentSources& sources)
        : services_(services), tickets_(tickets), sources_(sources) {}

    void read(Exchange& exchange) const {
        const auto address = document_address(exchange.request);
        const auto document = find(exchange, address);
        if (!document) return;
        record_read(exchange.caller->user, *address, *document);
        if (address->action.empty()) {
            return reply_json(exchange.response, 200, preview_record(*document));
        }
        send_bytes(exchange.response, *document, "sandbox");
    }

    void issue_ticket(Exchange& exchange) const {
        const auto address = document_address(exchange.request);
        if (address && address->action != "ticket") {
            return reply_detail(exchange.response, 404, kNotFound);
        }
        if (!find(exchange, address)) return;
        const auto ticket = tickets_.issue({exchange.caller->user.id, address->source, address->id},
                                           services_.clock());
        reply_json(exchange.response, 200, {{"raw_url", kTicketPath + ticket}});
    }

    // Scripts of the document may run, but in an opaque origin of their own.
    void serve_ticket(Exchange& exchange) const {
        const auto ticket = tickets_.find(exchange.path_part(1), services_.clock());
        const auto owner = ticket ? services_.users.find_by_id(ticket->user_id) : std::nullopt;
        const auto document = owner && owner->is_active
                                  ? sources_.find(ticket->source, owner->id, ticket->document_id)
                                  : std::nullopt;
        if (!document) return reply_detail(exchange.response, 404, kNotFound);
        record_read(*owner, {ticket->source, ticket->document_id, "ticket"}, *document);
        send_bytes(exchange.response, *document, "sandbox allow-scripts");
    }

  private:
    void record_read(const UserRecord& reader, const DocumentAddress& address,
                     const StoredDocument& document) const {
        const auto view = address.action.empty() ? std::string("preview") : address.action;
        services_.record("document_read", &reader, "Read " + document.filename + " (" + view + ")",
                         {{"source", address.source},
                          {"document_id", address.id},
                          {"filename", document.filename},
                          {"view", view}});
    }

    std::optional<StoredDocument> find(Exchange& exchange,
                                       const std::optional<DocumentAddress>& address) const {
        const bool known_action =
            address && (address->action.empty() || address->action == "raw" ||
                        (address->action == "ticket" && exchange.request.method == "POST"));
        auto document = known_action
                            ? sources_.find(address->source, exchange.caller->user.id, address->id)
                            : std::nullopt;
        if (!document) reply_detail(exchange.response, 404, kNotFound);
        return document;
    }

    Services& services_;
    PreviewTicketsRepository& tickets_;
    const DocumentSources& sources_;
};

}  // namespace

void register_preview_routes(Router& router, Services& services, PreviewTicketsRepository& tickets,
                             const DocumentSources& sources) {
    const auto routes = std::make_shared<PreviewRoutes>(services, tickets, sources);
    router.get("/preview-tickets/([^/]+)", Access::capability,
               [routes](Exchange& exchange) { routes->serve_ticket(exchange); });
    // One pattern per method: the handlers split the address themselves (see document_address).
    router.get("/preview/(.+)", Access::member,
               [routes](Exchange& exchange) { routes->read(exchange); });
    router.post("/preview/(.+)", Access::member,
                [routes](Exchange& exchange) { routes->issue_ticket(exchange); });
}

}  // namespace veyrak::standin
