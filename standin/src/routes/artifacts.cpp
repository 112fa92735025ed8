// Artifacts for their owner (read, sharing changes, link reset, download) and the public link. The
// link's page is served from the API's origin, so it gets a sandbox of its own: its scripts run in
// an opaque origin and can read neither the client's storage nor call the API as the visitor.
#include "chat/chat_assets.hpp"
#include "http/html_page.hpp"
#include "http/json_io.hpp"
#include "routes/access_gate.hpp"
#include "routes/artifact_json.hpp"
#include "routes/download_reply.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

constexpr const char* kNotFound = "Artifact not found";

// The setting is read again on every reply, so a changed public address shows in the next
// response; when it is unset, the JSON carries no complete link.
std::string public_base_url(Services& services) {
    return services.settings.text("public_base_url");
}

// Shared by the owner routes: an empty result from the repository becomes a 404 with the same
// text, and anything else becomes a 200 with the artifact JSON.
void reply_artifact(Exchange& exchange, Services& services,
                    const std::optional<ArtifactRecord>& artifact) {
    if (!artifact) return reply_detail(exchange.response, 404, kNotFound);
    reply_json(exchange.response, 200, artifact_json(*artifact, public_base_url(services)));
}

// The lookup takes the caller's user id together with the id captured by the route pattern.
void get_artifact(Exchange& exchange, Services& services) {
    reply_artifact(exchange, services,
                   services.artifacts.find(exchange.caller->user.id, exchange.path_part(1)));
}

// The sharing fields of a PATCH body: a visibility out of the three, an expiry that is an ISO 8601
// instant (past ones included: they close the link at once) or null, which clears it.
std::optional<SharingChange> read_sharing_change(const nlohmann::json& body, FieldReader& fields) {
    // Fields of the change that are left unset mean "keep as it is".
    SharingChange change;
    // A missing key leaves visibility unset. A non-string or unknown word is recorded as a
    // problem, and reading goes on so that problems with both fields come back in one reply.
    if (const auto visibility = body.find("visibility"); visibility != body.end()) {
        const bool known =
            visibility->is_string() &&
            (*visibility == "private" || *visibility == "internal" || *visibility == "link");
        if (known) {
            change.visibility = visibility->get<std::string>();
        } else {
            fields.problem("visibility", "Input should be 'private', 'internal' or 'link'",
                           "literal_error");
        }
    }
    if (const auto expires = body.find("expires_at"); expires != body.end()) {
        // Only strings are parsed. A number or boolean gets no instant and ends in the problem
        // branch; null is handled before that branch.
        const auto instant =
            expires->is_string() ? parse_timestamp(expires->get<std::string>()) : std::nullopt;
        if (expires->is_null()) {
            // An engaged outer optional that holds an empty inner one asks to clear the expiry. An
            // absent key leaves change.expires disengaged, which keeps the stored expiry.
            change.expires = std::optional<Milliseconds>();
        } else if (instant) {
            change.expires = instant;
        } else {
            fields.problem("expires_at", "Input should be an ISO 8601 date and time with a zone",
                           "datetime_parsing");
        }
    }
    // Any recorded problem drops the partial change; the caller then replies with the collected
    // problems.
    if (!fields.ok()) return std::nullopt;
    return change;
}

void change_artifact(Exchange& exchange, Services& services) {
    // On a bad body, parse_json_object has already written the error reply, so returning is
    // enough.
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto change = read_sharing_change(*body, fields);
    if (!change) return fields.reply(exchange.response);
    reply_artifact(exchange, services,
                   services.artifacts.change_sharing(exchange.caller->user.id,
                                                     exchange.path_part(1), *change));
}

// Gives the same 404 or 200 shape as the other owner routes, built from the record the repository
// returns after the reset.
void rotate_link(Exchange& exchange, Services& services) {
    reply_artifact(
        exchange, services,
        services.artifacts.rotate_share_token(exchange.caller->user.id, exchange.path_part(1)));
}

// The content is held in the record itself. It is sent with a filename and a type derived from the
// kind.
void download(Exchange& exchange, Services& services) {
    const auto artifact = services.artifacts.find(exchange.caller->user.id, exchange.path_part(1));
    if (!artifact) return reply_detail(exchange.response, 404, kNotFound);
    reply_download(exchange.response, artifact_filename(*artifact), artifact->content,
                   artifact_mime(artifact->kind));
}

