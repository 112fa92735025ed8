// POST /chat: starts a turn and answers it as an event stream, from a model endpoint serving the
// model, from the demo model or, with test hooks, from the script set for the conversation.
#include <random>

#include "chat/answer_events.hpp"
#include "chat/answer_stream.hpp"
#include "chat/chat_assets.hpp"
#include "chat/demo_model.hpp"
#include "fleet/endpoint_choice.hpp"
#include "fleet/upstream_turn.hpp"
#include "http/json_io.hpp"
#include "http/text_trim.hpp"
#include "routes/access_gate.hpp"
#include "routes/artifact_json.hpp"
#include "routes/project_access.hpp"
#include "routes/role_grants.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// This skill id asks the server to choose. It is never checked against the role's grants, and it
// sets the auto flag on the run.
constexpr const char* kAutoSkill = "auto";

// Built from the JSON form of the stored customization; at() throws if a key is missing. The
// fourth field starts empty and is filled with the project's instructions in chat when there is a
// readable project.
DemoPersonal demo_personal(const CustomizationRecord& stored) {
    const auto record = customization_json(stored);
    const auto& preferences = record.at("preferences");
    return {preferences.at("response_language").get<std::string>(),
            record.at("profile").at("call_name").get<std::string>(),
            preferences.at("personal_instructions").get<std::string>(), ""};
}
// More files than anyone attaches to one message; a longer list is a mistake or an attack.
constexpr size_t kMaxAttachmentsPerMessage = 50;

