#pragma once
// The plot as a PNG picture without a window system: drawn into a raster
// with a small built-in 5x7 font and written uncompressed-deflate, so that
// qnrtool can write the same picture as the window.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Plot.h"
#include "astro/Raster.h"

namespace qnr::analysis {

Raster RenderPlotRaster(const Plot& plot, int width, int height);
// A PNG file of 8-bit RGB.
std::vector<std::uint8_t> EncodePng(const Raster& raster);

}  // namespace qnr::analysis
