#include "present/line_editor.h"

#include <algorithm>
#include <cstdint>

#include "device/canvas.h"
#include "present/keyboard.h"
#include "present/stops.h"
#include "present/terminal.h"
#include "present/text.h"

namespace sarvelina {

namespace {

constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kEnter = 13;
constexpr unsigned char kEscape = 27;
constexpr unsigned char kCtrlU = 21;
constexpr unsigned char kDeleteCharacter = 127;
constexpr std::size_t kTabWidth = 8;

constexpr std::uint8_t kOverwriteMark = 219;  // full block
constexpr std::uint8_t kInsertMark = 220;     // lower half block

// Ctrl with a letter that does what a key without a character does.
struct ControlAlias {
  unsigned char code;
  unsigned char scanCode;
};
constexpr ControlAlias kControlAliases[] = {
    {2, scan::kCtrlLeft},   // Ctrl+B
    {5, scan::kCtrlEnd},    // Ctrl+E
    {6, scan::kCtrlRight},  // Ctrl+F
    {11, scan::kHome},      // Ctrl+K
    {14, scan::kEnd},       // Ctrl+N
    {18, scan::kInsert},    // Ctrl+R
    {28, scan::kRight},     // Ctrl+backslash
    {29, scan::kLeft},      // Ctrl+]
};

// Words are runs of letters and digits; the accented letters of the code
// page count as letters, so Spanish words are not split at "ó" or "ñ".
bool isWordCharacter(char c) {
  const auto code = static_cast<unsigned char>(c);
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) return true;
  return (code >= 128 && code <= 154) || (code >= 160 && code <= 165);
}

bool isFunctionKey(unsigned char scanCode) {
  return (scanCode >= scan::kF1 && scanCode <= scan::kF10) || scanCode == scan::kF11 || scanCode == scan::kF12;
}

}  // namespace

LineEditor::Outcome LineEditor::press(std::string_view key) {
  if (key.size() == 2 && key[0] == '\0') return extended(static_cast<unsigned char>(key[1]));
  if (key.size() != 1) return Outcome::Refused;
  const auto code = static_cast<unsigned char>(key[0]);
  if (code < 32) return control(code);
  // 127 comes from Ctrl+Backspace, not from a character key.
  if (code == kDeleteCharacter) return Outcome::Refused;
  return character(key[0]);
}

LineEditor::Outcome LineEditor::control(unsigned char code) {
  switch (code) {
    case kCtrlC:
      return Outcome::Stopped;
    case kEnter:
      insert_ = false;
      return Outcome::Accepted;
    case kBackspace:
      return backspace();
    case kTab:
      return tab();
    case kEscape:
    case kCtrlU:
      return clear();
    default:
      break;
  }
  for (const ControlAlias& alias : kControlAliases)
    if (alias.code == code) return extended(alias.scanCode);
  return Outcome::Refused;
}

LineEditor::Outcome LineEditor::extended(unsigned char scanCode) {
  switch (scanCode) {
    case scan::kHome:
      insert_ = false;
      position_ = 0;
      return Outcome::Edited;
    case scan::kEnd:
      insert_ = false;
      position_ = text_.size();
      return Outcome::Edited;
    case scan::kLeft:
      return moveLeft();
    case scan::kRight:
      return moveRight();
    case scan::kCtrlLeft:
      return previousWord();
    case scan::kCtrlRight:
      return nextWord();
    case scan::kCtrlEnd:
      insert_ = false;
      text_.erase(position_);
      return Outcome::Edited;
    case scan::kInsert:
      insert_ = !insert_;
      return Outcome::Edited;
    case scan::kDelete:
      return deleteAtPosition();
    default:
      return isFunctionKey(scanCode) ? Outcome::Edited : Outcome::Refused;
  }
}

LineEditor::Outcome LineEditor::character(char c) {
  if (!insert_ && position_ < text_.size()) {
    text_[position_++] = c;
    return Outcome::Edited;
  }
  if (text_.size() >= kMaxLineLength) return Outcome::Refused;
  text_.insert(position_++, 1, c);
  return Outcome::Edited;
}

LineEditor::Outcome LineEditor::tab() {
  const std::size_t stop = (position_ / kTabWidth + 1) * kTabWidth;
  while (position_ < stop)
    if (character(' ') == Outcome::Refused) return Outcome::Refused;
  return Outcome::Edited;
}

LineEditor::Outcome LineEditor::backspace() {
  if (position_ > 0)
    text_.erase(--position_, 1);
  else if (!text_.empty())
    text_.erase(0, 1);
  return Outcome::Edited;
}

LineEditor::Outcome LineEditor::deleteAtPosition() {
  if (position_ < text_.size()) text_.erase(position_, 1);
  return Outcome::Edited;
}

LineEditor::Outcome LineEditor::moveLeft() {
  insert_ = false;
  if (position_ > 0) --position_;
  return Outcome::Edited;
}

LineEditor::Outcome LineEditor::moveRight() {
  insert_ = false;
  if (position_ < text_.size()) {
    ++position_;
    return Outcome::Edited;
  }
  if (text_.size() >= kMaxLineLength) return Outcome::Refused;
  text_.push_back(' ');
  ++position_;
  return Outcome::Edited;
}

// With no word before the editing position it stays where it is.
LineEditor::Outcome LineEditor::previousWord() {
  insert_ = false;
  std::size_t p = position_;
  while (p > 0 && !isWordCharacter(text_[p - 1])) --p;
  if (p == 0) return Outcome::Edited;
  while (p > 0 && isWordCharacter(text_[p - 1])) --p;
  position_ = p;
  return Outcome::Edited;
}

