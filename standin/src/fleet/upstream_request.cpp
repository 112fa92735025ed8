// The key goes only into the Authorization header of requests to the endpoint's own address; it is
// never written anywhere else.
#include "fleet/upstream_request.hpp"

namespace veyrak::standin {

namespace {

// The same five seconds bound connecting and each write of the request, while reads use the call's
// read_timeout (120 s unless the call sets another).
constexpr std::chrono::seconds kConnectTimeout{5};

// The client is bound to the address's origin only; the request's path is added later, by
// request_for.
std::unique_ptr<httplib::Client> client_for(const UpstreamCall& call) {
    auto client = std::make_unique<httplib::Client>(call.address.origin);
    client->set_connection_timeout(kConnectTimeout);
    client->set_read_timeout(call.read_timeout);
    client->set_write_timeout(kConnectTimeout);
    return client;
}

// The key becomes a bearer header only when the call carries one. A non-empty body is always
// labelled JSON; an empty one, as for GET, gets no Content-Type.
httplib::Request request_for(const UpstreamCall& call) {
    httplib::Request request;
    request.method = call.method;
    request.path = upstream_path(call.address, call.path);
    if (call.api_key) request.set_header("Authorization", "Bearer " + *call.api_key);
    if (!call.body.empty()) {
        request.set_header("Content-Type", "application/json");
        request.body = call.body;
    }
    return request;
}

}  // namespace

// The worker thread and the owner share this state. The mutex guards progress and cancelled, and
// changed wakes take() whenever the worker adds to progress.
struct UpstreamRequest::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    UpstreamProgress progress;
    bool cancelled = false;
    std::unique_ptr<httplib::Client> client;
};

UpstreamRequest::UpstreamRequest(UpstreamCall call) : shared_(std::make_shared<Shared>()) {
    shared_->client = client_for(call);
    // The request is built before the thread starts and moved into the worker, together with the
    // worker's own reference to the shared state.
    worker_ = std::thread([shared = shared_, request = request_for(call)]() mutable {
        // Runs once the status line and headers arrive; returning false after cancel() makes the
        // client abandon the response.
        request.response_handler = [&shared](const httplib::Response& response) {
            std::lock_guard lock(shared->mutex);
            shared->progress.status = response.status;
            shared->changed.notify_all();
            return !shared->cancelled;
        };
        // Each piece of the body is appended to progress.bytes until take() hands it over; after
        // cancel() it returns false, which stops the reading.
        request.content_receiver = [&shared](const char* data, size_t size, uint64_t, uint64_t) {
            std::lock_guard lock(shared->mutex);
            if (shared->cancelled) return false;
            shared->progress.bytes.append(data, size);
            shared->changed.notify_all();
            return true;
        };
        httplib::Response response;
        httplib::Error error = httplib::Error::Success;
        // Blocks until the answer is complete, fails, times out or is stopped; any of these but
        // success turns into failed.
        const bool answered = shared->client->send(request, response, error);
        // finished is raised last and under the lock, so a take() that sees it also gets every
        // byte received before it.
        std::lock_guard lock(shared->mutex);
        shared->progress.finished = true;
        shared->progress.failed = !answered;
        shared->changed.notify_all();
    });
}

// Cancelling first keeps join from waiting until the answer ends or the read timeout runs out.
UpstreamRequest::~UpstreamRequest() {
    cancel();
    worker_.join();
}

UpstreamProgress UpstreamRequest::take(std::chrono::milliseconds limit) {
    std::unique_lock lock(shared_->mutex);
    // Returns as soon as bytes or the end arrive; otherwise after limit, possibly with no new
    // bytes.
    shared_->changed.wait_for(lock, limit, [this] {
        return !shared_->progress.bytes.empty() || shared_->progress.finished;
    });
    // Only bytes are cleared, so each byte is handed over once, while status, finished and failed
    // are reported again on every later take.
    UpstreamProgress taken = shared_->progress;
    shared_->progress.bytes.clear();
    return taken;
}

void UpstreamRequest::cancel() {
    {
        std::lock_guard lock(shared_->mutex);
        // A finished request has no connection left to close, so the client is left alone.
        if (shared_->progress.finished) return;
        shared_->cancelled = true;
    }
    // Called after the lock is released, so the worker's handlers can still take the mutex while
    // the connection closes.
    shared_->client->stop();
}

// Runs on the calling thread with no reason for failure: a send that fails gives status 0 and an
// empty body.
UpstreamReply fetch_upstream(const UpstreamCall& call) {
    auto client = client_for(call);
    auto request = request_for(call);
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    if (!client->send(request, response, error)) return {};
    return {response.status, response.body};
}

}  // namespace veyrak::standin
