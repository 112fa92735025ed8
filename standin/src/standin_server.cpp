// Wiring only: each part is built here once and handed to the routes, which own the behaviour.
#include "standin_server.hpp"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "crypto/sealed_secrets.hpp"
#include "crypto/secrets.hpp"
#include "http/cors.hpp"
#include "http/http_server.hpp"
#include "http/listen_address.hpp"
#include "http/request_log.hpp"
#include "http/router.hpp"
#include "http/static_files.hpp"
#include "routes/access_gate.hpp"
#include "routes/routes.hpp"
#include "store/migrations.hpp"

namespace veyrak::standin {

namespace {

// Keeps this many workers free of streams (see kWorkerCount).
constexpr size_t kStreamCapacity = kWorkerCount * 3 / 4;
// Slow enough for people to see a document move through its states.
constexpr std::chrono::milliseconds kIngestionPace{400};

// The folder and its parents are created when missing. A path that exists but is not a directory
// is refused too, and any error becomes a message naming the folder. The database file always
// lives inside it.
std::filesystem::path prepare_data_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw std::runtime_error("cannot use the data folder " + folder.string() + ": " +
                                 (error ? error.message() : "not a directory"));
    }
    return folder / "standin.db";
}

}  // namespace

// Members are built in the order they are declared, not the order of the initializer list. Each
// one must therefore be declared after every member it is built from: database before the
// repositories, stop_signal and chat_scripts before services, and http before router.
struct StandinServer::Parts {
    // The options are moved in first, because most later members read them.
    explicit Parts(StandinOptions given)
        : options(std::move(given)),
          database(prepare_data_folder(options.data_folder)),
          migrated(apply_migrations(database, migration_files())),
          audit_entries(database),
          audit(audit_entries, options.clock),
          users(database),
          tokens(database),
          sso_sessions(database),
          settings(database),
          departments(database),
          roles(database),
          user_directory(database),
          skills(database),
          shortcuts(database),
          customizations(database),
          passwords(options.password_cost),
          cheap_passwords(PasswordCost::cheap),
          conversations(database),
          preview_tickets(database),
          artifacts(database),
          attachments(database),
          attachment_files(options.data_folder / "attachments"),
          knowledge(database),
          knowledge_files(options.data_folder / "knowledge"),
          ingestion(knowledge, knowledge_files, kIngestionPace),
          knowledge_services{knowledge, knowledge_files, ingestion, options.clock},
          password_check(users, passwords),
          streams(kStreamCapacity),
          services{users,
                   tokens,
                   sso_sessions,
                   settings,
                   passwords,
                   cheap_passwords,
                   password_check,
                   streams,
                   StreamOptions{&stop_signal, options.keep_alive_interval},
                   conversations,
                   chat_scripts,
                   attachments,
                   attachment_files,
                   options.attachment_limit,
                   options.clock,
                   std::string(),
                   artifacts},
          cors([this] { return settings.text_list("cors_allowed_origins"); }),
          router(http, kBodyLimit,
                 [this](Exchange& exchange, Access access, const RouteHandler& next) {
                     // Ordinary routes and administrator GETs go straight through check_access.
                     // Other administrator requests have the handler wrapped, so the audit entry
                     // is written only after it returns; a handler that throws leaves no entry.
                     if (access != Access::administrator || exchange.request.method == "GET")
                         return check_access(exchange, access, next, services);
                     check_access(
                         exchange, access,
                         [this, &next](Exchange& inner) {
                             next(inner);
                             record_admin_action(inner, audit);
                         },
                         services);
                 }),
          sealed_secrets(options.data_folder / "secrets.key"),
          endpoints(database, sealed_secrets),
          fleet_metrics(options.clock),
          fleet{endpoints, fleet_metrics},
          counts(database),
          status_sources{services,       fleet,           counts,
                         host_monitor,   options.clock(), options.data_folder,
                         database.file()} {
        // fleet is declared after services, so these pointers can only be filled in once every
        // member exists.
        services.fleet = &fleet;
        services.audit = &audit;
        knowledge_services.audit = &audit;
    }

