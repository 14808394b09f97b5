// The small line editor behind every prompted input: the edited line with
// its editing position and insert/overwrite mode, and the loop that shows
// it on the page while keys are typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sarvelina {

struct Terminal;

inline constexpr std::size_t kMaxLineLength = 255;

// Scan codes of the keys without a character that the editor knows.
namespace scan {
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlHome = 119;
inline constexpr int kF1 = 59;
inline constexpr int kF10 = 68;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
}  // namespace scan

// The edited line without any drawing, so that every key's effect can be
// checked on its own.
class LineEditor {
 public:
  enum class Outcome {
    Edited,    // the line, the position or the mode may have changed
    Refused,   // nothing changed; the caller beeps
    Accepted,  // Enter: the line is done
    Stopped,   // Ctrl+C: the program stops
  };

  // One key as the keyboard gives it: one character, or "\0" and a scan code.
  Outcome press(std::string_view key);

  const std::string& text() const { return text_; }
  std::size_t position() const { return position_; }
  bool insertMode() const { return insert_; }

 private:
  Outcome control(unsigned char code);
  Outcome extended(unsigned char scanCode);
  Outcome character(char c);
  Outcome tab();
  Outcome backspace();
  Outcome deleteAtPosition();
  Outcome moveLeft();
  Outcome moveRight();
  Outcome previousWord();
  Outcome nextWord();
  Outcome clear();

  std::string text_;
  std::size_t position_ = 0;
  bool insert_ = false;
};

// Reads one line at the text cursor: echoes it as it is edited, shows the
// cursor mark while waiting, beeps at refused keys. After Enter the text
// cursor follows the line and a line end is done. Ctrl+C and Ctrl+Break stop
// the program.
std::string readLine(Terminal& terminal);

}  // namespace sarvelina
