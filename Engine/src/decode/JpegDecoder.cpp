// JPEG decoding over libjpeg from a memory buffer.
//
// libjpeg reports fatal errors through error_exit, which must not return; ours
// records the message and longjmps back to decodeJpeg, which destroys the
// decompressor and frees the pixels. Nothing with a destructor lives in the
// frame between setjmp and longjmp. The source manager never reads past the
// buffer: when the data runs out it supplies an end-of-image marker, so a cut
// stream decodes what it holds and libjpeg fills the rest.
#include <csetjmp>
#include <cstdio>
#include <new>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "Engine/ImageDecoders.h"
#include "Engine/PlatformHelpers.h"

namespace Engine {

namespace {

// Progressive streams may hold any number of scans, each a pass over the whole
// image; real files have a dozen.
constexpr int kMaxJpegScans = 1000;

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  debugPrint("(WW) JPEG: %s", text);
}

void onProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxJpegScans) {
    cinfo->err->msg_code = JERR_BAD_SCAN_SCRIPT;
    (*cinfo->err->error_exit)(cinfo);
  }
}

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo) {
  WARNMS(cinfo, JWRN_JPEG_EOF);
  cinfo->src->next_input_byte = kEndOfImage;
  cinfo->src->bytes_in_buffer = 2;
  return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  if (static_cast<unsigned long>(count) > src->bytes_in_buffer) {
    fillInput(cinfo);
    return;
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

// Everything the decode touches after setjmp lives here, not in locals.
struct JpegJob {
  jpeg_decompress_struct cinfo;
  JpegError err;
  jpeg_source_mgr src;
  jpeg_progress_mgr progress;
  unsigned char* pixels = nullptr;
  unsigned char* row = nullptr;  // one CMYK or RGB scanline when converting
};

// Adobe CMYK JPEGs store inverted ink amounts, so each channel times K is the
// light that remains.
void cmykToBgra(const unsigned char* in, unsigned char* out, unsigned width, bool inverted) {
  for (unsigned x = 0; x < width; ++x, in += 4, out += 4) {
    unsigned c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    out[0] = static_cast<unsigned char>((y * k + 127) / 255);
    out[1] = static_cast<unsigned char>((m * k + 127) / 255);
    out[2] = static_cast<unsigned char>((c * k + 127) / 255);
    out[3] = 255;
  }
}

#ifndef JCS_EXTENSIONS
void rgbToBgra(const unsigned char* in, unsigned char* out, unsigned width, int components) {
  for (unsigned x = 0; x < width; ++x, in += components, out += 4) {
    out[0] = in[components == 1 ? 0 : 2];
    out[1] = in[components == 1 ? 0 : 1];
    out[2] = in[0];
    out[3] = 255;
  }
}
#endif

bool runDecode(JpegJob& job, const unsigned char* data, unsigned size, unsigned* width,
               unsigned* height, unsigned char** pixels) {
  jpeg_decompress_struct& cinfo = job.cinfo;
  if (setjmp(job.err.jump)) {
    debugPrint("(EE) JPEG: %s", job.err.message);
    jpeg_destroy_decompress(&cinfo);
    delete[] job.pixels;
    delete[] job.row;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  job.src.next_input_byte = data;
  job.src.bytes_in_buffer = size;
  job.src.init_source = initSource;
  job.src.fill_input_buffer = fillInput;
  job.src.skip_input_data = skipInput;
  job.src.resync_to_restart = jpeg_resync_to_restart;
  job.src.term_source = termSource;
  cinfo.src = &job.src;
  job.progress.progress_monitor = onProgress;
  cinfo.progress = &job.progress;

  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxImageSide ||
      cinfo.image_height > kMaxImageSide ||
      std::uint64_t(cinfo.image_width) * cinfo.image_height > kMaxImagePixels) {
    ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
  }

  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  bool direct = false;
  if (cmyk) {
    cinfo.out_color_space = JCS_CMYK;
  } else {
#ifdef JCS_EXTENSIONS
    // libjpeg-turbo writes blue, green, red, 255 straight into the block.
    cinfo.out_color_space = JCS_EXT_BGRA;
    direct = true;
#else
    cinfo.out_color_space = cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
#endif
  }
  jpeg_start_decompress(&cinfo);

  const unsigned w = cinfo.output_width, h = cinfo.output_height;
  const std::size_t stride = std::size_t(w) * 4;
  job.pixels = new (std::nothrow) unsigned char[stride * h];
  if (!direct) job.row = new (std::nothrow) unsigned char[std::size_t(w) * cinfo.output_components];
  if (job.pixels == nullptr || (!direct && job.row == nullptr)) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);

  while (cinfo.output_scanline < h) {
    unsigned char* out = job.pixels + stride * cinfo.output_scanline;
    JSAMPROW rowPtr = direct ? out : job.row;
    if (jpeg_read_scanlines(&cinfo, &rowPtr, 1) != 1) ERREXIT(&cinfo, JERR_INPUT_EMPTY);
    if (direct) continue;
    if (cmyk) {
      cmykToBgra(job.row, out, w, cinfo.saw_Adobe_marker);
    } else {
#ifndef JCS_EXTENSIONS
      rgbToBgra(job.row, out, w, cinfo.output_components);
#endif
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  delete[] job.row;
  *width = w;
  *height = h;
  *pixels = job.pixels;
  return true;
}

}  // namespace

bool decodeJpeg(const unsigned char* data, unsigned size, unsigned* width, unsigned* height,
                unsigned char** pixels) {
  if (data == nullptr || size == 0) {
    debugPrint("(EE) JPEG: no data.");
    return false;
  }
  auto* job = new JpegJob();
  job->cinfo.err = jpeg_std_error(&job->err.mgr);
  job->err.mgr.error_exit = onError;
  job->err.mgr.output_message = onMessage;
  const bool ok = runDecode(*job, data, size, width, height, pixels);
  delete job;
  return ok;
}

}  // namespace Engine
