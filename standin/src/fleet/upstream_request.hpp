// One request to a model endpoint whose answer body is read as it arrives, on a thread of its own,
// so the caller can keep watching its own client and cancel the request the moment that one goes.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "fleet/upstream_address.hpp"

namespace veyrak::standin {

struct UpstreamCall {
    UpstreamAddress address;
    std::string method = "POST";
    std::string path;  // relative to the address, e.g. "/chat/completions"
    std::string body;  // JSON; empty for GET
    std::optional<std::string> api_key;
    std::chrono::seconds read_timeout{120};
};

// What arrived since the last take.
struct UpstreamProgress {
    std::string bytes;
    int status = 0;         // 0 until the status line arrived
    bool finished = false;  // the request is over, whether it succeeded or not
    bool failed = false;    // finished without the whole answer: unreachable, cut or timed out
};

class UpstreamRequest {
  public:
    explicit UpstreamRequest(UpstreamCall call);
    // Cancels the request if it still runs and waits for its thread.
    ~UpstreamRequest();
    UpstreamRequest(const UpstreamRequest&) = delete;
    UpstreamRequest& operator=(const UpstreamRequest&) = delete;

    // Waits up to `limit` for something new, then hands over what arrived.
    UpstreamProgress take(std::chrono::milliseconds limit);
    // Closes the connection; the endpoint sees it at its next write.
    void cancel();

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

// The whole answer of a short request, without streaming: status (0 when there was no answer)
// and body.
struct UpstreamReply {
    int status = 0;
    std::string body;
};
UpstreamReply fetch_upstream(const UpstreamCall& call);

}  // namespace veyrak::standin
