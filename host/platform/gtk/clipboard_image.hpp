// Reading an image from the system clipboard: the encoded image the owner offers. The host's core
// decodes it on the workers with the same caps as every other image.
#pragma once

#include "core/services/image_service.hpp"
#include "core/util/executor.hpp"

namespace veyrak::host::gtk {

class ClipboardImage final : public Clipboard {
  public:
    explicit ClipboardImage(Executor& main_thread) : main_thread_(main_thread) {}
    void read_encoded_image(EncodedAnswer answer) override;

  private:
    Executor& main_thread_;
};

}  // namespace veyrak::host::gtk
