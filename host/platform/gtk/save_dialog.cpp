// GTK does not keep a native chooser alive by itself, so the pending answer owns it until the
// response arrives.
#include "platform/gtk/save_dialog.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

#include "platform/gtk/app_window.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace veyrak::host::gtk {

namespace {

struct PendingDialog {
    GObjectPtr<GtkFileChooserNative> chooser;
    Dialogs::SaveAnswer answer;
};

// A proposed name is a name, never a path into another folder.
std::string plain_file_name(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    const std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
    std::optional<std::string> chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        const GCharPtr path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
        // Paths travel to the page as JSON text, so only UTF-8 ones can be used.
        if (path && g_utf8_validate(path.get(), -1, nullptr)) chosen = path.get();
    }
    pending->answer(std::move(chosen));
}

}  // namespace

void SaveDialog::choose_save_path(const std::string& window_label, const std::string& default_name,
                                  SaveAnswer answer) {
    const bool queued = platform_.main_thread().post([this, window_label, default_name, answer] {
        auto* window = dynamic_cast<AppWindow*>(platform_.find_window(window_label));
        auto* chooser =
            gtk_file_chooser_native_new(nullptr, window != nullptr ? window->native() : nullptr,
                                        GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
        gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
        gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser),
                                          plain_file_name(default_name).c_str());
        auto* pending = new PendingDialog{GObjectPtr<GtkFileChooserNative>(chooser), answer};
        g_signal_connect(chooser, "response", G_CALLBACK(on_response), pending);
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
    });
    if (!queued) answer(std::nullopt);
}

}  // namespace veyrak::host::gtk
