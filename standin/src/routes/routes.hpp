// One registration function per resource; each parses and validates, calls the store and maps the
// result to a status and a JSON body.
#pragma once

#include "http/router.hpp"
#include "preview/document_sources.hpp"
#include "routes/knowledge_services.hpp"
#include "routes/services.hpp"
#include "store/customization_repository.hpp"
#include "store/departments_repository.hpp"
#include "store/installation_counts.hpp"
#include "store/preview_tickets_repository.hpp"
#include "store/roles_repository.hpp"
#include "store/shortcuts_repository.hpp"
#include "store/skills_repository.hpp"
#include "store/user_directory.hpp"
#include "system/host_figures.hpp"

namespace veyrak::standin {

inline constexpr const char* kServerVersion = "0.1.0-standin";

void register_health_routes(Router& router);
void register_auth_routes(Router& router, Services& services);
void register_single_sign_on_routes(Router& router, Services& services);
void register_conversation_routes(Router& router, Services& services);
// The demo model's answers follow each user's customization record and search the knowledge the
// user may read.
void register_chat_routes(Router& router, Services& services,
                          CustomizationRepository& customizations, KnowledgeRepository& knowledge);
void register_attachment_routes(Router& router, Services& services);
// The files users attached, as documents the viewer can show.
DocumentLookup attachment_documents(Services& services);
void register_file_routes(Router& router, Services& services);
void register_artifact_routes(Router& router, Services& services);
// The artifacts of the asking user, as documents the viewer can show.
DocumentLookup artifact_documents(Services& services);
void register_chat_asset_routes(Router& router, Services& services);
// The files tools wrote into answers, as documents the viewer can show.
DocumentLookup generated_file_documents(Services& services);
void register_preview_routes(Router& router, Services& services, PreviewTicketsRepository& tickets,
                             const DocumentSources& sources);
void register_admin_settings_routes(Router& router, Services& services);
void register_endpoint_routes(Router& router, ModelFleet& fleet, Clock clock);
void register_admin_department_routes(Router& router, DepartmentsRepository& departments);
void register_admin_role_routes(Router& router, RolesRepository& roles);
// Accounts for administrators, with the duties owed to one person: legal hold, export, erasure.
// Removing an account also takes the files of its projects from the knowledge store's folder.
void register_admin_user_routes(Router& router, Services& services, UserDirectory& directory,
                                const AttachmentFiles& knowledge_files);

// The audit trail for administrators: the filtered list, the JSONL export and the chain check.
void register_admin_audit_routes(Router& router, AuditTrail& trail, AuditRepository& entries);
// Records a successful change under /admin/ (any method but GET) as the caller's administrative
// action; run after the route's handler, for every route, so no handler has to remember it.
void record_admin_action(const Exchange& exchange, AuditTrail& trail);
// Sign-ins for the trail, by `method` ("password" or "sso"). A refused one names the account only
// when the name belongs to one; a busy server checked nothing and records nothing.
void record_sign_in(Services& services, const UserRecord& user, std::string_view method);
void record_failed_sign_in(Services& services, const std::string& username, SignInResult result,
                           std::string_view method);

// What the status report, the overview and the host's load are read from.
struct StatusSources {
    Services& services;
    ModelFleet& fleet;
    InstallationCounts& counts;
    HostMonitor& host;
    Milliseconds started_ms;
    std::filesystem::path data_folder;    // the disk measured
    std::filesystem::path database_file;  // the size reported
};
void register_admin_status_routes(Router& router, StatusSources& sources);
// PATCH of settings keys: 422 naming every field outside its type or range, else the new record.
void change_settings(Exchange& exchange, Services& services);
// Answers every address under /admin/ that no other route took; register it after all of them,
// since the library tries routes in the order they were registered.
void register_admin_fallback_routes(Router& router);
void register_test_hook_routes(Router& router, Services& services);
// A test hook's handler behind the checks every hook shares (loopback Host, JSON bodies).
RouteHandler guarded_test_hook(RouteHandler hook);
// The bases, their search and their folder trees (read by members, changed by administrators).
void register_knowledge_base_routes(Router& router, KnowledgeServices& services);
// Knowledge-base documents as documents the viewer can show, for users who may read their base.
DocumentLookup knowledge_documents(const KnowledgeServices& knowledge);
// Bases shared with single users besides what their roles grant, and the ingestion pace, for tests.
void register_knowledge_test_hook_routes(Router& router, KnowledgeServices& knowledge,
                                         Services& services);
// Projects and their folder trees, for their owners, their departments and administrators.
void register_project_routes(Router& router, Services& services, KnowledgeServices& knowledge);
// Project files as documents the viewer can show, for users who may read their project.
DocumentLookup project_file_documents(Services& services, const KnowledgeServices& knowledge);
// GET /skills answers what the caller's role grants; GET /admin/skills answers every skill.
void register_skill_routes(Router& router, SkillsRepository& skills, Services& services);
void register_shortcut_routes(Router& router, ShortcutsRepository& shortcuts, Clock clock);
void register_customization_routes(Router& router, CustomizationRepository& customizations);
// The record as GET /me/customization answers it: the stored fields laid over the defaults.
nlohmann::json customization_json(const CustomizationRecord& record);

}  // namespace veyrak::standin
