#include "platform/wayland/wayland_outputs.h"

#include <wayland-client.h>

#include <algorithm>

namespace platform {

namespace {

// wl_output 2 brings the scale and done.
constexpr uint32_t kOutputVersion = 2;

WaylandOutputs::Bound& BoundOf(void* data) {
    return *static_cast<WaylandOutputs::Bound*>(data);
}

// Where the output sits in the layout: not needed.
void OnGeometry(void* /*data*/, wl_output* /*output*/, int32_t /*x*/, int32_t /*y*/,
                int32_t /*widthMm*/, int32_t /*heightMm*/, int32_t /*subpixel*/,
                const char* /*make*/, const char* /*model*/, int32_t /*transform*/) {}

// The current mode's size and rate.
void OnMode(void* data, wl_output* /*output*/, uint32_t flags, int32_t width, int32_t height,
            int32_t refresh) {
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        OutputState& pending = BoundOf(data).pending;
        pending.width = width;
        pending.height = height;
        pending.refreshMilliHertz = refresh;
    }
}

// The output's state is complete.
void OnDone(void* data, wl_output* /*output*/) {
    WaylandOutputs::Bound& output = BoundOf(data);
    output.list->Done(output);
}

// The output's integer scale.
void OnScale(void* data, wl_output* /*output*/, int32_t factor) {
    BoundOf(data).pending.scale = std::max(factor, 1);
}

// Its name and description (wl_output 4, which the game does not bind).
void OnName(void* /*data*/, wl_output* /*output*/, const char* /*name*/) {}

const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone, OnScale, OnName, OnName};

} // namespace

// Binds the output and listens to it; an output older than version 2 (no
// scale, no done) is left alone.
bool WaylandOutputs::Bind(wl_registry* registry, uint32_t name, uint32_t version) {
    if (version < kOutputVersion) {
        return true;
    }
    auto output = std::make_unique<Bound>();
    output->list = this;
    output->name = name;
    output->object = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, kOutputVersion));
    if (output->object == nullptr ||
        wl_output_add_listener(output->object, &kOutputListener, output.get()) != 0) {
        if (output->object != nullptr) {
            wl_output_destroy(output->object);
        }
        return false;
    }
    outputs_.push_back(std::move(output));
    return true;
}

// Lets output `name` go and tells the watcher; another global's name is
// ignored.
void WaylandOutputs::Remove(uint32_t name) {
    const auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                                   [name](const auto& output) { return output->name == name; });
    if (gone == outputs_.end()) {
        return;
    }
    wl_output_destroy((*gone)->object);
    outputs_.erase(gone);
    if (watcher_ != nullptr) {
        watcher_->OutputGone(name);
    }
}

void WaylandOutputs::Clear() {
    for (const auto& output : outputs_) {
        wl_output_destroy(output->object);
    }
    outputs_.clear();
}

// Takes what the output said and tells the watcher.
void WaylandOutputs::Done(Bound& output) {
    output.state = output.pending;
    output.ready = true;
    if (watcher_ != nullptr) {
        watcher_->OutputChanged(output.name);
    }
}

const WaylandOutputs::Bound* WaylandOutputs::Find(uint32_t name) const {
    for (const auto& output : outputs_) {
        if (output->name == name) {
            return output.get();
        }
    }
    return nullptr;
}

uint32_t WaylandOutputs::NameOf(const wl_output* object) const {
    for (const auto& output : outputs_) {
        if (output->object == object) {
            return output->name;
        }
    }
    return 0;
}

wl_output* WaylandOutputs::ObjectOf(uint32_t name) const {
    const Bound* output = Find(name);
    return output != nullptr ? output->object : nullptr;
}

const OutputState* WaylandOutputs::StateOf(uint32_t name) const {
    const Bound* output = Find(name);
    return output != nullptr && output->ready ? &output->state : nullptr;
}

std::vector<uint32_t> WaylandOutputs::Ready() const {
    std::vector<uint32_t> ready;
    for (const auto& output : outputs_) {
        if (output->ready) {
            ready.push_back(output->name);
        }
    }
    return ready;
}

} // namespace platform
