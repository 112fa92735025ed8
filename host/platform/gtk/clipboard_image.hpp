// Reading an image from the system clipboard: the encoded image the owner offers, decoded with the
// same caps as every other image.
#pragma once

#include "core/services/image_service.hpp"
#include "core/util/executor.hpp"

namespace veyrak::host::gtk {

class ClipboardImage final : public Clipboard {
  public:
    ClipboardImage(Executor& main_thread, const ImageDecoder& decoder)
        : main_thread_(main_thread), decoder_(decoder) {}
    void read_image(const ImageLimits& limits, ImageAnswer answer) override;

  private:
    Executor& main_thread_;
    const ImageDecoder& decoder_;
};

}  // namespace veyrak::host::gtk
