// Image decoding with GdkPixbuf. The size caps are checked when the header has been read, before
// any pixel memory is allocated.
#pragma once

#include "core/services/image_service.hpp"

namespace veyrak::host::gtk {

class PixbufDecoder final : public ImageDecoder {
  public:
    Result<std::shared_ptr<Image>> decode(std::span<const std::uint8_t> encoded,
                                          const ImageLimits& limits) const override;
};

}  // namespace veyrak::host::gtk