    StandinOptions options;
    Database database;
    // Declared right after database, so migrations run before any repository is built over it.
    int migrated;
    AuditRepository audit_entries;
    AuditTrail audit;
    UsersRepository users;
    TokensRepository tokens;
    SsoSessionsRepository sso_sessions;
    SettingsRepository settings;
    DepartmentsRepository departments;
    RolesRepository roles;
    UserDirectory user_directory;
    SkillsRepository skills;
    ShortcutsRepository shortcuts;
    CustomizationRepository customizations;
    // Two hashers: one at the configured cost, which hashes the first administrator's password
    // below, and one at the cheap cost.
    PasswordHasher passwords;
    PasswordHasher cheap_passwords;
    ConversationsRepository conversations;
    PreviewTicketsRepository preview_tickets;
    ArtifactsRepository artifacts;
    AttachmentsRepository attachments;
    AttachmentFiles attachment_files;
    KnowledgeRepository knowledge;
    // Knowledge files use their own "knowledge" folder, apart from chat attachments.
    AttachmentFiles knowledge_files;
    IngestionWorker ingestion;
    KnowledgeServices knowledge_services;
    DocumentSources documents;
    PasswordCheck password_check;
    StreamSlots streams;
    // services holds this signal's address through its StreamOptions, and stop() raises it.
    StopSignal stop_signal;
    ChatScripts chat_scripts;
    Services services;
    CorsPolicy cors;
    HttpServer http;
    Router router;
    SealedSecrets sealed_secrets;
    EndpointsRepository endpoints;
    FleetMetrics fleet_metrics;
    ModelFleet fleet;
    InstallationCounts counts;
    HostMonitor host_monitor;
    StatusSources status_sources;
    // Set only when the constructor had to generate the first administrator's password.
    std::optional<std::string> generated_admin_password;
    // -1 until bind() succeeds, so url() before bind names port -1.
    int port = -1;
    // Shared between the thread in serve() and the one calling stop().
    std::atomic<bool> serving{false};
};

