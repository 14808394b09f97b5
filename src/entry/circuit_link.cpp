#include "entry/circuit_link.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "entry/circuit_file.h"
#include "errors/runtime_error.h"
#include "numbers/format_number.h"

namespace sarvelina {

namespace {

constexpr int kNumbers = 15;

// The file text being read back, as the file menu's reader takes it.
class TextFile : public InputFile {
 public:
  explicit TextFile(std::string text) : text_(std::move(text)) {}
  int readByte() override { return next_ < text_.size() ? static_cast<unsigned char>(text_[next_++]) : -1; }

 private:
  std::string text_;
  std::size_t next_ = 0;
};

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Takes the digits at `at`; returns how many.
std::size_t takeDigits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  return at - start;
}

// "-12.5E+07", ".5", "3.": the forms the file writes and a person types.
bool isPlainNumber(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  std::size_t digits = takeDigits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += takeDigits(text, at);
  }
  if (digits == 0) return false;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (takeDigits(text, at) == 0) return false;
  }
  return at == text.size();
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

std::string circuitLinkText(const ParameterArray& parameters) {
  std::string text;
  for (std::size_t slot = 1; slot < parameters.size(); ++slot) {
    if (slot > 1) text += ',';
    text += trimmed(formatNumber(parameters[slot]));
  }
  return text;
}

std::optional<ParameterArray> readCircuitLink(std::string_view text) {
  if (text.size() > kLongestCircuitLink) return std::nullopt;
  // Rebuilt as the file writes the numbers, so the file's own reader reads them.
  std::string fileText;
  int count = 0;
  for (std::size_t start = 0;; ++count) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view number = text.substr(start, comma - start);
    if (count == kNumbers || !isPlainNumber(number)) return std::nullopt;
    fileText.append(" ").append(number).append(" ,");
    if (comma == text.size()) break;
    start = comma + 1;
  }
  if (count + 1 != kNumbers) return std::nullopt;
  try {
    TextFile file(std::move(fileText));
    return readCircuitFile(file, ParameterArray{});
  } catch (const RuntimeError&) {
    // A number too large for a Single.
    return std::nullopt;
  }
}

}  // namespace sarvelina
