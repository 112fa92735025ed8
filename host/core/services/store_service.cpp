// Every command first checks the file name, so no page can make the host touch another path.
#include "core/services/store_service.hpp"

#include <functional>

#include "core/bridge/arguments.hpp"

namespace veyrak::host {

namespace {

using StoreOperation = std::function<Outcome(KvStore&, const Json& args)>;

// Wraps a store operation in a handler that compares the `file` argument with kStoreFileName
// before the operation sees any argument. The store is captured by reference, so it must outlive
// the registered handlers.
CommandRegistry::Handler on_store(KvStore& store, StoreOperation operation) {
    return [&store, operation = std::move(operation)](const Call& call) {
        const auto file = required_string(call.args, "file");
        // The comparison is exact. A call naming "other.json" or "./veyrak.json" gets a
        // not_allowed failure that quotes that name, and the store is never reached.
        if (file != kStoreFileName) {
            return Outcome::failure(FailureKind::not_allowed, "store file not allowed: " + file);
        }
        return operation(store, call.args);
    };
}

}  // namespace

void register_store_commands(CommandRegistry& commands, KvStore& store) {
    // Every command below is registered through on_store, so each one passes the file check before
    // its own arguments are read.
    const auto add = [&](std::string name, StoreOperation operation) {
        commands.add(std::move(name), on_store(store, std::move(operation)));
    };
    add("store_load", [](KvStore& s, const Json& args) {
        // auto_save is false when the argument is absent.
        s.load(optional_bool(args, "auto_save", false));
        return Outcome::null();
    });
    add("store_loaded", [](KvStore& s, const Json&) { return Outcome::value(s.loaded()); });
    add("store_get", [](KvStore& s, const Json& args) {
        return Outcome::value(s.get(required_string(args, "key")));
    });
    add("store_set", [](KvStore& s, const Json& args) {
        // The value is taken as the raw JSON argument, so any JSON value can be stored under a
        // text key.
        s.set(required_string(args, "key"), required_argument(args, "value"));
        return Outcome::null();
    });
    add("store_has", [](KvStore& s, const Json& args) {
        return Outcome::value(s.has(required_string(args, "key")));
    });
    add("store_delete", [](KvStore& s, const Json& args) {
        // The answer is whatever erase returns, not null.
        return Outcome::value(s.erase(required_string(args, "key")));
    });
    // The store has no defaults, so resetting it is emptying it.
    for (const auto* name : {"store_clear", "store_reset"}) {
        // Both names get their own copy of the same handler.
        add(name, [](KvStore& s, const Json&) {
            s.clear();
            return Outcome::null();
        });
    }
    // The read-only queries answer their results as JSON values.
    add("store_keys", [](KvStore& s, const Json&) { return Outcome::value(s.keys()); });
    add("store_values", [](KvStore& s, const Json&) { return Outcome::value(s.values()); });
    add("store_entries", [](KvStore& s, const Json&) { return Outcome::value(s.entries()); });
    add("store_length", [](KvStore& s, const Json&) { return Outcome::value(s.length()); });
    // Reload and save answer null once they return.
    add("store_reload", [](KvStore& s, const Json&) {
        s.reload();
        return Outcome::null();
    });
    add("store_save", [](KvStore& s, const Json&) {
        s.save();
        return Outcome::null();
    });
}

}  // namespace veyrak::host
