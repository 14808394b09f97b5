// Scenes drawn by cairo: a PNG of the scene's size in pixels, a PDF of one
// page a scene (sizes in points), both as bytes in memory for the caller's
// file writer. Anti-aliased, with the DejaVu faces through fontconfig.
#pragma once

#include <span>
#include <string>

#include "plot/scene.h"

namespace sarvelina {

// Throws std::runtime_error when cairo cannot draw or encode the picture.
std::string renderPng(const plot::Scene& scene);
std::string renderPdf(std::span<const plot::Scene> pages);

}  // namespace sarvelina
