// The keys a front end has received and the program has not taken yet, and
// the break, which overtakes every key that waits.
#pragma once

#include <deque>
#include <utility>

#include "platform/platform.h"

namespace sarvelina {

class KeyQueue {
 public:
  void push(KeyEvent key) { keys_.push_back(std::move(key)); }
  void pressBreak() { breakWaiting_ = true; }
  // The break if it was pressed, else the oldest key; Kind::None if nothing waits.
  KeyEvent take() {
    if (breakWaiting_) {
      breakWaiting_ = false;
      return KeyEvent{KeyEvent::Kind::Break, {}};
    }
    if (keys_.empty()) return {};
    KeyEvent event = std::move(keys_.front());
    keys_.pop_front();
    return event;
  }
  // Drops every key that waits, and the break.
  void clear() {
    keys_.clear();
    breakWaiting_ = false;
  }

 private:
  std::deque<KeyEvent> keys_;
  bool breakWaiting_ = false;
};

}  // namespace sarvelina
