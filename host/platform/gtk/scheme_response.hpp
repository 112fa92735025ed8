// Finishing a custom-scheme request with a status, a content type, a body and extra headers.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veyrak::host::gtk {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// body is taken over. The content type also goes into the header list: the engine gives fetch()
// no Content-Type header otherwise.
void finish_request(WebKitURISchemeRequest* request, int status, std::string_view content_type,
                    GBytes* body, const HeaderList& headers = {});

}  // namespace veyrak::host::gtk
