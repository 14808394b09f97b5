#include "entry/circuit_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "errors/runtime_error.h"
#include "numbers/format_number.h"
#include "numbers/number_text.h"

namespace sarvelina {

namespace {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 15;
constexpr int kEndOfFileMark = 26;  // Ctrl+Z: nothing after it is read

// Blocks grow from small (most circuit files are under a hundred bytes) to
// large (a wrong pick of a disk image or a video streams past at the speed
// of the page cache).
constexpr std::size_t kFirstBlock = 4 * 1024;
constexpr std::size_t kLargestBlock = 1024 * 1024;

// The bytes that end an item: blank, comma, carriage return, line feed
// (isItemEnd says the same, with the end of the file).
constexpr std::string_view kItemEnds = " ,\r\n";

[[noreturn]] void fileStop(const FileFailure& failure, std::uint16_t site) {
  throw RuntimeError(std::string(fileErrorMessage(failure.error)), site);
}

bool isItemEnd(int c) { return c == -1 || c == ' ' || c == ',' || c == '\r' || c == '\n'; }

// One item of the file as the number grammar reads it, straight from the
// stream: tabs are the blanks that may stand inside a number, and the item
// ends at its separator or at the end of the file.
class ItemSource final : public NumberSource {
 public:
  explicit ItemSource(CircuitFileReader& file) : file_(file) {}
  char peek() override {
    while (file_.peek() == '\t') {
      file_.take();
      blankSkipped_ = true;
    }
    return next();
  }
  // The grammar always peeks first, so any tabs before the character are gone.
  std::string_view ahead() override { return file_.waiting(); }
  void skip(std::size_t count) override {
    file_.skip(count);
    blankSkipped_ = false;
  }
  char following() override { return blankSkipped_ ? '\t' : next(); }
  void takeFollowing() override { file_.take(); }

 private:
  char next() {
    const int c = file_.peek();
    return isItemEnd(c) ? '\0' : static_cast<char>(c);
  }
  CircuitFileReader& file_;
  bool blankSkipped_ = false;
};

// Reads an item's leading number part (none reads as 0) and passes over the
// rest of the item; `whole` says whether there was no rest.
NumberScan scanItem(CircuitFileReader& file, bool* whole = nullptr) {
  ItemSource item(file);
  const NumberScan scan = scanNumber(item);
  if (whole != nullptr) *whole = isItemEnd(file.peek());
  file.skipUntilAny(kItemEnds);
  return scan;
}

// The item's first bytes, from the block the reader holds (which has at
// least two bytes of look-ahead, and usually the whole item).
std::pair<std::string, bool> itemStart(CircuitFileReader& file) {
  const std::string_view waiting = file.waiting();
  const std::size_t end = std::min(waiting.find_first_of(kItemEnds), waiting.size());
  if (end > kNoticedBytes) return {std::string(waiting.substr(0, kNoticedBytes)), true};
  return {std::string(waiting.substr(0, end)), false};
}

// The number an item stands for. Only a number too large for a Single is an error.
float itemValue(const NumberScan& scan) {
  if (scan.outcome == NumberScan::Outcome::Overflow) throw RuntimeError("Overflow", file_site::kOverflow);
  // A type mark that does not suit the number ("40000%") is not refused
  // here: the number before it counts.
  return scan.value;
}

// The first of `stops` in [begin, end), or end: one fast search per stop,
// each no further than the nearest stop found so far.
const char* findFirstOf(const char* begin, const char* end, std::string_view stops) {
  for (const char stop : stops) {
    if (const void* found = std::memchr(begin, stop, static_cast<std::size_t>(end - begin)))
      end = static_cast<const char*>(found);
  }
  return end;
}

std::unique_ptr<OutputFile> openForWriting(FileSystem& files, const std::string& name) {
  try {
    return files.openForWriting(name);
  } catch (const FileFailure& failure) {
    fileStop(failure, file_site::kOpenForWriting);
  }
}

std::unique_ptr<InputFile> openForReading(FileSystem& files, const std::string& name) {
  try {
    return files.openForReading(name);
  } catch (const FileFailure& failure) {
    fileStop(failure, file_site::kOpenForReading);
  }
}

}  // namespace

std::string_view fileErrorMessage(FileError error) {
  switch (error) {
    case FileError::NotFound:
      return "File not found";
    case FileError::PathNotFound:
      return "Path not found";
    case FileError::EmptyName:
      return "Bad file name or number";
    case FileError::BadName:
      return "Bad file name";
    case FileError::AccessError:
      return "Path/File access error";
    case FileError::PermissionDenied:
      return "Permission denied";
    case FileError::DiskFull:
      return "Disk full";
    case FileError::NotReady:
      return "Disk not ready";
    case FileError::MediaError:
      return "Disk-media error";
  }
  return "Path/File access error";
}

std::string circuitFileText(const ParameterArray& parameters) {
  std::string text;
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    text += formatNumber(parameters[static_cast<std::size_t>(slot)]);
    text += " ,";
  }
  return text;
}

