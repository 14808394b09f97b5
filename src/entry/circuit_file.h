// The circuit file: slots 1 to 15 of the parameter array as fifteen fields
// " 50000 ," ... " 0 ," on one line with no line end, and the reading rules
// that also accept one number per line or numbers between commas or blanks.
// Bytes and files only: the file menu (entry_screens.h) asks for the names
// and shows what happens on the page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "circuit/circuit_model.h"
#include "platform/files.h"

namespace sarvelina {

// Where a file step failed; a fatal stop shows it in the address.
namespace file_site {
inline constexpr std::uint16_t kOpenForWriting = 0x0401;
inline constexpr std::uint16_t kWrite = 0x0402;
inline constexpr std::uint16_t kClose = 0x0403;
inline constexpr std::uint16_t kOpenForReading = 0x0411;
inline constexpr std::uint16_t kRead = 0x0412;
inline constexpr std::uint16_t kPastEnd = 0x0413;
inline constexpr std::uint16_t kOverflow = 0x0414;
}  // namespace file_site

// The message a fatal stop shows for a failed file operation.
std::string_view fileErrorMessage(FileError error);

// The whole file text for slots 1 to 15: each slot's number text, " ", ",".
std::string circuitFileText(const ParameterArray& parameters);

// What a reader may tell its user about the items it read: those that were
// not wholly a number (read as their leading number part, or 0), and whether
// anything follows the fifteenth. The file menu, like the page, says nothing.
struct ItemNotice {
  int slot = 0;       // 1 to 15
  std::string start;  // the item's first bytes, at most kNoticedBytes
  bool cut = false;   // the item was longer than that
  float value = 0;    // what it reads as
};
inline constexpr std::size_t kNoticedBytes = 40;
struct ReadNotices {
  std::vector<ItemNotice> notNumbers;
  bool moreItems = false;
};

// An open circuit file as readNumberItem sees it: read in large blocks, with
// two bytes of look-ahead, ending at the end of the file or at the first Ctrl+Z.
class CircuitFileReader {
 public:
  explicit CircuitFileReader(InputFile& file) : file_(file) {}
  // The byte `ahead` places on (0 or 1) without taking it; -1 past the end.
  int peek(int ahead = 0) {
    const auto place = static_cast<std::size_t>(ahead);
    return end_ - next_ > place ? static_cast<unsigned char>(block_[next_ + place]) : peekPastBlock(place);
  }
  // Takes the next byte; -1 at the end.
  int take() {
    const int c = peek();
    if (c != -1) ++next_;
    return c;
  }
  // The bytes waiting in the block, the one peek gives first (empty at the end).
  std::string_view waiting() {
    peek();
    return {block_.data() + next_, end_ - next_};
  }
  // Takes `count` bytes of those waiting.
  void skip(std::size_t count) { next_ += count; }
  // Takes every byte before the first one of `stops`, or all up to the end,
  // a block at a time.
  void skipUntilAny(std::string_view stops);

 private:
  // Reads more of the file behind the bytes still waiting; false at the end.
  bool fill();
  // peek when the byte asked for is not in the block yet.
  int peekPastBlock(std::size_t place);

  InputFile& file_;
  std::vector<char> block_;
  std::size_t next_ = 0;  // the waiting bytes are block_[next_, end_)
  std::size_t end_ = 0;
  bool ended_ = false;
};

// The next number of the file, with the separator after it consumed. The end
// of the file stops with "Input past end of file", a number too large for a
// Single with "Overflow" (both as RuntimeError); text that is not a number
// gives its leading number part, or 0. An item of any length is read as it
// streams past, never held whole.
float readNumberItem(CircuitFileReader& file);
// The same, noting in `notice` whether the item was wholly a number and its
// first bytes (the notice's slot is left to the caller).
float readNumberItem(CircuitFileReader& file, std::optional<ItemNotice>& notice);

// Writes slots 1 to 15 of the parameters to the named file, replacing what
// was there. A failure throws RuntimeError with the message of its kind and
// the site of the step that failed.
void writeCircuitFile(FileSystem& files, const std::string& name, const ParameterArray& parameters);
// Opens the named circuit file for reading; a failure throws RuntimeError
// with the message of its kind.
std::unique_ptr<InputFile> openCircuitFile(FileSystem& files, const std::string& name);
// Reads fifteen numbers from the file into slots 1 to 15 of a copy of the
// parameters and returns it; slot 0 is kept. Failures throw RuntimeError as
// readNumberItem does. With `notices`, fills them in as well.
ParameterArray readCircuitFile(InputFile& file, ParameterArray parameters, ReadNotices* notices = nullptr);

}  // namespace sarvelina
