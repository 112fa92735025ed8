// The scripts are embedded by web_scripts.S; hashing them here keeps the policy in step with the
// exact bytes that are injected.
#include "platform/gtk/injected_scripts.hpp"

#include <glib.h>

#include "platform/gtk/gobject_ptr.hpp"

extern "C" const char veyrak_bootstrap_script_start[];
extern "C" const char veyrak_bootstrap_script_end[];

namespace veyrak::host::gtk {

namespace {

std::string sha256_base64(std::string_view text) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(text.data()),
                      static_cast<gssize>(text.size()));
    guint8 digest[32];
    gsize digest_size = sizeof digest;
    g_checksum_get_digest(checksum, digest, &digest_size);
    g_checksum_free(checksum);
    const GCharPtr encoded(g_base64_encode(digest, digest_size));
    return encoded.get();
}

}  // namespace

std::string_view bootstrap_script() {
    return {veyrak_bootstrap_script_start,
            static_cast<std::size_t>(veyrak_bootstrap_script_end - veyrak_bootstrap_script_start)};
}

std::vector<std::string> injected_script_hashes() {
    return {sha256_base64(bootstrap_script())};
}

}  // namespace veyrak::host::gtk
