// Cross-origin access for the desktop host's page origin and for origins named in a setting; no
// other origin is ever echoed back.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veyrak::standin {

inline constexpr const char* kHostPageOrigin = "veyrak://localhost";

class CorsPolicy {
  public:
    using OriginList = std::function<std::vector<std::string>()>;

    explicit CorsPolicy(OriginList configured_origins)
        : configured_origins_(std::move(configured_origins)) {}

    bool allows(std::string_view origin) const;

    // For the pre-routing hook: adds the CORS headers for an allowed origin, and answers preflights
    // itself (204 when allowed, 403 when not).
    httplib::Server::HandlerResponse apply(const httplib::Request& request,
                                           httplib::Response& response) const;

  private:
    OriginList configured_origins_;
};

}  // namespace veyrak::standin
