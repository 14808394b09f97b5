#include "entry/circuit_file.h"

#include <memory>

#include "platform/program_end.h"
#include "present/format_number.h"
#include "present/number_text.h"

namespace sarvelina {

namespace {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 15;
constexpr int kEndOfFileMark = 26;  // Ctrl+Z: nothing after it is read

// What one item keeps of its text: far more digits than can change a
// Single. The rest of a longer item is read past without being kept, which
// bounds the memory a file of megabytes without a separator can take; only
// an exponent written after thousands of digits is lost that way.
constexpr std::size_t kItemLimit = 4096;

[[noreturn]] void fileStop(const FileFailure& failure, std::uint16_t site) {
  throw RuntimeError(std::string(fileErrorMessage(failure.error)), site);
}

bool isItemEnd(int c) { return c == -1 || c == ' ' || c == ',' || c == '\r' || c == '\n'; }

// The characters of one item, as many as can matter. Leading zeros are
// folded into one as they arrive, and tabs (which the number grammar skips
// wherever they stand) are dropped, so that neither takes room from the digits.
class ItemText {
 public:
  void add(char c) {
    if (c == '\t') return;
    if (c == '0' && isLoneLeadingZero()) return;
    if (text_.size() < kItemLimit) text_ += c;
  }
  const std::string& text() const { return text_; }

 private:
  // The text so far is a zero after an optional sign or radix prefix
  // ("0", "-0", "&H0", "&O0", "&0"), where another zero adds nothing.
  bool isLoneLeadingZero() const {
    std::string_view rest = text_;
    if (rest.starts_with('+') || rest.starts_with('-')) rest.remove_prefix(1);
    if (rest.starts_with('&')) {
      rest.remove_prefix(1);
      if (!rest.empty() && (rest[0] == 'H' || rest[0] == 'h' || rest[0] == 'O' || rest[0] == 'o')) {
        rest.remove_prefix(1);
      }
    }
    return rest == "0";
  }

  std::string text_;
};

// The number an item's text stands for: its leading number part, 0 when it
// has none. Only a number too large for a Single is an error.
float itemValue(std::string_view text) {
  const NumberScan scan = scanNumber(text);
  if (scan.outcome == NumberScan::Outcome::Overflow) throw RuntimeError("Overflow", file_site::kOverflow);
  // A type mark that does not suit the number ("40000%") is not refused
  // here: the number before it counts.
  return scan.value;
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

int CircuitFileReader::peek(int ahead) {
  while (waitingCount_ <= ahead && !ended_) {
    int c = -1;
    try {
      c = file_.readByte();
    } catch (const FileFailure& failure) {
      fileStop(failure, file_site::kRead);
    }
    if (c < 0 || c == kEndOfFileMark) {
      ended_ = true;
    } else {
      waiting_[static_cast<std::size_t>(waitingCount_++)] = c;
    }
  }
  return ahead < waitingCount_ ? waiting_[static_cast<std::size_t>(ahead)] : -1;
}

int CircuitFileReader::take() {
  const int c = peek();
  if (waitingCount_ > 0) {
    waiting_[0] = waiting_[1];
    --waitingCount_;
  }
  return c;
}

float readNumberItem(CircuitFileReader& file) {
  while (file.peek() == ' ') file.take();
  if (file.peek() == -1) throw RuntimeError("Input past end of file", file_site::kPastEnd);

  ItemText item;
  while (!isItemEnd(file.peek())) item.add(static_cast<char>(file.take()));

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
  return itemValue(item.text());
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

ParameterArray readCircuitFile(InputFile& file, ParameterArray parameters) {
  CircuitFileReader reader(file);
  for (int slot = kFirstSlot; slot <= kLastSlot; ++slot) {
    parameters[static_cast<std::size_t>(slot)] = readNumberItem(reader);
  }
  return parameters;
}

}  // namespace sarvelina
