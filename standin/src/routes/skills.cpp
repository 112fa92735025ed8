// GET /skills: every skill a signed-in user may pick, in the server's order. The client reads name,
// description and about from this list; there is no request for a single skill.
#include "http/json_io.hpp"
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

void register_skill_routes(Router& router, SkillsRepository& skills) {
    router.get("/skills", Access::member, [&skills](Exchange& exchange) {
        auto items = nlohmann::json::array();
        for (const auto& skill : skills.list()) items.push_back(skill_json(skill));
        reply_json(exchange.response, 200, {{"items", items}});
    });
}

}  // namespace veyrak::standin
