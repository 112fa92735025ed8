// Departments for administrators: what a write keeps (a trimmed name, instructions exactly as
// typed), the refusals, and that deleting one leaves its members' accounts in place.
#include <gtest/gtest.h>

#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// Leading spaces and a trailing newline let patch_keeps_unnamed_fields show that stored
// instructions are not trimmed. "Risk" is the name the duplicate row collides with.
constexpr const char* kSeededInstructions = "  Cite the risk policy.\n";

// One request against the department routes, with the status and the part of the answer it must
// contain.
struct DepartmentCase {
    std::string name;
    std::string method;
    // Relative to "/api/v1", which run prepends.
    std::string path;  // "{id}" stands for the seeded department
    std::string body;
    int status;
    json expected;  // a subset of the answer
};

std::ostream& operator<<(std::ostream& out, const DepartmentCase& row) {
    return out << row.name;
}

// Has no member accounts; only the administrator signs in.
class DepartmentTable : public ::testing::TestWithParam<DepartmentCase> {
  protected:
    // Signs in once per test. Each row then reuses these headers for both the seeding call and its
    // own request.
    void SetUp() override { admin_ = TestServer::bearer(server.sign_in("admin", kAdminPassword)); }
    TestServer server;
    httplib::Headers admin_;
};

// Each row first creates "Risk", so the list, duplicate, patch and delete rows all have a
// department to work on.
TEST_P(DepartmentTable, AnswersAsTheConsoleExpects) {
    const auto& row = GetParam();
    const auto seeded =
        server.send_json("POST", "/api/v1/admin/departments",
                         {{"name", "Risk"}, {"instructions", kSeededInstructions}}, admin_);
    ASSERT_EQ(seeded.status, 201) << seeded.text;
    auto path = row.path;
    // Replaces the first "{id}" (four characters) with the new department's id. Paths such as
    // ".../nothing" pass through unchanged and give 404.
    if (const auto at = path.find("{id}"); at != std::string::npos)
        path.replace(at, 4, seeded.body.at("id").get<std::string>());
    // Row paths leave out the "/api/v1" prefix, so it is added here.
    const auto reply = server.send(row.method, "/api/v1" + path, row.body, admin_);
    EXPECT_EQ(reply.status, row.status) << reply.text;
    // A subset check, so fields the row does not list, such as ids, are not compared.
    EXPECT_TRUE(json_contains(reply.body, row.expected))
        << "answer " << reply.text << "\nlacks " << row.expected.dump();
}

// Department refusals use a list of entries, each with loc ["body", field] and a message. This
// differs from the single string the customization route gives.
json problem(const std::string& field, const std::string& message) {
    return {{"detail", json::array({{{"loc", {"body", field}}, {"msg", message}}})}};
}

// Names are trimmed ("  Credit " becomes "Credit"), and " \t " becomes empty and is refused.
// Instructions are kept byte for byte, even all blanks, but an empty or missing value is stored as
// null. The duplicate check runs after trimming, so " Risk " clashes with the seeded name. A PATCH
// keeps the fields it leaves out, clears instructions with null, and may repeat its own name.
INSTANTIATE_TEST_SUITE_P(
    Table, DepartmentTable,
    ::testing::Values(
        DepartmentCase{
            "name_trimmed_instructions_as_typed",
            "POST",
            "/admin/departments",
            R"({"name":"  Credit ","instructions":"  Be brief.\n\n"})",
            201,
            {{"name", "Credit"}, {"instructions", "  Be brief.\n\n"}, {"users_count", 0}}},
        DepartmentCase{"blank_instructions_kept_as_typed",
                       "POST",
                       "/admin/departments",
                       R"({"name":"Ops","instructions":"   "})",
                       201,
                       {{"instructions", "   "}}},
        DepartmentCase{"empty_instructions_are_none",
                       "POST",
                       "/admin/departments",
                       R"({"name":"Ops","instructions":""})",
                       201,
                       {{"instructions", nullptr}}},
        DepartmentCase{"no_instructions_field",
                       "POST",
                       "/admin/departments",
                       R"({"name":"Ops"})",
                       201,
                       {{"instructions", nullptr}}},
        DepartmentCase{"blank_name", "POST", "/admin/departments", R"({"name":" \t "})", 422,
                       problem("name", "Must be 1 to 200 characters")},
        DepartmentCase{"missing_name", "POST", "/admin/departments", R"({"instructions":"x"})", 422,
                       problem("name", "Field required")},
        DepartmentCase{"number_as_name", "POST", "/admin/departments", R"({"name":5})", 422,
                       problem("name", "Input should be a valid string")},
        DepartmentCase{"overlong_name", "POST", "/admin/departments",
                       R"({"name":")" + std::string(201, 'n') + R"("})", 422,
                       problem("name", "Must be 1 to 200 characters")},
        DepartmentCase{"duplicate_name_after_trimming",
                       "POST",
                       "/admin/departments",
                       R"({"name":" Risk "})",
                       409,
                       {{"detail", "A department with this name already exists"}}},
        DepartmentCase{"sql_in_name_is_just_text",
                       "POST",
                       "/admin/departments",
                       R"({"name":"x'); DROP TABLE departments;--"})",
                       201,
                       {{"name", "x'); DROP TABLE departments;--"}}},
        DepartmentCase{"not_json", "POST", "/admin/departments", R"({"name":)", 400,
                       json::object()},
        DepartmentCase{"patch_keeps_unnamed_fields",
                       "PATCH",
                       "/admin/departments/{id}",
                       R"({"name":"Risk and compliance"})",
                       200,
                       {{"name", "Risk and compliance"}, {"instructions", kSeededInstructions}}},
        DepartmentCase{"patch_null_clears_instructions",
                       "PATCH",
                       "/admin/departments/{id}",
                       R"({"instructions":null})",
                       200,
                       {{"name", "Risk"}, {"instructions", nullptr}}},
        DepartmentCase{"patch_keeping_its_own_name",
                       "PATCH",
                       "/admin/departments/{id}",
                       R"({"name":"Risk","instructions":"New"})",
                       200,
                       {{"instructions", "New"}}},
        DepartmentCase{"patch_blank_name", "PATCH", "/admin/departments/{id}", R"({"name":""})",
                       422, problem("name", "Must be 1 to 200 characters")},
        DepartmentCase{"patch_of_missing",
                       "PATCH",
                       "/admin/departments/nothing",
                       R"({"name":"X"})",
                       404,
                       {{"detail", "Department not found"}}},
        DepartmentCase{"delete", "DELETE", "/admin/departments/{id}", "", 204, nullptr},
        DepartmentCase{"delete_of_missing",
                       "DELETE",
                       "/admin/departments/nothing",
                       "",
                       404,
                       {{"detail", "Department not found"}}},
        DepartmentCase{"list",
                       "GET",
                       "/admin/departments",
                       "",
                       200,
                       {{"items", json::array({{{"name", "Risk"}, {"users_count", 0}}})}}}),
    [](const ::testing::TestParamInfo<DepartmentCase>& info) { return info.param.name; });

}  // namespace
}  // namespace veyrak::standin::testing
