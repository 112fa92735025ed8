// The bridge commands of images and the clipboard: decoding with size caps, pixels and sizes of
// decoded images, releasing handles, and reading an image from the clipboard (nothing else).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "core/bridge/command_registry.hpp"
#include "core/services/file_scope.hpp"
#include "core/services/image_limits.hpp"
#include "core/services/resource_table.hpp"
#include "core/util/executor.hpp"

namespace veyrak::host {

// Decodes an encoded image (PNG, JPEG, …), refusing one over the limits before allocating pixels.
class ImageDecoder {
  public:
    virtual ~ImageDecoder() = default;
    virtual Result<std::shared_ptr<Image>> decode(std::span<const std::uint8_t> encoded,
                                                  const ImageLimits& limits) const = 0;
};

// The system clipboard, read for an encoded image only (nothing else). The answer holds no bytes
// when the clipboard has no image; it may come on any thread. Decoding is not the clipboard's job:
// it runs on the workers.
class Clipboard {
  public:
    using EncodedAnswer = std::function<void(Result<std::optional<Bytes>>)>;
    virtual ~Clipboard() = default;
    virtual void read_encoded_image(EncodedAnswer answer) = 0;
};

struct ImageServices {
    const ImageDecoder& decoder;
    Clipboard& clipboard;
    const FileScope& scope;
    ResourceTable& resources;
    Executor& workers;
    ImageLimits limits;
};

void register_image_commands(CommandRegistry& commands, ImageServices images);

}  // namespace veyrak::host
