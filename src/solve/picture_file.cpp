/*
 * Turns a path and an option's text into a format and a size, renders finished scenes into bytes,
 * and passes those bytes to the caller's writer. Text that cannot be used raises InputError, while
 * an exception thrown during rendering or writing is rethrown as OutputFailure with its message
 * kept, so a caller can tell a wrong call from failed work. No state is kept between calls.
 */
#include "solve/picture_file.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "plot/svg_writer.h"
#include "solve/circuit_inputs.h"
#include "solve/output_sink.h"

namespace sarvelina::solve {

namespace {

constexpr double kLeastSide = 100;
constexpr double kLargestSide = 10000;

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

PictureFormat pictureFormatOf(const std::string_view option, const std::string& path) {
  // With no slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  // Cutting at the slash keeps a dot in a directory's name from passing as the extension.
  const std::string name = lowered(path.substr(path.find_last_of('/') + 1));
  const std::size_t dot = name.rfind('.');
  // A name whose only dot comes first, such as ".png", has no extension and is refused; "a.b.PNG"
  // gives ".png".
  const std::string_view extension = dot == std::string::npos || dot == 0 ? "" : std::string_view(name).substr(dot);
  if (extension == ".png") return PictureFormat::Png;
  if (extension == ".svg") return PictureFormat::Svg;
  if (extension == ".pdf") return PictureFormat::Pdf;
  throw InputError(std::string(option) + " " + path + ": the picture's name must end in .png, .svg or .pdf");
}

PictureSize parsePictureSize(const std::string_view text) {
  const std::string what = "--size " + std::string(text);
  const std::size_t x = text.find('x');
  int width = 0, height = 0;
  // The number must fill its part: "1000px" stops at the 'p' and fails, as does a value too large
  // for int.
  const auto whole = [](std::string_view part, int& into) {
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), into);
    return error == std::errc{} && end == part.data() + part.size();
  };
  if (x == std::string_view::npos || !whole(text.substr(0, x), width) || !whole(text.substr(x + 1), height)) {
    throw InputError(what + ": expected WIDTHxHEIGHT, e.g. 1600x1000");
  }
  if (width < kLeastSide || height < kLeastSide || width > kLargestSide || height > kLargestSide) {
    throw InputError(what + ": each side must be from 100 to 10000");
  }
  return {static_cast<double>(width), static_cast<double>(height)};
}

PictureSize defaultPictureSize(const PictureFormat format) {
  if (format == PictureFormat::Pdf) return {800, 500};
  return {1600, 1000};
}

std::string pictureBytes(const std::span<const plot::Scene> pages, const PictureFormat format,
                         const SceneRenderers& renderers) {
  try {
    switch (format) {
      case PictureFormat::Svg:
        return plot::writeSvg(pages.front());
      case PictureFormat::Pdf:
        return renderers.pdf(pages);
      case PictureFormat::Png:
        break;
    }
    // Like Svg, this reads front(), so `pages` must hold at least one scene.
    return renderers.png(pages.front());
  } catch (const std::exception& error) {
    throw OutputFailure(error.what());
  }
}

void writePictureFile(const FileWriter& writer, const std::string& path, const std::string_view bytes) {
  try {
    writer(bytes, path);
  } catch (const std::exception& error) {
    throw OutputFailure(error.what());
  }
}

}  // namespace sarvelina::solve
