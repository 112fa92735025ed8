// The library maps common extensions itself; these are the ones it would send as text/plain.
#include "http/static_files.hpp"

namespace veyrak::standin {

bool mount_client(httplib::Server& server, const std::filesystem::path& folder) {
    server.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    server.set_file_extension_and_mimetype_mapping("map", "application/json");
    server.set_file_extension_and_mimetype_mapping("json", "application/json");
    server.set_file_extension_and_mimetype_mapping("ico", "image/x-icon");
    server.set_file_extension_and_mimetype_mapping("txt", "text/plain; charset=utf-8");
    // Every file is revalidated, so a rebuilt client is picked up on the next load. No other site
    // may frame the signed-in page (a policy in the page's own markup cannot say this).
    return server.set_mount_point(
        "/", folder.string(),
        {{"Cache-Control", "no-cache"}, {"Content-Security-Policy", "frame-ancestors 'self'"}});
}

}  // namespace veyrak::standin
