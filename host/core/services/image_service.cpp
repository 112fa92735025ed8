// Image commands. Decoded images are window-owned handles; the page asks for their pixels
// separately.
#include "core/services/image_service.hpp"

#include <algorithm>
#include <exception>

#include "core/bridge/arguments.hpp"
#include "core/services/file_io.hpp"
#include "core/services/service_arguments.hpp"

namespace veyrak::host {

namespace {

// Turns a decoder result into the answer. A refusal passes through and a null image answers null.
// A decoded image is stored under the calling window and answered as its rid plus width and
// height.
Outcome keep_image(const ImageServices& images, WindowId window,
                   Result<std::shared_ptr<Image>> decoded) {
    if (!decoded) return refusal_of(decoded);
    auto image = std::move(decoded).value();
    if (!image) return Outcome::null();
    // The size is read before the image is moved into the table, which leaves the local pointer
    // empty.
    const Json answer{{"width", image->width}, {"height", image->height}};
    Json handle{{"rid", images.resources.add(window, std::move(image))}};
    handle.update(answer);
    return Outcome::value(std::move(handle));
}

Outcome decode_bytes(const ImageServices& images, const Call& call) {
    const auto size = check_encoded_size(call.bytes.size(), images.limits);
    if (!size) return refusal_of(size);
    return keep_image(images, call.window, images.decoder.decode(call.bytes, images.limits));
}

Outcome decode_file(const ImageServices& images, const Call& call) {
    auto opened = images.scope.open(required_string(call.args, "path"));
    if (!opened) return refusal_of(opened);
    // The file is read with the smaller of the image cap and the scope's cap. The size check after
    // the read still refuses an empty file.
    const auto cap = std::min(images.limits.max_encoded_bytes, images.scope.max_bytes());
    auto encoded = read_to_end(opened.value().get(), cap);
    if (!encoded) return refusal_of(encoded);
    const auto size = check_encoded_size(encoded.value().size(), images.limits);
    if (!size) return refusal_of(size);
    return keep_image(images, call.window, images.decoder.decode(encoded.value(), images.limits));
}

// get<Image> answers null for a rid of another window or of another resource type, so either case
// reads as "no such image".
std::shared_ptr<Image> find_image(const ImageServices& images, const Call& call) {
    return images.resources.get<Image>(call.window, required_rid(call.args));
}

Outcome no_such_image() {
    return Outcome::failure(FailureKind::not_allowed, "no such image");
}

// The clipboard answers on the main thread; the decode of a large image would stall every window,
// so it is handed to the workers.
void decode_clipboard_image(const ImageServices& images, WindowId window, const Completion& done,
                            Result<std::optional<Bytes>> encoded) {
    if (!encoded) {
        done.settle(refusal_of(encoded));
        return;
    }
    // A clipboard without an image answers null rather than a failure.
    if (!encoded.value()) {
        done.settle(Outcome::null());
        return;
    }
    const auto size = check_encoded_size(encoded.value()->size(), images.limits);
    if (!size) {
        done.settle(refusal_of(size));
        return;
    }
    // The lambda copies the services struct, whose members are references, so the decoder, table
    // and executor must outlive the queued work. The bytes are moved in rather than copied.
    const bool queued = images.workers.post([images, window, done,
                                             bytes = std::move(*std::move(encoded).value())] {
        // An exception thrown on a worker would otherwise leave the call unsettled. With this
        // catch, each path settles done once.
        try {
            done.settle(keep_image(images, window, images.decoder.decode(bytes, images.limits)));
        } catch (const std::exception& error) {
            done.settle(Outcome::failure(FailureKind::failed, error.what()));
        }
    });
    // When the workers refuse the job, the call is settled here instead.
    if (!queued) done.settle(Outcome::failure(FailureKind::failed, "the host is busy"));
}

}  // namespace

void register_image_commands(CommandRegistry& commands, ImageServices images) {
    commands.add_async("clipboard_read_image", [images](const Call& call, Completion done) {
        images.clipboard.read_encoded_image([images, window = call.window, done](auto encoded) {
            decode_clipboard_image(images, window, done, std::move(encoded));
        });
    });
    commands.add("image_from_bytes",
                 [images](const Call& call) { return decode_bytes(images, call); });
    commands.add("image_from_path",
                 [images](const Call& call) { return decode_file(images, call); });
    commands.add("image_rgba", [images](const Call& call) {
        const auto image = find_image(images, call);
        return image ? Outcome::bytes(image->rgba) : no_such_image();
    });
    commands.add("image_size", [images](const Call& call) {
        const auto image = find_image(images, call);
        return image ? Outcome::value(Json{{"width", image->width}, {"height", image->height}})
                     : no_such_image();
    });
    // Closes a handle of any resource type, not only images, as long as the calling window owns
    // it.
    commands.add("resource_close", [images](const Call& call) {
        return images.resources.close(call.window, required_rid(call.args))
                   ? Outcome::null()
                   : Outcome::failure(FailureKind::not_allowed, "no such resource");
    });
}

}  // namespace veyrak::host