// The options are checked before Parts is built, so bad options create neither the data folder nor
// the database. The limit must be 1 byte up to kMaxAttachmentLimit, which the message shows in
// MiB.
StandinServer::StandinServer(StandinOptions options) {
    if (options.attachment_limit == 0 || options.attachment_limit > kMaxAttachmentLimit) {
        throw std::runtime_error("the attachment limit must be between 1 byte and " +
                                 std::to_string(kMaxAttachmentLimit >> 20) + " MiB");
    }
    // Test hook routes may only be served on a loopback host.
    if (options.test_hooks && !is_loopback_host(options.host)) {
        throw std::runtime_error("--test-hooks is allowed only on a loopback address, not " +
                                 options.host);
    }
    parts_ = std::make_unique<Parts>(std::move(options));
    auto& parts = *parts_;

    // Runs only when no user exists at all, so a restart never replaces the administrator.
    if (!parts.users.any()) {
        // No built-in password: the first administrator's comes from the caller or is generated
        // here.
        auto password = parts.options.admin_password;
        if (!password) {
            // The first 20 characters of a random secret; it stays readable through
            // generated_admin_password().
            password = random_secret().substr(0, 20);
            parts.generated_admin_password = password;
        }
        parts.users.create({"admin", "Administrator", parts.passwords.hash(*password), true},
                           parts.options.clock());
    }

    auto& http = parts.http;
    // CORS runs before routing on every request, and its result tells the library whether the
    // request is already answered.
    http.set_pre_routing_handler(
        [&parts](const httplib::Request& request, httplib::Response& response) {
            return parts.cors.apply(request, response);
        });
    if (parts.options.request_log) http.set_logger(request_logger(*parts.options.request_log));
    if (parts.options.client_folder && !mount_client(http, *parts.options.client_folder)) {
        throw std::runtime_error("the client folder " + parts.options.client_folder->string() +
                                 " is not a readable directory");
    }
    register_health_routes(parts.router);
    register_auth_routes(parts.router, parts.services);
    register_single_sign_on_routes(parts.router, parts.services);
    register_conversation_routes(parts.router, parts.services);
    register_chat_routes(parts.router, parts.services, parts.customizations, parts.knowledge);
    register_attachment_routes(parts.router, parts.services);
    register_file_routes(parts.router, parts.services);
    register_artifact_routes(parts.router, parts.services);
    register_chat_asset_routes(parts.router, parts.services);
    // Every document source is added before register_preview_routes receives the collection of
    // sources.
    parts.documents.add("files", generated_file_documents(parts.services));
    parts.documents.add("artifacts", artifact_documents(parts.services));
    parts.documents.add("attachments", attachment_documents(parts.services));
    parts.documents.add("documents", knowledge_documents(parts.knowledge_services));
    parts.documents.add("project-files",
                        project_file_documents(parts.services, parts.knowledge_services));
    register_preview_routes(parts.router, parts.services, parts.preview_tickets, parts.documents);
    register_admin_settings_routes(parts.router, parts.services);
    register_endpoint_routes(parts.router, parts.fleet, parts.options.clock);
    register_admin_department_routes(parts.router, parts.departments);
    register_admin_role_routes(parts.router, parts.roles);
    register_admin_user_routes(parts.router, parts.services, parts.user_directory,
                               parts.knowledge_files);
    register_admin_status_routes(parts.router, parts.status_sources);
    register_admin_audit_routes(parts.router, parts.audit, parts.audit_entries);
    register_skill_routes(parts.router, parts.skills, parts.services);
    register_shortcut_routes(parts.router, parts.shortcuts, parts.options.clock);
    register_customization_routes(parts.router, parts.customizations);
    register_knowledge_base_routes(parts.router, parts.knowledge_services);
    register_project_routes(parts.router, parts.services, parts.knowledge_services);
    // Test hook routes exist only when asked for, which the loopback check above limits to local
    // use.
    if (parts.options.test_hooks) {
        register_test_hook_routes(parts.router, parts.services);
        register_knowledge_test_hook_routes(parts.router, parts.knowledge_services, parts.services);
    }
    // Registered last, after every other route.
    register_admin_fallback_routes(parts.router);
}

StandinServer::~StandinServer() = default;

int StandinServer::bind() {
    auto& parts = *parts_;
    // The server's URL is known only after binding, since it uses the port actually bound.
    parts.port = parts.http.bind(parts.options.host, parts.options.port);
    if (parts.port < 0) {
        throw std::runtime_error("cannot listen on " +
                                 server_url(parts.options.host, parts.options.port));
    }
    parts.services.server_url = url();
    return parts.port;
}

void StandinServer::serve() {
    auto& parts = *parts_;
    // A stop that came first wins, whether it came before this call or while it was starting.
    if (parts.stop_signal.raised()) return;
    // serving is set before the second check. A concurrent stop() then either sees serving and
    // waits for the library to run, or raises the signal before the check and serve() returns
    // without starting.
    parts.serving = true;
    if (!parts.stop_signal.raised()) parts.http.serve();
    parts.serving = false;
}

// Raising the signal first releases open streams, so the library's stop is not held up waiting for
// their workers.
void StandinServer::stop() {
    // Streams hold their workers until their producers return, and the library's stop waits for
    // every worker.
    parts_->stop_signal.raise();
    // A stop that arrives between serve() starting and the library marking itself running would be
    // lost; once serve() has returned there is nothing to wait for.
    while (parts_->serving && !parts_->http.is_running()) {
        // A short sleep while serve() is starting, until the library reports itself running.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Also reached when serve() was never called or has already returned.
    parts_->http.stop();
}

std::string StandinServer::url() const {
    return server_url(parts_->options.host, parts_->port);
}

size_t StandinServer::open_streams() const {
    return parts_->streams.open();
}

const std::vector<RegisteredRoute>& StandinServer::routes() const {
    return parts_->router.routes();
}

// Empty when a password was given in the options or users already existed.
const std::optional<std::string>& StandinServer::generated_admin_password() const {
    return parts_->generated_admin_password;
}

}  // namespace veyrak::standin
