// Bytes answered as a file to save: the browser may not guess another type, and the name in the
// header cannot break out of it.
#pragma once

#include <httplib.h>

#include <string>

namespace veyrak::standin {

void reply_download(httplib::Response& response, const std::string& filename, std::string content,
                    const std::string& mime);

}  // namespace veyrak::standin
