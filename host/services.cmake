# Native services of the host core (file scope, save grant, opener and link rules, images, drops)
# and their tests. Included by host/CMakeLists.txt after the host_core target exists.
target_sources(host_core PRIVATE
  core/services/drop_controller.cpp
  core/services/file_io.cpp
  core/services/file_scope.cpp
  core/services/image_limits.cpp
  core/services/link_rules.cpp
  core/services/opener_rules.cpp
  core/services/resource_table.cpp
  core/services/save_grant.cpp
)
target_link_libraries(host_core PUBLIC nlohmann_json::nlohmann_json Threads::Threads)

add_executable(host_services_tests
  tests/drop_controller_test.cpp
  tests/file_scope_test.cpp
  tests/image_limits_test.cpp
  tests/link_rules_test.cpp
  tests/opener_rules_test.cpp
  tests/resource_table_test.cpp
  tests/save_grant_test.cpp
)
target_link_libraries(host_services_tests PRIVATE host_core GTest::gtest_main)
veyrak_target_warnings(host_services_tests)
gtest_discover_tests(host_services_tests)
