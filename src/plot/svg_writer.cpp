/*
 * Turns a scene into the text of one SVG document. writeSvg opens the root element, passes each
 * item to the write overload for its type, then adds the plot frames and closes the root. Items
 * are written in scene order, and since SVG paints in document order, later ones cover earlier
 * ones. Everything is appended to a single SvgText buffer, so each element's attributes must be
 * added between its opening name and its closing bracket.
 */
#include "plot/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sarvelina::plot {

namespace {

class SvgText {
 public:
  // Appended without escaping, so it is for markup; text from the scene goes through escaped or
  // attribute.
  void raw(std::string_view s) { out_.append(s); }
  // A number with two decimals at most and no trailing zeros.
  void number(double v) {
    // A NaN or an infinity would print as a word that SVG cannot read as a number.
    if (!std::isfinite(v)) v = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    // The decimal point stops the stripping of zeros: 100.00 becomes "100." and then 100, and
    // 12.50 becomes 12.5.
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 prints as -0.00, which strips down to -0.
    if (s == "-0") s = "0";
    out_.append(s);
  }
  void attribute(std::string_view name, double v) {
    out_ += ' ';
    out_.append(name);
    out_ += "=\"";
    number(v);
    out_ += '"';
  }
  void attribute(std::string_view name, std::string_view v) {
    out_ += ' ';
    out_.append(name);
    out_ += "=\"";
    escaped(v);
    out_ += '"';
  }
  // Serves both element text and quoted attribute values, hence the quote among the escapes. Bytes
  // of multi-byte UTF-8 characters pass through unchanged; the cast to unsigned keeps them from
  // looking like negative control codes where char is signed.
  void escaped(std::string_view s) {
    for (const char c : s) {
      switch (c) {
        case '&':
          out_ += "&amp;";
          break;
        case '<':
          out_ += "&lt;";
          break;
        case '>':
          out_ += "&gt;";
          break;
        case '"':
          out_ += "&quot;";
          break;
        default:
          // Control characters have no place in XML 1.0.
          if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out_ += c;
      }
    }
  }
  // Moves the buffer out, so it comes last.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string colourText(Colour c) {
  // Clamping keeps each channel to two hex digits, which the eight-byte buffer relies on: a hash,
  // six digits and the terminator. For example 0.5 gives 127.5, rounded to 128, or 80 in hex.
  const auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
  return text;
}

std::string colourText(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return text;
}

void paint(SvgText& svg, const std::optional<Colour>& fill, const std::optional<Colour>& stroke, double width,
           LineStyle style) {
  // Written even when there is no fill, because the shape would otherwise inherit the root
  // element's dark fill.
  svg.attribute("fill", fill ? colourText(*fill) : "none");
  if (!stroke) return;
  svg.attribute("stroke", colourText(*stroke));
  svg.attribute("stroke-width", width);
  // Dash lengths follow the stroke width and are rounded to whole units: a width of 2 gives dashes
  // of 8 with gaps of 5, or dots of 2 with gaps of 4.
  if (style == LineStyle::Dashed)
    svg.raw(" stroke-dasharray=\"" + std::to_string(static_cast<int>(width * 4 + 0.5)) + " " +
            std::to_string(static_cast<int>(width * 2.5 + 0.5)) + "\"");
  if (style == LineStyle::Dotted)
    svg.raw(" stroke-dasharray=\"" + std::to_string(static_cast<int>(width + 0.5)) + " " +
            std::to_string(static_cast<int>(width * 2 + 0.5)) + "\" stroke-linecap=\"round\"");
}

void write(SvgText& svg, const Path& p) {
  if (p.points.empty()) return;
  svg.raw(p.closed ? "<polygon points=\"" : "<polyline points=\"");
  for (std::size_t i = 0; i < p.points.size(); ++i) {
    if (i) svg.raw(" ");
    svg.number(p.points[i].x);
    svg.raw(",");
    svg.number(p.points[i].y);
  }
  svg.raw("\"");
  paint(svg, p.fill, p.stroke, p.width, p.style);
  // Only open lines get round joins; closed shapes such as rectangles keep SVG's default sharp
  // corners.
  if (!p.closed && p.stroke) svg.raw(" stroke-linejoin=\"round\"");
  svg.raw("/>\n");
}

void write(SvgText& svg, const Circle& c) {
  svg.raw("<circle");
  svg.attribute("cx", c.centre.x);
  svg.attribute("cy", c.centre.y);
  svg.attribute("r", c.radius);
  paint(svg, c.fill, c.stroke, c.width, LineStyle::Solid);
  svg.raw("/>\n");
}

void write(SvgText& svg, const Text& t) {
  svg.raw("<text");
  svg.attribute("x", t.at.x);
  svg.attribute("y", t.at.y);
  svg.attribute("font-size", t.size);
  if (t.monospace) svg.raw(" font-family=\"DejaVu Sans Mono, monospace\"");
  if (t.bold) svg.raw(" font-weight=\"bold\"");
  if (t.anchor == Anchor::Middle) svg.raw(" text-anchor=\"middle\"");
  if (t.anchor == Anchor::End) svg.raw(" text-anchor=\"end\"");
  const std::string colour = colourText(t.colour);
  // This is the fill set on the root element in writeSvg, which the text inherits, so the
  // attribute is left out. The two values must change together.
  if (colour != "#1a1a1f") svg.attribute("fill", colour);
  if (t.upright) {
    // The turn is about the text's own anchor point, so x, y and text-anchor keep their meaning.
    svg.raw(" transform=\"rotate(-90 ");
    svg.number(t.at.x);
    svg.raw(" ");
    svg.number(t.at.y);
    svg.raw(")\"");
  }
  svg.raw(">");
  svg.escaped(t.text);
  svg.raw("</text>\n");
}

// The picture as runs of one colour on each row, a rectangle apiece.
void write(SvgText& svg, const Image& image) {
  if (image.width <= 0 || image.height <= 0) return;
  const double sx = image.place.width / image.width;
  const double sy = image.place.height / image.height;
  // Neighbouring rectangles share edges that may fall between pixels; without this hint, smoothing
  // could show seams there.
  svg.raw("<g shape-rendering=\"crispEdges\">\n");
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row =
        image.indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    int x = 0;
    while (x < image.width) {
      // A run holds at least one pixel, so the loop always advances. A row of 3 3 3 7 gives one
      // rectangle three pixels wide and another of one.
      int end = x + 1;
      while (end < image.width && row[end] == row[x]) ++end;
      svg.raw("<rect");
      svg.attribute("x", image.place.x + x * sx);
      svg.attribute("y", image.place.y + y * sy);
      svg.attribute("width", (end - x) * sx);
      svg.attribute("height", sy);
      // The mask keeps the index within the sixteen palette entries.
      svg.attribute("fill", colourText(image.palette[row[x] & 15]));
      svg.raw("/>\n");
      x = end;
    }
  }
  svg.raw("</g>\n");
}

