// Keeps libvips, and ImageMagick behind it, to the picture formats of the format table,
// whatever a file's name says, and lets a picture's time limit stop its decode.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vips/vips8>

#include "imaging/picture_time_limit.h"

namespace velliro {

// Turns off the libvips loaders of content the format table refuses (drawings, documents,
// scientific and slide formats). Call once, after libvips has started.
void BlockForeignLoaders();

// Throws PictureReadError when the file begins like a drawing, a document or a script
// (SVG and other XML, PDF, PostScript and EPS, ImageMagick's drawing and text formats),
// which ImageMagick would otherwise render when libvips passes such a file on to it.
void RefuseDrawingContent(const std::filesystem::path& file);

// Throws PictureReadError when ImageMagick read the file as one of those formats.
void RefuseDrawingMagickFormat(const std::filesystem::path& file, const std::string& format);

// The scale (at most 1) at which a WebP frame of width x height still covers the wanted
// stored size; 0 on a side asks for the full size.
double WebpScale(int width, int height, int min_width, int min_height);

// Sets libvips' kill flag on `image` when the picture's time is up, which stops its
// pipeline at the next region it computes.
std::unique_ptr<StopWhenTimeIsUp> KillWhenTimeIsUp(const vips::VImage& image);

}  // namespace velliro
