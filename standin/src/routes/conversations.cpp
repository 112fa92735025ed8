// Conversations of the signed-in user: list, detail with messages, create, rename, delete, the
// context estimate and compaction. Another user's conversation answers 404, as a missing one does.
#include "chat/conversation_turns.hpp"
#include "chat/demo_model.hpp"
#include "fleet/endpoint_choice.hpp"
#include "http/json_io.hpp"
#include "routes/access_gate.hpp"
#include "routes/conversation_json.hpp"
#include "routes/project_access.hpp"
#include "routes/role_grants.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// Used by both create and rename, and measured with size(). The problem messages spell out 200, so
// they must change along with this value.
constexpr size_t kMaxTitleLength = 200;
constexpr const char* kNotFound = "Conversation not found";

// The model's window, narrowed by the installation's limit when one is set.
std::int64_t context_window(const SettingsRepository& settings) {
    // A setting of zero or below counts as unset. A positive limit can only shrink the window,
    // never push it past kDemoContextTokens.
    const auto limit = settings.integer("max_context_tokens");
    return limit > 0 ? std::min(limit, kDemoContextTokens) : kDemoContextTokens;
}

void list(Exchange& exchange, Services& services) {
    const auto& user = exchange.caller->user;
    auto items = nlohmann::json::array();
    // Only the caller's conversations, as summaries, in the order the repository returns them.
    for (const auto& conversation : services.conversations.list(user.id)) {
        items.push_back(conversation_summary_json(conversation));
    }
    reply_json(exchange.response, 200, {{"items", items}});
}

void detail(Exchange& exchange, Services& services) {
    const auto& user = exchange.caller->user;
    // The lookup is keyed by both user and id, which is how another user's conversation comes back
    // empty and answers 404.
    const auto conversation = services.conversations.find(user.id, exchange.path_part(1));
    if (!conversation) return reply_detail(exchange.response, 404, kNotFound);
    reply_json(
        exchange.response, 200,
        conversation_detail_json(*conversation, services.conversations.messages(conversation->id)));
}

void create(Exchange& exchange, Services& services) {
    const auto& user = exchange.caller->user;
    // An empty body is a conversation with nothing fixed.
    const auto body = exchange.body.empty() ? std::optional(nlohmann::json::object())
                                            : parse_json_object(exchange.body, exchange.response);
    // parse_json_object has already written the error reply when it returns nothing.
    if (!body) return;
    FieldReader fields(*body);
    ConversationRecord record;
    record.user_id = user.id;
    // A missing title is stored as an empty string.
    record.title = fields.optional_text("title").value_or("");
    record.project_id = fields.optional_text("project_id");
    record.skill_id = fields.optional_text("skill_id");
    record.model = fields.optional_text("model");
    if (record.title.size() > kMaxTitleLength) {
        fields.problem("title", "String should have at most 200 characters", "string_too_long");
    }
    // A skill the role does not grant is refused as one that does not exist, before it is kept.
    if (record.skill_id && !granted_to(services, user.id).skill(*record.skill_id)) {
        fields.problem("skill_id", "Value error, No such record.", "value_error");
    }
    // Every field problem is reported together before any access check or write takes place.
    if (!fields.ok()) return fields.reply(exchange.response);
    // Project access is checked only once the body is valid, and a refusal answers 403 rather than
    // 404.
    if (record.project_id &&
        !readable_project(services.conversations.database(), user, *record.project_id)) {
        return reply_detail(exchange.response, 403, "You may not start a chat in this project.");
    }
    const auto created = services.conversations.create(std::move(record), services.clock());
    // The answer is built from the record the repository returns, with an empty message list
    // because a new conversation has none.
    reply_json(exchange.response, 201, conversation_detail_json(created, {}));
}