// An absent or null key means no attachments. A non-list, more than 50 items, or a non-string item
// each record one problem and return an empty list.
std::vector<std::string> read_attachment_ids(const nlohmann::json& body, FieldReader& fields) {
    const auto found = body.find("attachment_ids");
    if (found == body.end() || found->is_null()) return {};
    std::vector<std::string> ids;
    if (!found->is_array()) {
        fields.problem("attachment_ids", "Input should be a valid list", "list_type");
        return ids;
    }
    if (found->size() > kMaxAttachmentsPerMessage) {
        fields.problem("attachment_ids", "List should have at most 50 items", "too_long");
        return ids;
    }
    for (const auto& id : *found) {
        if (!id.is_string()) {
            fields.problem("attachment_ids", "Input should be a valid string", "string_type");
            return {};
        }
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

struct ChatRequest {
    TurnRequest turn;
    std::optional<std::string> skill_id;
};

// Every field is read before the rules are checked, so all problems come back together. Content is
// required and non-empty unless the request is a regeneration, and regenerate cannot be combined
// with edit_message_id.
std::optional<ChatRequest> read_chat_request(Exchange& exchange, const UserRecord& user) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return std::nullopt;
    FieldReader fields(*body);
    ChatRequest request;
    request.turn.user_id = user.id;
    request.turn.conversation_id = fields.required_text("conversation_id");
    const bool regenerate = fields.boolean("regenerate", false);
    const auto edit_id = fields.optional_text("edit_message_id");
    const auto content = fields.optional_text("content");
    request.turn.model = fields.optional_text("model");
    request.skill_id = fields.optional_text("skill_id");
    request.turn.attachment_ids = read_attachment_ids(*body, fields);
    if (regenerate && edit_id) {
        fields.problem("edit_message_id", "Cannot be combined with regenerate", "value_error");
    }
    if (!regenerate && (!content || content->empty())) {
        fields.problem("content", "String should have at least 1 character", "string_too_short");
    }
    if (!fields.ok()) {
        fields.reply(exchange.response);
        return std::nullopt;
    }
    // Regenerate wins over edit, and edit wins over send. For example,
    // {"edit_message_id":"m1","content":"hi"} becomes an edit.
    request.turn.kind = regenerate ? TurnKind::regenerate
                        : edit_id  ? TurnKind::edit
                                   : TurnKind::send;
    // A regeneration may omit content, which is stored as "".
    request.turn.content = content.value_or("");
    request.turn.edit_message_id = edit_id.value_or("");
    return request;
}

// Each refusal from begin_turn becomes a plain JSON error, and no stream is started.
void refuse(httplib::Response& response, TurnRefusal refusal) {
    switch (refusal) {
        case TurnRefusal::no_conversation:
            return reply_detail(response, 404, "Conversation not found");
        case TurnRefusal::no_user_message:
            return reply_detail(response, 400, "There is no message to answer again");
        case TurnRefusal::no_such_message:
            return reply_detail(response, 404, "Message not found");
        case TurnRefusal::no_attachment:
            return reply_detail(response, 404, "Attachment not found");
    }
}

// An unknown model or skill is reported inside the stream, as a server whose endpoint is gone
// reports its model, and the conversation is left as it was.
void answer_unavailable(httplib::Response& response, std::shared_ptr<void> slot,
                        const StreamOptions& options, const std::string& code,
                        const std::string& message) {
    // The stream carries one error event and nothing else, so the client shows the failure where
    // an answer would appear.
    start_event_stream(response, std::move(slot), options, [code, message](EventSink& sink) {
        sink.send(event_block("error", {{"code", code}, {"message", message}}));
    });
}

void answer_model_unavailable(httplib::Response& response, std::shared_ptr<void> slot,
                              const StreamOptions& options, const std::string& model) {
    answer_unavailable(response, std::move(slot), options, "model_unavailable",
                       "The model " + model + " is not available.");
}

// The skill the turn names, else the one fixed on the conversation, when the role does not grant
// it; "auto" asks the server to choose and names none.
std::optional<std::string> ungranted_skill(Services& services, const UserGrants& grants,
                                           const ChatRequest& request) {
    // "auto" is dropped, so only concrete ids are checked.
    std::optional<std::string> named = request.skill_id;
    if (named && *named == kAutoSkill) named.reset();
    const auto conversation =
        services.conversations.find(request.turn.user_id, request.turn.conversation_id);
    // The turn's skill is checked first, then the conversation's. The first one not granted is
    // returned, so a conversation's fixed skill is refused even when the turn names a granted one.
    // A missing conversation adds nothing here; begin_turn reports it later.
    for (const auto& skill : {named, conversation ? conversation->skill_id : std::nullopt}) {
        if (skill && !grants.skill(*skill)) return skill;
    }
    return std::nullopt;
}

// The artifact belongs to the answer being written; a conversation deleted meanwhile gets none.
std::function<nlohmann::json(const nlohmann::json&)> artifact_maker(Services& services,
                                                                    const UserRecord& user,
                                                                    const TurnStart& turn) {
    // Title, kind and content are left empty here and filled on each tool call.
    NewArtifact base{user.id, turn.conversation.id, turn.answer.id, "", "", ""};
    return [&services, base](const nlohmann::json& arguments) -> nlohmann::json {
        auto artifact = base;
        // The defaults are "Artifact", "text" and "". Any kind other than html, markdown or svg
        // becomes text, so "python" is stored as "text".
        artifact.title = arguments.value("title", std::string("Artifact"));
        artifact.kind = arguments.value("kind", std::string("text"));
        artifact.content = arguments.value("content", std::string());
        if (artifact.kind != "html" && artifact.kind != "markdown" && artifact.kind != "svg")
            artifact.kind = "text";
        const auto record =
            create_artifact(services.conversations, services.artifacts, artifact, services.clock());
        // The failure goes back to the model as the tool result instead of being thrown.
        if (!record) return {{"error", "The conversation no longer exists"}};
        return artifact_json(*record, services.settings.text("public_base_url"));
    };
}

// Each thread seeds its generator once. The draw lies in [0, 1) and is handed to choose_endpoint.
double random_draw() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

// For example, joined("A", "  ") gives "A", joined("", "B") gives "B", and joined("A", "B") gives
// "A\n\nB". Neither side is trimmed in the result.
std::string joined(const std::string& first, const std::string& second) {
    if (trimmed(second).empty()) return first;
    return first.empty() ? second : first + "\n\n" + second;
}

// The project's instructions, then the installation's, then those of the asker's department.
std::string model_instructions(Services& services, const std::string& user_id,
                               const std::optional<ProjectRecord>& project) {
    // The department's instructions are read again on each turn, so a change applies to the next
    // message.
    const auto department =
        DepartmentsRepository(services.conversations.database()).instructions_for_user(user_id);
    const auto installation = joined(services.settings.text("global_instructions"), department);
    // A project whose instructions are only whitespace adds nothing in front of the installation's
    // instructions.
    return project ? joined(trimmed(project->instructions).empty() ? "" : project->instructions,
                            installation)
                   : installation;
}

// Endpoint models get no tools: the tools the demo model calls are the stand-in's own.
void answer_from_endpoint(httplib::Response& response, std::shared_ptr<void> slot,
                          Services& services, std::shared_ptr<AnswerRun> run,
                          EndpointRecord endpoint, const std::string& model,
                          const std::optional<ProjectRecord>& project) {
    // The request is built once, before the stream starts, and is captured by value.
    const auto request =
        completion_request(model, run->turn,
                           {model_instructions(services, run->turn.conversation.user_id, project),
                            services.settings.integer("max_tokens")},
                           endpoint.request_overrides);
    auto& fleet = *services.fleet;
    // fleet is captured by reference and clock by copy. Metrics are started before the call and
    // finished after it, whether or not the call failed.
    start_event_stream(
        response, std::move(slot), services.stream_options,
        [run, endpoint = std::move(endpoint), model, request, &fleet,
         clock = services.clock](EventSink& sink) {
            fleet.metrics.started(endpoint.id, model);
            const auto outcome = stream_endpoint_answer(sink, *run, endpoint, model, request);
            // A failure is counted against the endpoint that gave it, and it also goes into the
            // run's record and the metrics sample.
            if (outcome.error) fleet.endpoints.record_error(endpoint.id, *outcome.error);
            run->record(
                "model_call", "The model " + model + (outcome.error ? " failed" : " answered"),
                {{"model", model},
                 {"endpoint_id", endpoint.id},
                 {"conversation_id", run->turn.conversation.id},
                 {"error", outcome.error ? nlohmann::json(*outcome.error) : nlohmann::json()}});
            fleet.metrics.finished(endpoint.id, model,
                                   TurnSample{clock(), outcome.error.has_value(), outcome.ttft_ms,
                                              outcome.tokens_per_s});
        });
}

PassageSearch passage_search(KnowledgeRepository& knowledge, Services& services,
                             const UserRecord& user) {
    // Each search is recorded with its query and hit count. The user is captured by copy, so the
    // record does not depend on the exchange.
    return [&knowledge, &services, user](const std::string& query) {
        auto hits = knowledge.search_readable(user.id, query, kKnowledgeTopK);
        services.record("kb_search", &user,
                        "The model searched the knowledge bases for \"" + query + "\"",
                        {{"query", query}, {"results", hits.size()}});
        return hits;
    };
}

// A project's files are searched only while the asker may still read the project; one that is
// gone or no longer shared with them answers as a conversation outside any project.
PassageSearch project_search(KnowledgeRepository& knowledge,
                             const std::optional<ProjectRecord>& project) {
    // With no project the function is empty, which means there is nothing to search.
    if (!project) return {};
    return [&knowledge, project_id = project->id](const std::string& query) {
        return knowledge.search(project_id, query, kKnowledgeTopK);
    };
}

// Every refusal that can happen before begin_turn is checked first, so a refused model, skill or
// endpoint leaves the conversation untouched.
void chat(Exchange& exchange, Services& services, CustomizationRepository& customizations,
          KnowledgeRepository& knowledge) {
    const auto& user = exchange.caller->user;
    auto request = read_chat_request(exchange, user);
    if (!request) return;
    // The slot is taken before the grant checks, because the refusals for models and skills are
    // streams too.
    auto slot = services.streams.try_take();
    if (!slot) return reply_detail(exchange.response, 503, "Too many open streams");
    // When no default is set either, the demo model id is used at the next step.
    if (!request->turn.model) request->turn.model = default_model(services.settings);
    const auto grants = std::make_shared<const UserGrants>(granted_to(services, user.id));
    const auto model = request->turn.model.value_or(kDemoModelId);
    // A model the role does not grant answers as one that does not exist, so nothing tells a
    // member which models others may use.
    if (!grants->model(model)) {
        return answer_model_unavailable(exchange.response, std::move(slot), services.stream_options,
                                        model);
    }
    // Refused like a model, so a skill kept from before the role changed is never used quietly.
    if (const auto skill = ungranted_skill(services, *grants, *request)) {
        return answer_unavailable(exchange.response, std::move(slot), services.stream_options,
                                  "skill_unavailable",
                                  "The skill " + *skill + " is not available.");
    }
    std::optional<EndpointRecord> endpoint;
    // The demo model needs no endpoint; with fleet absent, any other model answers as unavailable.
    if (request->turn.model && *request->turn.model != kDemoModelId) {
        if (services.fleet) {
            endpoint = choose_endpoint(services.fleet->endpoints.list(), *request->turn.model,
                                       random_draw());
        }
        if (!endpoint) {
            return answer_model_unavailable(exchange.response, std::move(slot),
                                            services.stream_options, *request->turn.model);
        }
    }
    auto started =
        begin_turn(services.conversations, services.attachments, request->turn, services.clock());
    if (const auto* refusal = std::get_if<TurnRefusal>(&started)) {
        return refuse(exchange.response, *refusal);
    }
    auto& turn = std::get<TurnStart>(started);
    services.record("chat_request", &user, "Asked the model " + model,
                    {{"model", model}, {"conversation_id", turn.conversation.id}});
    // Read access to the project is checked again on every turn, not only when the conversation
    // was made.
    const auto project = turn.conversation.project_id
                             ? readable_project(services.conversations.database(), user,
                                                *turn.conversation.project_id)
                             : std::nullopt;
    auto personal = demo_personal(customizations.find(user.id));
    if (project) personal.project_instructions = trimmed(project->instructions);
    auto make_artifact = artifact_maker(services, user, turn);
    // The auto flag is true only when the request named "auto". Tool use is checked against the
    // same grants object that was captured for the model check.
    auto run = std::make_shared<AnswerRun>(AnswerRun{
        services.conversations, services.clock, std::move(turn), request->skill_id == kAutoSkill,
        std::move(make_artifact), &services.attachment_files,
        services.settings.integer("max_tokens"), std::move(personal),
        [grants](const std::string& tool) { return grants->tool(tool); },
        passage_search(knowledge, services, user), project_search(knowledge, project),
        [&services, user](const std::string& kind, const std::string& summary,
                          const nlohmann::json& details) {
            services.record(kind, &user, summary, details);
        }});
    // Endpoint models end here; otherwise a script or the demo model answers.
    if (endpoint) {
        return answer_from_endpoint(exchange.response, std::move(slot), services, run,
                                    std::move(*endpoint), *request->turn.model, project);
    }
    // A script set for this conversation, if there is one, answers in place of the demo model.
    auto script = services.chat_scripts.take(run->turn.conversation.id);
    start_event_stream(exchange.response, std::move(slot), services.stream_options,
                       [run, script = std::move(script)](EventSink& sink) {
                           if (script) return stream_scripted_answer(sink, *run, *script);
                           stream_demo_answer(sink, *run);
                       });
}

}  // namespace

void register_chat_routes(Router& router, Services& services,
                          CustomizationRepository& customizations, KnowledgeRepository& knowledge) {
    // Only members can start a turn; the handler adds the grant checks for models and skills on
    // top of this.
    router.post("/chat", Access::member,
                [&services, &customizations, &knowledge](Exchange& exchange) {
                    chat(exchange, services, customizations, knowledge);
                });
}

}  // namespace veyrak::standin