// Used on every /share reply, notices included. A CSP sandbox without allow-same-origin gives the
// page an opaque origin. nosniff keeps the browser to the declared type, and no-store keeps a
// reset or expired link from being shown again from cache.
void shared_headers(httplib::Response& response) {
    response.set_header("Content-Security-Policy", "sandbox allow-scripts");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Cache-Control", "no-store");
    // The link's secret is in its address.
    response.set_header("Referrer-Policy", "no-referrer");
}

void reply_notice(httplib::Response& response, int status, const std::string& title,
                  const std::string& text) {
    shared_headers(response);
    response.status = status;
    // Only the text is escaped here; the title is passed to simple_page as given.
    response.set_content(simple_page(title, "<p>" + escape_html(text) + "</p>"),
                         "text/html; charset=utf-8");
}

// Markdown and text are shown as they are rather than offered as a download.
std::string shown_mime(const std::string& kind) {
    // For example, "markdown" and "text" become text/plain, while "svg" keeps
    // artifact_mime("svg").
    return kind == "html" || kind == "svg" ? artifact_mime(kind) : "text/plain; charset=utf-8";
}

void open_shared(Exchange& exchange, Services& services) {
    auto& response = exchange.response;
    // Found by the token alone, with no user scope: the token in the address is what grants access
    // (Access::capability).
    const auto artifact = services.artifacts.find_by_share_token(exchange.path_part(1));
    if (!artifact) {
        return reply_notice(response, 404, "This link does not work",
                            "The link was reset or never existed. Ask whoever shared it for a new "
                            "one.");
    }
    // Expiry is checked before visibility, and an expiry equal to the current clock already counts
    // as expired and answers 410.
    if (artifact->expires && *artifact->expires <= services.clock()) {
        return reply_notice(response, 410, "This link has expired",
                            "Ask whoever shared it to extend the link.");
    }
    // Only "link" is open to anyone who has the address. Any other visibility needs a bearer token
    // that names a user.
    if (artifact->visibility != "link") {
        const auto visitor = bearer_user(exchange.request, services);
        // "internal" admits any signed-in user. "private", or any other value, admits only the
        // owner.
        const bool may_open = artifact->visibility == "internal"
                                  ? visitor.has_value()
                                  : visitor && visitor->id == artifact->user_id;
        // When the artifact is internal and no user is signed in, the reply is 401. Every other
        // refusal is 403.
        if (!may_open && artifact->visibility == "internal") {
            return reply_notice(response, 401, "Open it in Veyrak",
                                "This artifact is shared with the accounts of this server. Open "
                                "it from the Veyrak client, where you are signed in.");
        }
        if (!may_open) {
            return reply_notice(response, 403, "This artifact is private",
                                "Only its owner can open it.");
        }
    }
    // Set here because this success path does not go through reply_notice.
    shared_headers(response);
    response.set_content(artifact->content, shown_mime(artifact->kind));
}

}  // namespace

// The preview routes' lookup uses the same user-scoped find as the owner routes. It points the
// document's download address at the owner download route.
DocumentLookup artifact_documents(Services& services) {
    return [&services](const std::string& user_id,
                       const std::string& id) -> std::optional<StoredDocument> {
        auto artifact = services.artifacts.find(user_id, id);
        if (!artifact) return std::nullopt;
        // Measured before the content is moved into the document.
        const auto size = static_cast<std::int64_t>(artifact->content.size());
        return StoredDocument{artifact_filename(*artifact),
                              artifact_mime(artifact->kind),
                              artifact->title,
                              size,
                              std::move(artifact->content),
                              std::string(kApiPrefix) + "/artifacts/" + id + "/download"};
    };
}

void register_artifact_routes(Router& router, Services& services) {
    router.get("/artifacts/([^/]+)", Access::member,
               [&services](Exchange& exchange) { get_artifact(exchange, services); });
    router.patch("/artifacts/([^/]+)", Access::member,
                 [&services](Exchange& exchange) { change_artifact(exchange, services); });
    router.post("/artifacts/([^/]+)/rotate-link", Access::member,
                [&services](Exchange& exchange) { rotate_link(exchange, services); });
    router.get("/artifacts/([^/]+)/download", Access::member,
               [&services](Exchange& exchange) { download(exchange, services); });
    // No member sign-in is needed; open_shared enforces expiry and visibility itself.
    router.get("/share/([^/]+)", Access::capability,
               [&services](Exchange& exchange) { open_shared(exchange, services); });
}

}  // namespace veyrak::standin