void rename(Exchange& exchange, Services& services) {
    const auto& user = exchange.caller->user;
    // Unlike create, an empty body is refused here, and title is required.
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto title = fields.required_text("title");
    if (title.size() > kMaxTitleLength) {
        fields.problem("title", "String should have at most 200 characters", "string_too_long");
    }
    if (!fields.ok()) return fields.reply(exchange.response);
    const auto id = exchange.path_part(1);
    // rename gives false when this user has no conversation with the id; nothing is re-read in
    // that case.
    if (!services.conversations.rename(user.id, id, title, services.clock())) {
        return reply_detail(exchange.response, 404, kNotFound);
    }
    reply_json(exchange.response, 200,
               conversation_summary_json(*services.conversations.find(user.id, id)));
}

void remove(Exchange& exchange, Services& services) {
    const auto& user = exchange.caller->user;
    if (!services.conversations.remove(user.id, exchange.path_part(1))) {
        return reply_detail(exchange.response, 404, kNotFound);
    }
    // Success answers 204 with no body.
    exchange.response.status = 204;
}

void context(Exchange& exchange, Services& services) {
    const auto& user = exchange.caller->user;
    const auto conversation = services.conversations.find(user.id, exchange.path_part(1));
    if (!conversation) return reply_detail(exchange.response, 404, kNotFound);
    reply_json(
        exchange.response, 200,
        {{"estimated_tokens", estimate_tokens(conversation->summary,
                                              services.conversations.messages(conversation->id))},
         {"max_context_tokens", context_window(services.settings)}});
}

void compact_route(Exchange& exchange, Services& services) {
    const auto& user = exchange.caller->user;
    const auto result =
        compact(services.conversations, user.id, exchange.path_part(1), services.clock());
    // compact gives nothing for an unknown or foreign conversation, which is mapped to 404.
    if (!result) return reply_detail(exchange.response, 404, kNotFound);
    reply_json(exchange.response, 200,
               {{"folded_messages", result->folded_messages},
                {"before_tokens", result->before_tokens},
                {"after_tokens", result->after_tokens}});
}

// The demo model first, then the models of the enabled endpoints; only those the caller's role
// grants. The installation's default is marked, so a new conversation can start on it.
void models(Exchange& exchange, Services& services) {
    // The demo model is seeded first, marked healthy and text-only, and is still subject to the
    // grant check below.
    nlohmann::json offered = {{{"id", kDemoModelId},
                               {"name", kDemoModelName},
                               {"healthy", true},
                               {"input_modalities", {"text"}}}};
    // Without a fleet, only the demo model is offered.
    if (services.fleet) {
        for (auto& model : offered_models(services.fleet->endpoints.list())) {
            // An endpoint model that reuses the demo id is dropped, so that id is not listed
            // twice.
            if (model["id"] != kDemoModelId) offered.push_back(std::move(model));
        }
    }
    const auto grants = granted_to(services, exchange.caller->user.id);
    const auto preferred = default_model(services.settings);
    auto items = nlohmann::json::array();
    for (auto& model : offered) {
        const auto id = model.at("id").get<std::string>();
        if (!grants.model(id)) continue;
        // Only a model whose id equals the configured default is marked. If the role does not
        // grant that model, no item carries true.
        model["is_default"] = id == preferred;
        items.push_back(std::move(model));
    }
    reply_json(exchange.response, 200, {{"items", items}});
}

}  // namespace

void register_conversation_routes(Router& router, Services& services) {
    // The capture group is the id that the handlers read with path_part(1).
    constexpr const char* kOne = "/conversations/([^/]+)";
    using Handler = void (*)(Exchange&, Services&);
    // Wraps a plain handler so it receives services by reference; services must therefore outlive
    // the router.
    const auto member = [&services](Handler handler) {
        return [&services, handler](Exchange& exchange) { handler(exchange, services); };
    };
    router.get("/conversations", Access::member, member(list));
    router.post("/conversations", Access::member, member(create));
    router.get(kOne, Access::member, member(detail));
    router.patch(kOne, Access::member, member(rename));
    router.del(kOne, Access::member, member(remove));
    router.get(std::string(kOne) + "/context", Access::member, member(context));
    router.post(std::string(kOne) + "/compact", Access::member, member(compact_route));
    router.get("/models", Access::member, member(models));
}

}  // namespace veyrak::standin
