#include "platform/wayland/decorated_frame.h"

#include <libdecor.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string_view>

namespace platform {

namespace {

// The frame of a libdecor callback's user data.
DecoratedFrame& FrameOf(void* data) {
    return *static_cast<DecoratedFrame*>(data);
}

// libdecor's context has no user data: the one frame being made or alive
// hears its errors.
DecoratedFrame* current = nullptr;

// libdecor failed (an incompatible compositor, a bad configuration).
void OnContextError(libdecor* /*context*/, libdecor_error /*error*/, const char* message) {
    if (current != nullptr) {
        current->OnError(message);
    }
}

// The context's callbacks, the reserved ones left empty.
libdecor_interface MakeContextInterface() {
    libdecor_interface callbacks{};
    callbacks.error = OnContextError;
    return callbacks;
}

// A function's static: made on first use, where nothing can throw past it.
libdecor_interface& ContextInterface() {
    static libdecor_interface callbacks = MakeContextInterface();
    return callbacks;
}

// A configure for the frame.
void OnFrameConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
    FrameOf(data).OnConfigure(frame, configuration);
}

// The close button, or the compositor's close.
void OnFrameClose(libdecor_frame* /*frame*/, void* data) {
    FrameOf(data).OnClose();
}

// The decorations changed and the surface must be committed with them.
void OnFrameCommit(libdecor_frame* /*frame*/, void* data) {
    FrameOf(data).OnCommit();
}

// The game opens no popups.
void OnDismissPopup(libdecor_frame* /*frame*/, const char* /*seat*/, void* /*data*/) {}

// The frame's callbacks, the reserved ones left empty.
libdecor_frame_interface MakeFrameInterface() {
    libdecor_frame_interface callbacks{};
    callbacks.configure = OnFrameConfigure;
    callbacks.close = OnFrameClose;
    callbacks.commit = OnFrameCommit;
    callbacks.dismiss_popup = OnDismissPopup;
    return callbacks;
}

// A function's static, as the context's.
libdecor_frame_interface& FrameInterface() {
    static libdecor_frame_interface callbacks = MakeFrameInterface();
    return callbacks;
}

// The folder libdecor loads its plugins from: LIBDECOR_PLUGIN_DIR, else its
// own (where Debian's packages put them).
std::string PluginFolder() {
    const char* asked = std::getenv("LIBDECOR_PLUGIN_DIR");
    return asked != nullptr && asked[0] != '\0' ? asked : STICKGAME_LIBDECOR_PLUGINS;
}

// Whether the folder holds a shared library for libdecor to load as a plugin.
bool HoldsPlugin(const std::string& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        if (std::string_view(entry->d_name).find(".so") != std::string_view::npos) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Says on stderr that the window will have no title bar or borders, where
// libdecor finds no plugin to draw them (it falls back on none).
void SayWhenNoPlugin() {
    const std::string folder = PluginFolder();
    if (!HoldsPlugin(folder)) {
        std::fprintf(stderr,
                     "stickgame: the window has no title bar or borders: libdecor finds no plugin "
                     "to draw them in %s (Debian: install libdecor-0-plugin-1-cairo)\n",
                     folder.c_str());
    }
}

} // namespace

// libdecor's context and the frame around the surface, mapped.
std::unique_ptr<DecoratedFrame> DecoratedFrame::Create(wl_display* display, wl_surface* surface,
                                                       const char* title, const char* appId,
                                                       FrameListener& listener,
                                                       std::string& error) {
    std::unique_ptr<DecoratedFrame> made(new DecoratedFrame(surface, listener));
    SayWhenNoPlugin();
    made->context_ = libdecor_new(display, &ContextInterface());
    if (made->context_ == nullptr) {
        error = "libdecor_new failed";
        return nullptr;
    }
    made->frame_ = libdecor_decorate(made->context_, surface, &FrameInterface(), made.get());
    if (made->frame_ == nullptr) {
        error = "libdecor_decorate failed";
        return nullptr;
    }
    libdecor_frame_set_title(made->frame_, title);
    libdecor_frame_set_app_id(made->frame_, appId);
    libdecor_frame_map(made->frame_);
    return made;
}

// Hears libdecor's errors from now on.
DecoratedFrame::DecoratedFrame(wl_surface* surface, FrameListener& listener)
    : surface_(surface), listener_(listener) {
    current = this;
}

// Lets the frame and libdecor go; the window's surface stays.
DecoratedFrame::~DecoratedFrame() {
    if (frame_ != nullptr) {
        libdecor_frame_unref(frame_);
    }
    if (context_ != nullptr) {
        libdecor_unref(context_);
    }
    if (current == this) {
        current = nullptr;
    }
}

// Takes the size the window chooses and commits it with the configuration.
void DecoratedFrame::OnConfigure(libdecor_frame* frame, libdecor_configuration* configuration) {
    int width = 0, height = 0;
    if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height)) {
        width = height = 0;
    }
    libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
    const bool fullScreen = libdecor_configuration_get_window_state(configuration, &state) &&
                            (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
    int32_t taken[2] = {width, height};
    listener_.Configured(taken[0], taken[1], fullScreen);
    libdecor_state* size = libdecor_state_new(taken[0], taken[1]);
    libdecor_frame_commit(frame, size, configuration);
    libdecor_state_free(size);
}

void DecoratedFrame::SetFullScreen(bool on, wl_output* output) {
    if (on) {
        libdecor_frame_set_fullscreen(frame_, output);
    } else {
        libdecor_frame_unset_fullscreen(frame_);
    }
}

// Commits the window's surface for libdecor.
void DecoratedFrame::OnCommit() {
    wl_surface_commit(surface_);
}

// libdecor reads what came without waiting, and dispatches it.
bool DecoratedFrame::Dispatch() {
    return libdecor_dispatch(context_, 0) >= 0;
}

// Hands libdecor's error to the window, which reports it.
void DecoratedFrame::OnError(const char* message) {
    listener_.DecorationFailed(std::string("libdecor: ") + message);
}

} // namespace platform
