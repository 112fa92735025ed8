// The commands services offer to the bridge, by name. Each service adds its own commands at start;
// the dispatcher only routes to what is registered here.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/call.hpp"
#include "core/bridge/completion.hpp"

namespace veyrak::host {

class CommandRegistry {
  public:
    // Answers on the worker thread that runs it.
    using Handler = std::function<Outcome(const Call&)>;
    // Settles later, possibly from another thread (a dialog answered on the main thread).
    using AsyncHandler = std::function<void(const Call&, Completion)>;

    void add(std::string name, Handler handler);
    void add_async(std::string name, AsyncHandler handler);

    // Null when nothing is registered under the name.
    const AsyncHandler* find(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, AsyncHandler, std::less<>> handlers_;
};

}  // namespace veyrak::host
