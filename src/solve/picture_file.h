// Picture files: the format a name's extension asks for, the size, and the
// bytes of the finished scenes handed to the program's file writer.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plot/scene.h"

namespace sarvelina::solve {

enum class PictureFormat { Png, Svg, Pdf };

struct PictureSize {
  double width = 0, height = 0;
};

// What draws PNG and PDF pictures, given by the command's main; each throws
// std::exception when it cannot.
struct SceneRenderers {
  std::function<std::string(const plot::Scene&)> png;
  std::function<std::string(std::span<const plot::Scene>)> pdf;
};

// By the extension, in any case: ".png", ".svg", ".pdf"; throws InputError
// naming `option` for any other name.
PictureFormat pictureFormatOf(std::string_view option, const std::string& path);
// "WIDTHxHEIGHT", each from 100 to 10000 (pixels; points in a PDF); throws InputError.
PictureSize parsePictureSize(std::string_view text);
// 1600 x 1000 pixels, or 800 x 500 points for a PDF.
PictureSize defaultPictureSize(PictureFormat format);

// The file's bytes: the first scene as PNG or SVG, every scene a PDF page;
// throws OutputFailure when a renderer fails.
std::string pictureBytes(std::span<const plot::Scene> pages, PictureFormat format, const SceneRenderers& renderers);
// The program's file writer: the bytes as the whole new file at the path;
// throws std::exception naming the file when it cannot.
using FileWriter = std::function<void(std::string_view bytes, const std::string& path)>;

// Writes the bytes through the writer; throws OutputFailure.
void writePictureFile(const FileWriter& writer, const std::string& path, std::string_view bytes);

}  // namespace sarvelina::solve
