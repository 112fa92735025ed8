// GET /skills: every skill the caller's role grants, in the server's order. The client reads name,
// description and about from this list; there is no request for a single skill. GET /admin/skills
// lists every skill, for the grant lists of the console.
#include "http/json_io.hpp"
#include "routes/access_gate.hpp"
#include "routes/role_grants.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

nlohmann::json optional_json(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

nlohmann::json skill_json(const SkillRecord& skill) {
    return {{"id", skill.id},
            {"name", skill.name},
            {"slug", optional_json(skill.slug)},
            {"description", skill.description},
            {"about", skill.about},
            {"icon", optional_json(skill.icon)},
            {"tool_names", skill.tool_names},
            {"source", skill.source},
            {"builtin_key", optional_json(skill.builtin_key)},
            {"is_default", skill.is_default}};
}

}  // namespace

void register_skill_routes(Router& router, SkillsRepository& skills, Services& services) {
    router.get("/skills", Access::member, [&skills, &services](Exchange& exchange) {
        const auto grants = granted_to(services, exchange.caller->user.id);
        auto items = nlohmann::json::array();
        for (const auto& skill : skills.list())
            if (grants.skill(skill.id)) items.push_back(skill_json(skill));
        reply_json(exchange.response, 200, {{"items", items}});
    });
    router.get("/admin/skills", Access::administrator, [&skills](Exchange& exchange) {
        auto items = nlohmann::json::array();
        for (const auto& skill : skills.list()) items.push_back(skill_json(skill));
        reply_json(exchange.response, 200, {{"items", items}});
    });
}

}  // namespace veyrak::standin
