# Native services of the host core (file scope, save grant, opener and link rules, images, drops)
# and their tests. Included by host/CMakeLists.txt after the host_core target exists.
target_sources(host_core PRIVATE
  core/services/drop_controller.cpp
  core/services/drop_delivery.cpp
  core/services/event_listeners.cpp
  core/services/event_service.cpp
  core/services/file_io.cpp
  core/services/file_scope.cpp
  core/services/file_service.cpp
  core/services/image_limits.cpp
  core/services/image_service.cpp
  core/services/link_rules.cpp
  core/services/main_thread_command.cpp
  core/services/native_commands.cpp
  core/services/opener_rules.cpp
  core/services/opener_service.cpp
  core/services/resource_table.cpp
  core/services/save_grant.cpp
  core/services/service_arguments.cpp
  core/services/window_service.cpp
)

add_executable(host_services_tests
  tests/drop_controller_test.cpp
  tests/file_scope_test.cpp
  tests/grant_registry_test.cpp
  tests/image_limits_test.cpp
  tests/link_rules_test.cpp
  tests/native_services_test.cpp
  tests/opener_rules_test.cpp
  tests/responsiveness_test.cpp
  tests/resource_table_test.cpp
  tests/save_grant_test.cpp
  tests/shutdown_test.cpp
  tests/window_service_test.cpp
)
target_link_libraries(host_services_tests PRIVATE host_core GTest::gtest_main)
veyrak_target_warnings(host_services_tests)
gtest_discover_tests(host_services_tests)

# The GTK side of the services and the test of the real program with them (not in the sanitized
# build, like the rest of the platform).
if(NOT CMAKE_BUILD_TYPE STREQUAL "Sanitize")
  target_sources(host_platform_gtk PRIVATE
    platform/gtk/clipboard_image.cpp
    platform/gtk/file_drop.cpp
    platform/gtk/gio_opener.cpp
    platform/gtk/link_policy.cpp
    platform/gtk/native_services.cpp
    platform/gtk/pixbuf_decoder.cpp
    platform/gtk/save_dialog.cpp
    platform/gtk/window_control.cpp
  )

  veyrak_asset_table(services_selftest_assets veyrak_asset_services_selftest
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/display/services_page)
  add_executable(host_services_selftest tests/display/services_selftest_main.cpp)
  target_link_libraries(host_services_selftest PRIVATE host_platform_gtk services_selftest_assets)
  veyrak_target_warnings(host_services_selftest)
  add_test(NAME host_native_services
    COMMAND xvfb-run -a -s "-screen 0 1920x1080x24" bash
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/display/services_test.sh $<TARGET_FILE:host_services_selftest>)
  set_tests_properties(host_native_services PROPERTIES LABELS display TIMEOUT 180)
endif()