// With no word after the one at the editing position it stays where it is.
LineEditor::Outcome LineEditor::nextWord() {
  insert_ = false;
  std::size_t p = position_;
  while (p < text_.size() && isWordCharacter(text_[p])) ++p;
  while (p < text_.size() && !isWordCharacter(text_[p])) ++p;
  if (p < text_.size()) position_ = p;
  return Outcome::Edited;
}

LineEditor::Outcome LineEditor::clear() {
  insert_ = false;
  text_.clear();
  position_ = 0;
  return Outcome::Edited;
}

namespace {

constexpr int kPrintAreaBottom = kTextRows - 1;  // row 25 lies below the print area

// The edited line on the page. It starts where the text cursor stood and
// runs on through the following rows as writing does; when it needs a row
// below the print area, the print area scrolls and the line moves up with
// it. Only cells whose character changes are drawn again, and cells a
// shortened line no longer covers are blanked, so the page always shows
// exactly the edited line.
class LineEcho {
 public:
  explicit LineEcho(Canvas& canvas)
      : canvas_(canvas),
        firstRow_(canvas.cursor().row),
        firstColumn_(canvas.cursor().column),
        // On row 25 the line end goes back up to row 24 with one scroll, so
        // the second segment's row counts from there as from row 24.
        nextRow_(std::min(canvas.cursor().row, kPrintAreaBottom) + 1) {}

  void show(const std::string& text) {
    const std::size_t cells = std::max(shown_.size(), text.size());
    for (std::size_t i = 0; i < cells; ++i) {
      const char wanted = i < text.size() ? text[i] : ' ';
      if (i < shown_.size() && shown_[i] == wanted) continue;
      const Cell cell = cellOf(i);
      canvas_.drawGlyph(cell.row, cell.column, static_cast<std::uint8_t>(wanted), canvas_.foreground(),
                        GlyphMode::Opaque);
      if (i < shown_.size())
        shown_[i] = wanted;
      else
        shown_.push_back(wanted);
    }
  }

  // The mark stands where the next echoed character goes, and so does the
  // page's text cursor while the line is being typed.
  void drawMark(std::size_t position, bool insertMode) {
    mark_ = cellOf(position);
    markGlyph_ = insertMode ? kInsertMark : kOverwriteMark;
    markColour_ = canvas_.foreground();
    canvas_.cursor() = {mark_.row, mark_.column};
    toggleMark();
  }

  void removeMark() { toggleMark(); }

  // Puts the text cursor where writing the line would have left it. A line
  // that ends in the last cell of a row leaves the line-full state, which
  // owes the line end that the next character makes; if the cursor mark has
  // already opened the row after it, that line end has happened and the
  // cursor goes to the start of that row. Returns whether it did.
  bool placeCursorAfter(std::size_t length) {
    const std::size_t offset = static_cast<std::size_t>(firstColumn_ - 1) + length;
    const int segment = static_cast<int>(offset / kTextColumns);
    const int column = static_cast<int>(offset % kTextColumns) + 1;
    if (column == 1 && segment > 0) {
      if (segment < opened_) {
        canvas_.cursor() = {rowOf(segment), 1};
        return true;
      }
      canvas_.cursor() = {rowOf(segment - 1), kTextColumns + 1};
      return false;
    }
    canvas_.cursor() = {rowOf(segment), column};
    return false;
  }

 private:
  struct Cell {
    int row;
    int column;
  };

  // The cell of the line's character at this index, scrolling the print
  // area first when the cell lies below it.
  Cell cellOf(std::size_t index) {
    const std::size_t offset = static_cast<std::size_t>(firstColumn_ - 1) + index;
    const int segment = static_cast<int>(offset / kTextColumns);
    const int column = static_cast<int>(offset % kTextColumns) + 1;
    if (segment == 0) return {firstRow_, column};
    while (nextRow_ + segment - 1 > kPrintAreaBottom) {
      canvas_.scrollTextArea();
      --nextRow_;
      // A line begun on the row below the print area keeps its first row there.
      if (firstRow_ <= kPrintAreaBottom) --firstRow_;
    }
    opened_ = std::max(opened_, segment + 1);
    return {rowOf(segment), column};
  }

  // The row of a segment that has been opened.
  int rowOf(int segment) const { return segment == 0 ? firstRow_ : nextRow_ + segment - 1; }

  void toggleMark() { canvas_.drawGlyph(mark_.row, mark_.column, markGlyph_, markColour_, GlyphMode::ExclusiveOr); }

  Canvas& canvas_;
  int firstRow_;
  int firstColumn_;    // 81 when the prompt filled its row
  int nextRow_;        // the row of the line's second segment
  int opened_ = 1;     // segments that have a row on the page
  std::string shown_;  // what the line's cells show now, blanked cells included
  Cell mark_{1, 1};
  std::uint8_t markGlyph_ = kOverwriteMark;
  int markColour_ = 0;
};

}  // namespace

std::string readLine(Terminal& terminal) {
  Canvas& canvas = terminal.canvas;
  LineEditor editor;
  LineEcho echo(canvas);
  for (;;) {
    echo.drawMark(editor.position(), editor.insertMode());
    const KeyEvent event = nextKeyEvent(terminal);
    echo.removeMark();
    const LineEditor::Outcome outcome =
        event.kind == KeyEvent::Kind::Break ? LineEditor::Outcome::Stopped : editor.press(event.code);
    switch (outcome) {
      case LineEditor::Outcome::Edited:
        echo.show(editor.text());
        break;
      case LineEditor::Outcome::Refused:
        terminal.platform.console.beep();
        break;
      case LineEditor::Outcome::Accepted:
        if (!echo.placeCursorAfter(editor.text().size())) newLine(canvas);
        return editor.text();
      case LineEditor::Outcome::Stopped:
        echo.placeCursorAfter(editor.text().size());
        breakStop(terminal);
    }
  }
}

}  // namespace sarvelina
