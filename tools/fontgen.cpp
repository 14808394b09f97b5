// Turns the editable font text (data/font437.txt) into the C++ table the
// program compiles in. Format: a line "char N" (N from 0 to 255, decimal)
// followed by 8 lines of 8 cells, '#' for ink and '.' for blank. Lines
// beginning with ';' and empty lines between glyphs are comments. Every code
// must appear exactly once.
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen FONT.txt OUT.inc\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "fontgen: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  std::array<bool, 256> seen{};
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    std::cerr << argv[1] << ":" << lineNumber << ": " << why << "\n";
    return 1;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    std::istringstream header(line);
    std::string word;
    int code = -1;
    if (!(header >> word >> code) || word != "char" || code < 0 || code > 255)
      return fail("expected \"char N\" with N from 0 to 255");
    if (seen[static_cast<std::size_t>(code)]) return fail("code given twice");
    seen[static_cast<std::size_t>(code)] = true;
    for (int row = 0; row < 8; ++row) {
      if (!std::getline(in, line)) return fail("glyph cut short");
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() != 8) return fail("a glyph row has exactly 8 cells");
      std::uint8_t bits = 0;
      for (int column = 0; column < 8; ++column) {
        const char cell = line[static_cast<std::size_t>(column)];
        if (cell != '#' && cell != '.') return fail("cells are '#' or '.'");
        if (cell == '#') bits = static_cast<std::uint8_t>(bits | (0x80 >> column));
      }
      table[static_cast<std::size_t>(code)][static_cast<std::size_t>(row)] = bits;
    }
  }
  for (int code = 0; code < 256; ++code)
    if (!seen[static_cast<std::size_t>(code)]) {
      std::cerr << argv[1] << ": code " << code << " is missing\n";
      return 1;
    }
  std::ofstream out(argv[2]);
  for (const auto& glyph : table) {
    out << "{{";
    for (int row = 0; row < 8; ++row)
      out << (row ? ", " : "") << static_cast<int>(glyph[static_cast<std::size_t>(row)]);
    out << "}},\n";
  }
  return out ? 0 : 1;
}
