// Engine::cImageMaskReader: the pixels of an image file as data rather than as
// a picture, for masks that game code samples by position (which pixels are
// opaque, which colour a place has).
//
// The file is read through the file manager and decoded in memory (RAW, JPEG,
// PNG, JNG, the decoders of ImageDecoders.h); no device texture is made, so
// masks read the same with or without a graphics device. PVR data is
// recognised and not read. The graphics device's readImageFile and
// getColorMask hand their calls here. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Engine/DXColor.h"

namespace Engine {

class cImageMaskReader {
 public:
  // What both readers return for PVR data ("PVR!" read as a number).
  static constexpr int kPvrTag = 559044176;

  // Opacity of each pixel: one bit vector per column, bit i set when the
  // pixel of row i has an alpha above 0.001. Returns 0, or kPvrTag for PVR
  // data; a missing file, PVR data or an image that cannot be decoded leaves
  // the output untouched. Throws the PNG/JNG decoder's text for data it cannot
  // read.
  int readOpacity(const std::string& fileName, std::vector<std::vector<bool>>& columns);

  // Every pixel as a colour, row by row (element x + y * width), and the
  // image's size. Returns as readOpacity; a file shorter than 48 bytes is
  // reported and read no further. Not re-entrant: a call made while another
  // is running fails an assertion.
  int readColors(const std::string& fileName, std::vector<DXColor>& colors, int* width,
                 int* height);

 private:
  bool m_colorsInUse = false;
};

}  // namespace Engine
