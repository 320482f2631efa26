// Every output (monitor) the compositor announces, bound as it comes and let
// go when it goes (the registry's global and global_remove), each with its
// current mode and integer scale as it last said (wl_output's done). One
// watcher, the window, hears of every change: an output's new state, one
// gone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct wl_registry;
struct wl_output;

namespace platform {

// What an output says of itself.
struct OutputState {
    int32_t width = 0, height = 0; // the current mode, in pixels
    int32_t refreshMilliHertz = 0;
    int32_t scale = 1;
};

// Told when the outputs change.
class OutputWatcher {
  public:
    // Output `name` (its registry name) said a new state, or went.
    virtual void OutputChanged(uint32_t name) = 0;
    virtual void OutputGone(uint32_t name) = 0;

  protected:
    ~OutputWatcher() = default;
};

class WaylandOutputs {
  public:
    // An output bound, with what it has said so far and what it is saying.
    struct Bound {
        WaylandOutputs* list = nullptr;
        uint32_t name = 0;
        wl_output* object = nullptr;
        OutputState pending, state;
        bool ready = false; // it has said done once
    };

    WaylandOutputs() = default;
    ~WaylandOutputs() { Clear(); }
    WaylandOutputs(const WaylandOutputs&) = delete;
    WaylandOutputs& operator=(const WaylandOutputs&) = delete;

    // Called by the registry's listener: binds the output announced as `name`
    // (false when the registry refused it); lets it go.
    bool Bind(wl_registry* registry, uint32_t name, uint32_t version);
    void Remove(uint32_t name);
    // Lets every output go.
    void Clear();

    // `watcher` hears of each change from now on (null: nobody).
    void Watch(OutputWatcher* watcher) { watcher_ = watcher; }

    // The registry name of `object` (0: not an output of ours).
    uint32_t NameOf(const wl_output* object) const;
    // The object and the state of output `name`; null when it is unknown or
    // has not yet said its state.
    wl_output* ObjectOf(uint32_t name) const;
    const OutputState* StateOf(uint32_t name) const;
    // The outputs that have said their state, in the order announced.
    std::vector<uint32_t> Ready() const;

    // Called by the output's listener: its state is complete.
    void Done(Bound& output);

  private:
    const Bound* Find(uint32_t name) const;

    std::vector<std::unique_ptr<Bound>> outputs_;
    OutputWatcher* watcher_ = nullptr;
};

} // namespace platform
