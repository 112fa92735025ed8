// The bridge commands of images and the clipboard: decoding with size caps, pixels and sizes of
// decoded images, releasing handles, and reading an image from the clipboard (nothing else).
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "core/bridge/command_registry.hpp"
#include "core/services/file_scope.hpp"
#include "core/services/image_limits.hpp"
#include "core/services/resource_table.hpp"

namespace veyrak::host {

// Decodes an encoded image (PNG, JPEG, …), refusing one over the limits before allocating pixels.
class ImageDecoder {
  public:
    virtual ~ImageDecoder() = default;
    virtual Result<std::shared_ptr<Image>> decode(std::span<const std::uint8_t> encoded,
                                                  const ImageLimits& limits) const = 0;
};

// The system clipboard, read for an image only. The answer holds a null image when the clipboard
// has none; it may come on any thread.
class Clipboard {
  public:
    using ImageAnswer = std::function<void(Result<std::shared_ptr<Image>>)>;
    virtual ~Clipboard() = default;
    virtual void read_image(const ImageLimits& limits, ImageAnswer answer) = 0;
};

struct ImageServices {
    const ImageDecoder& decoder;
    Clipboard& clipboard;
    const FileScope& scope;
    ResourceTable& resources;
    ImageLimits limits;
};

void register_image_commands(CommandRegistry& commands, ImageServices images);

}  // namespace veyrak::host
