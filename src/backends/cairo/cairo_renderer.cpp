/*
 * Turns a plot::Scene into the bytes of a picture, one scene as PNG or a span of them as a PDF
 * with one page each. Both ways go through drawScene, which visits the scene's items in order and
 * hands each to the draw overload for its type. The overloads share one cairo context, so each
 * leaves no path behind, and the text and image ones put back the transformation they change.
 * Failures surface as std::runtime_error through check, and the bytes are returned, not written to
 * a file.
 */
#include "backends/cairo/cairo_renderer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "backends/png/rgb_png.h"

namespace sarvelina {

namespace {

using plot::Colour;
using plot::LineStyle;

// Gives up one reference; cairo counts them, so a context still drawing on the surface keeps it
// alive.
struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

// `what` completes "cannot ...", so it has to be a verb phrase: "draw the picture" gives "cannot
// draw the picture: " and cairo's reason.
void check(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cannot ") + what + ": " + cairo_status_to_string(status));
  }
}

// cairo calls this with pieces of the document in order; `closure` is the std::string they are
// gathered in, which must outlive the surface.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void setColour(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Dash and cap stay set in the context, so every style sets both. At width 2, Dashed draws 8 and
// skips 5.
void setDash(cairo_t* cr, LineStyle style, double width) {
  if (style == LineStyle::Dashed) {
    const double dashes[] = {width * 4, width * 2.5};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  } else if (style == LineStyle::Dotted) {
    // A dash of no length with round caps shows as a dot as wide as the line: at width 2, dots 2
    // across with centres 4 apart.
    const double dashes[] = {0, width * 2};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }
}

void fillAndStroke(cairo_t* cr, const std::optional<Colour>& fill, const std::optional<Colour>& stroke, double width,
                   LineStyle style) {
  if (fill) {
    setColour(cr, *fill);
    // cairo_fill drops the path, so it is preserved when the outline still needs it.
    if (stroke)
      cairo_fill_preserve(cr);
    else
      cairo_fill(cr);
  }
  if (stroke) {
    setColour(cr, *stroke);
    cairo_set_line_width(cr, width);
    setDash(cr, style, width);
    cairo_stroke(cr);
  }
  // With neither fill nor stroke the path would remain and join the next shape's.
  cairo_new_path(cr);
}

void draw(cairo_t* cr, const plot::Path& p) {
  if (p.points.empty()) return;
  cairo_move_to(cr, p.points[0].x, p.points[0].y);
  for (std::size_t i = 1; i < p.points.size(); ++i) cairo_line_to(cr, p.points[i].x, p.points[i].y);
  if (p.closed) cairo_close_path(cr);
  fillAndStroke(cr, p.fill, p.stroke, p.width, p.style);
}

void draw(cairo_t* cr, const plot::Circle& c) {
  // Without this, cairo_arc would draw a line from a current point to the arc's start.
  cairo_new_sub_path(cr);
  cairo_arc(cr, c.centre.x, c.centre.y, c.radius, 0, 2 * M_PI);
  fillAndStroke(cr, c.fill, c.stroke, c.width, LineStyle::Solid);
}

void draw(cairo_t* cr, const plot::Text& t) {
  cairo_select_font_face(cr, t.monospace ? "DejaVu Sans Mono" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, t.size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, t.text.c_str(), &extents);
  // Distance from the anchor back to the text's start: for an advance of 60, Middle gives 30 and
  // End 60.
  double shift = 0;
  if (t.anchor == plot::Anchor::Middle) shift = extents.x_advance / 2;
  if (t.anchor == plot::Anchor::End) shift = extents.x_advance;
  cairo_save(cr);
  cairo_translate(cr, t.at.x, t.at.y);
  // A quarter turn anticlockwise, so the text reads upwards; the shift below then runs along the
  // turned baseline.
  if (t.upright) cairo_rotate(cr, -M_PI / 2);
  cairo_move_to(cr, -shift, 0);
  setColour(cr, t.colour);
  cairo_show_text(cr, t.text.c_str());
  // Showing text leaves a current point, and cairo_restore does not bring back the path.
  cairo_new_path(cr);
  cairo_restore(cr);
}

void draw(cairo_t* cr, const plot::Image& image) {
  if (image.width <= 0 || image.height <= 0) return;
  Surface pixels(cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height));
  check(cairo_surface_status(pixels.get()), "draw the picture");
  cairo_surface_flush(pixels.get());
  unsigned char* data = cairo_image_surface_get_data(pixels.get());
  const int stride = cairo_image_surface_get_stride(pixels.get());
  for (int y = 0; y < image.height; ++y) {
    // The stride is in bytes and may exceed four times the width, so each row's start is worked
    // out from it.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      // The mask keeps the index within 0 to 15: 18 would read entry 2.
      row[x] = image.palette[image.indices[static_cast<std::size_t>(y * image.width + x)] & 15];
    }
  }
  // Tells cairo that the pixels were changed behind its back.
  cairo_surface_mark_dirty(pixels.get());
  cairo_save(cr);
  cairo_translate(cr, image.place.x, image.place.y);
  // From here one unit is one image pixel: 640 pixels in a place 320 wide are scaled by 0.5.
  cairo_scale(cr, image.place.width / image.width, image.place.height / image.height);
  cairo_set_source_surface(cr, pixels.get(), 0, 0);
  // The page's pixels stay sharp blocks, as the program's window shows them.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, image.width, image.height);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawScene(cairo_t* cr, const plot::Scene& scene) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const plot::Item& item : scene.items) std::visit([&](const auto& i) { draw(cr, i); }, item);
  // A context keeps its first error and ignores later drawing, so one check covers all the items.
  check(cairo_status(cr), "draw the picture");
}

int pixels(double size) { return static_cast<int>(std::lround(size)); }

}  // namespace

std::string renderPng(const plot::Scene& scene) {
  // A new surface of this format is black, so a background has to come from the scene's items.
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels(scene.width), pixels(scene.height)));
  check(cairo_surface_status(surface.get()), "make the picture");
  {
    const Context cr(cairo_create(surface.get()));
    drawScene(cr.get(), scene);
  }
  cairo_surface_flush(surface.get());
  // The stride is passed on in pixels, 1600 bytes being 400; the data still belongs to `surface`,
  // which lives until the encoding is done.
  const RgbPixels pixels{cairo_image_surface_get_width(surface.get()), cairo_image_surface_get_height(surface.get()),
                         reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface.get())),
                         static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) / 4};
  return encodeRgbPng(pixels, "picture");
}

std::string renderPdf(const std::span<const plot::Scene> pages) {
  std::string bytes;
  const double width = pages.empty() ? 595 : pages[0].width;
  const double height = pages.empty() ? 842 : pages[0].height;
  {
    Surface surface(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width, height));
    check(cairo_surface_status(surface.get()), "make the PDF document");
    const Context cr(cairo_create(surface.get()));
    for (const plot::Scene& page : pages) {
      // The size has to be set before anything is drawn on the page.
      cairo_pdf_surface_set_size(surface.get(), page.width, page.height);
      drawScene(cr.get(), page);
      cairo_show_page(cr.get());
    }
    // Finishing sends the rest of the document to `bytes`, so the status is checked only
    // afterwards.
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()), "write the PDF document");
  }
  return bytes;
}

}  // namespace sarvelina
