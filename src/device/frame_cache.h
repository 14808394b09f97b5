// A screen's constant frame, drawn once and copied after. A frame is a
// drawing that starts by clearing the page and reads nothing but the colours
// it starts with (no value, no earlier drawing), so what it leaves depends on
// those colours alone: kept with them, it can be put back whole, the page,
// palette, foreground and cursor byte for byte what drawing it again gives.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "device/canvas.h"

namespace sarvelina {

class FrameCache {
 public:
  // The store is made here, at the program's start, so that no screen
  // allocates when it keeps a frame. Left unset, as make_unique_for_overwrite
  // would leave it (the browser build's library lacks that one).
  FrameCache() : kept_(new Canvas::State) {}

  // Draws the frame named by `frame` (the address of its drawing list, say)
  // with draw(), or copies what its last drawing left when it was drawn
  // from the same colours. One frame is kept at a time.
  template <typename Draw>
  void draw(Canvas& canvas, const void* frame, Draw&& draw) {
    const Key key{frame, canvas.palette(), canvas.foreground()};
    if (enabled && valid_ && key == key_) {
      canvas.restoreFrom(*kept_);
      return;
    }
    valid_ = false;
    draw();
    if (!enabled) return;
    canvas.saveTo(*kept_);
    key_ = key;
    valid_ = true;
  }

  // Off, every frame is drawn afresh (tests compare the two ways).
  bool enabled = true;

 private:
  struct Key {
    const void* frame = nullptr;
    std::array<std::uint8_t, 16> palette{};
    int foreground = 0;
    bool operator==(const Key&) const = default;
  };
  std::unique_ptr<Canvas::State> kept_;
  Key key_;
  bool valid_ = false;
};

}  // namespace sarvelina
