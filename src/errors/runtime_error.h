// The program's own error: one the program does not handle ("Division by
// zero", "File not found", ...). The page, the arithmetic and the file
// format throw it; it unwinds to the program's top, which hands it to
// fatalStop with the stop line of the part that was running.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace sarvelina {

class RuntimeError {
 public:
  // site identifies the failing step; it becomes the offset of the address.
  RuntimeError(std::string message, std::uint16_t site) : message_(std::move(message)), site_(site) {}
  const std::string& message() const { return message_; }
  std::uint16_t site() const { return site_; }

 private:
  std::string message_;
  std::uint16_t site_;
};

}  // namespace sarvelina
