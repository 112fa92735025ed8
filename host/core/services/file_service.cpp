// File commands. An open file is a window-owned handle; writes to one handle are serialised because
// calls run on several workers.
#include "core/services/file_service.hpp"

#include <memory>
#include <mutex>

#include "core/bridge/arguments.hpp"
#include "core/services/file_io.hpp"
#include "core/services/service_arguments.hpp"

namespace veyrak::host {

namespace {

// This is the resource stored per window by fs_open. The mutex keeps concurrent fs_write calls on
// one handle from interleaving their bytes.
struct OpenFile : Resource {
    explicit OpenFile(UniqueFd descriptor) : fd(std::move(descriptor)) {}
    std::mutex write_mutex;
    UniqueFd fd;
};

Outcome write_whole_file(const FileAccess& files, const Call& call) {
    // Writing goes through the save grant, which dialog_save fills for the asking window; the read
    // scope plays no part here.
    auto opened = files.grant.open_for_write(call.window, required_string(call.args, "path"));
    if (!opened) return refusal_of(opened);
    const auto written = write_all(opened.value().get(), call.bytes);
    return written ? Outcome::null() : refusal_of(written);
}

Outcome open_file(const FileAccess& files, const Call& call) {
    auto opened = files.grant.open_for_write(call.window, required_string(call.args, "path"));
    if (!opened) return refusal_of(opened);
    // The calling window's resource table holds the handle. The page gets back only the rid, which
    // it must name in fs_write and fs_close.
    const auto rid =
        files.resources.add(call.window, std::make_shared<OpenFile>(std::move(opened).value()));
    return Outcome::value(Json{{"rid", rid}});
}

Outcome write_open_file(const FileAccess& files, const Call& call) {
    const auto file = files.resources.get<OpenFile>(call.window, required_rid(call.args));
    if (!file) return Outcome::failure(FailureKind::not_allowed, "no such open file");
    // The lock is held across the whole write_all loop, so the partial writes of one call are
    // never split by another call's bytes.
    std::lock_guard lock(file->write_mutex);
    const auto written = write_all(file->fd.get(), call.bytes);
    return written ? Outcome::null() : refusal_of(written);
}

Outcome close_file(const FileAccess& files, const Call& call) {
    const auto rid = required_rid(call.args);
    // The type check comes first, so a rid naming some other kind of resource is refused instead
    // of closed.
    if (!files.resources.get<OpenFile>(call.window, rid) ||
        !files.resources.close(call.window, rid)) {
        return Outcome::failure(FailureKind::not_allowed, "no such open file");
    }
    return Outcome::null();
}

}  // namespace

void register_dialog_commands(CommandRegistry& commands, Dialogs& dialogs, SaveGrant& grant) {
    // The call settles only when the user answers the dialog, through done.
    commands.add_async("dialog_save", [&dialogs, &grant](const Call& call, Completion done) {
        const auto default_name = required_string(call.args, "default_name");
        // The grant goes to the asking window instance, however late the user answers.
        dialogs.choose_save_path(call.label, default_name,
                                 [&grant, window = call.window, done](auto chosen) {
                                     // A cancelled dialog settles with null and grants nothing.
                                     if (!chosen) {
                                         done.settle(Outcome::null());
                                         return;
                                     }
                                     // The grant is recorded before settling, so a write the page
                                     // sends on receiving the path already finds it.
                                     grant.add(window, *chosen);
                                     done.settle(Outcome::value(*chosen));
                                 });
    });
}

void register_file_commands(CommandRegistry& commands, FileAccess files) {
    commands.add("fs_read_file", [files](const Call& call) {
        // Reads go through the scope's checks, while writes instead need a save grant.
        auto read = files.scope.read(required_string(call.args, "path"));
        return read ? Outcome::bytes(std::move(read).value()) : refusal_of(read);
    });
    commands.add("fs_write_file",
                 [files](const Call& call) { return write_whole_file(files, call); });
    commands.add("fs_open", [files](const Call& call) { return open_file(files, call); });
    commands.add("fs_write", [files](const Call& call) { return write_open_file(files, call); });
    commands.add("fs_close", [files](const Call& call) { return close_file(files, call); });
}

}  // namespace veyrak::host