bool CircuitFileReader::fill() {
  if (ended_) return false;
  // A file that filled the whole block gets a larger one next time.
  if (end_ == block_.size() && block_.size() < kLargestBlock) block_.resize(std::max(kFirstBlock, 2 * block_.size()));
  // The waiting bytes (at most the look-ahead) move to the front.
  std::memmove(block_.data(), block_.data() + next_, end_ - next_);
  end_ -= next_;
  next_ = 0;
  std::size_t got = 0;
  try {
    got = file_.read(block_.data() + end_, block_.size() - end_);
  } catch (const FileFailure& failure) {
    fileStop(failure, file_site::kRead);
  }
  const char* const begin = block_.data() + end_;
  if (const void* mark = std::memchr(begin, kEndOfFileMark, got)) {
    got = static_cast<std::size_t>(static_cast<const char*>(mark) - begin);
    ended_ = true;
  }
  ended_ = ended_ || got == 0;
  end_ += got;
  return got > 0;
}

int CircuitFileReader::peekPastBlock(std::size_t place) {
  while (end_ - next_ <= place) {
    if (!fill()) return -1;
  }
  return static_cast<unsigned char>(block_[next_ + place]);
}

void CircuitFileReader::skipUntilAny(std::string_view stops) {
  for (;;) {
    if (next_ == end_ && !fill()) return;
    const char* const waiting = block_.data() + next_;
    const char* const stop = findFirstOf(waiting, block_.data() + end_, stops);
    next_ += static_cast<std::size_t>(stop - waiting);
    if (next_ < end_) return;
  }
}

float readNumberItem(CircuitFileReader& file) {
  std::optional<ItemNotice> unused;
  return readNumberItem(file, unused);
}

float readNumberItem(CircuitFileReader& file, std::optional<ItemNotice>& notice) {
  while (file.peek() == ' ') file.take();
  if (file.peek() == -1) throw RuntimeError("Input past end of file", file_site::kPastEnd);

  auto [start, cut] = itemStart(file);
  bool whole = true;
  const NumberScan item = scanItem(file, &whole);
  // An empty item ("5 ,, 6") reads as 0 without being a number either.
  if (!whole || start.empty()) notice = ItemNotice{0, std::move(start), cut, 0};

  // The separator after the number belongs to it.
  switch (file.peek()) {
    case ' ':
      while (file.peek() == ' ') file.take();
      if (file.peek() == ',' || file.peek() == '\n') {
        file.take();
      } else if (file.peek() == '\r' && file.peek(1) == '\n') {
        file.take();
        file.take();
      }
      break;
    case '\r':
      file.take();
      if (file.peek() == '\n') file.take();
      break;
    case ',':
    case '\n':  // a line end written as a line feed alone
      file.take();
      break;
    default:
      break;
  }
  const float value = itemValue(item);
  if (notice) notice->value = value;
  return value;
}

void writeCircuitFile(FileSystem& files, const std::string& name, const ParameterArray& parameters) {
  const std::unique_ptr<OutputFile> file = openForWriting(files, name);
  try {
    file->write(circuitFileText(parameters));
  } catch (const FileFailure& failure) {
    fileStop(failure, file_site::kWrite);
  }
  try {
    file->commit();
  } catch (const FileFailure& failure) {
    fileStop(failure, file_site::kClose);
  }
}

std::unique_ptr<InputFile> openCircuitFile(FileSystem& files, const std::string& name) {
  return openForReading(files, name);
}

ParameterArray readCircuitFile(InputFile& file, ParameterArray parameters, ReadNotices* notices) {
  CircuitFileReader reader(file);
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    std::optional<ItemNotice> notice;
    parameters[static_cast<std::size_t>(slot)] = readNumberItem(reader, notice);
    if (notice && notices != nullptr) {
      notice->slot = slot;
      notices->notNumbers.push_back(std::move(*notice));
    }
  }
  if (notices != nullptr) {
    // Separators and blanks after the fifteenth item are the file's own end.
    while (reader.peek() != -1 && kItemEnds.find(static_cast<char>(reader.peek())) != std::string_view::npos) {
      reader.take();
    }
    notices->moreItems = reader.peek() != -1;
  }
  return parameters;
}

}  // namespace sarvelina