void write(SvgText& svg, const PlotFrame& f) {
  svg.raw("<g class=\"plot-area\"");
  char text[160];
  std::snprintf(text, sizeof text, "%.6g %.6g %.6g %.6g", f.area.x, f.area.y, f.area.width, f.area.height);
  // The text is copied into the output at once, so the same buffer can serve the next attribute.
  svg.attribute("data-area", text);
  // Minimum and maximum, then the word log on a logarithmic axis: "0 10" or "1000 10000 log".
  std::snprintf(text, sizeof text, "%.9g %.9g%s", f.x.min, f.x.max, f.x.logarithmic ? " log" : "");
  svg.attribute("data-x", text);
  std::snprintf(text, sizeof text, "%.9g %.9g%s", f.y.min, f.y.max, f.y.logarithmic ? " log" : "");
  svg.attribute("data-y", text);
  svg.raw("/>\n");
}

}  // namespace

std::string writeSvg(const Scene& scene) {
  SvgText svg;
  svg.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"");
  svg.attribute("width", scene.width);
  svg.attribute("height", scene.height);
  // The view box equals the stated size, so scene units map one to one onto the picture's.
  svg.raw(" viewBox=\"0 0 ");
  svg.number(scene.width);
  svg.raw(" ");
  svg.number(scene.height);
  svg.raw("\" font-family=\"DejaVu Sans, sans-serif\" fill=\"#1a1a1f\">\n");
  for (const Item& item : scene.items) std::visit([&](const auto& i) { write(svg, i); }, item);
  for (const PlotFrame& frame : scene.frames) write(svg, frame);
  svg.raw("</svg>\n");
  return svg.take();
}

}  // namespace sarvelina::plot
