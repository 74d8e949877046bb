// Pictures decoded ahead: a screen about to be shown names the texture files
// it will load; each file is read now, on the calling thread, and decoded by
// helper threads while the caller goes on. A texture later loaded from exactly
// that file takes the pixels instead of decoding them again, waiting for them
// when a helper is on it and decoding them itself when none has started; the
// picture is the same either way. A file that does not decode is left to the
// texture's own load, which logs it as usual. Main thread only, like the file
// manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Pixels as the image decoders give them (ImageDecoders.h): width x height,
// 4 bytes each in the order blue, green, red, alpha, rows top to bottom.
struct cDecodedImage {
  std::unique_ptr<unsigned char[]> pixels;
  unsigned width = 0;
  unsigned height = 0;
};

// Decodes the JPEG, PNG and JNG pixels of a texture file's bytes: the same
// decoding a texture made from those bytes uses. False (outputs untouched)
// for other kinds and for bytes that do not decode; a failure may be logged.
bool decodeTextureImage(const unsigned char* data, std::size_t size, cDecodedImage& out);

// Files already waiting, files that cannot be read and files of kinds the
// decoders do not handle (RAW needs no decoding) are left out.
void prefetchImageData(const std::vector<std::string>& files);
// The pixels decoded ahead for that file, taken out; false when the file was
// not named to prefetchImageData (or taken already) or did not decode.
bool takePrefetchedImage(const std::string& file, cDecodedImage& out);
// Ends the helper threads and frees every picture nobody took.
void dropPrefetchedImageData();

}  // namespace Engine
