#include "plot/scene.h"

namespace sarvelina::plot {

Path rectanglePath(const Rect r, const std::optional<Colour> fill, const std::optional<Colour> stroke,
                   const double width) {
  Path p;
  p.points = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
  p.closed = true;
  p.fill = fill;
  p.stroke = stroke;
  p.width = width;
  return p;
}

double textWidth(const std::string& text, const double size, const bool monospace) {
  // Average advances of the sans-serif face: narrow for i, l, dots and
  // blanks, wide for capitals and a few symbols; the mono face's is fixed.
  double em = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte
    if (monospace) {
      em += 0.602;
    } else if (c == ' ' || c == '.' || c == ',' || c == ':' || c == 'i' || c == 'l' || c == 'j' || c == '(' ||
               c == ')' || c == '\'') {
      em += 0.33;
    } else if (c >= 'A' && c <= 'Z') {
      em += 0.70;
    } else if (c == 'm' || c == 'w') {
      em += 0.80;
    } else if (c >= 0xC0) {
      em += 0.66;  // an accented letter, a Greek letter, a sign
    } else {
      em += 0.60;
    }
  }
  return em * size;
}

}  // namespace sarvelina::plot
