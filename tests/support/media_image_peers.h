// Independent peers for the image tests: Python's zlib + struct write and read PNG files, and the
// libjpeg-turbo command-line tools (cjpeg, djpeg) write and read JPEG files.
#pragma once

#include <string>
#include <vector>

namespace tabla::testing {

struct PeerImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::string file;  // the encoded bytes
  std::string rgba;  // what a decoder must produce: 8-bit RGBA, rows from the top
};

// Valid PNGs of many kinds (RGBA, RGB with every row filter, grey, grey + alpha, palette with
// transparency, 1-bit grey, 16-bit RGB, split IDAT with ancillary chunks and a linear gAMA),
// written by Python without libpng. Throws when Python fails.
std::vector<PeerImage> PythonPngs();

// Broken PNGs written by Python, by name: "huge" (a valid 100000x100000 header), "bad_ihdr_crc",
// "bad_idat_crc", "truncated_idat", "short_image_data" (IDAT holds fewer rows than declared),
// "no_idat", "bad_zlib".
std::vector<PeerImage> PythonBrokenPngs();

// Decodes a non-interlaced 8-bit RGB or RGBA PNG with Python (checking every CRC); true when Python
// could, with the pixels as RGBA.
bool PythonReadPng(const std::string& png, int* width, int* height, int* color_type, std::string* rgba,
                   std::string* error);

// A PPM (P6) of the given RGB bytes compressed by cjpeg at `quality`, with extra cjpeg options
// (such as "-grayscale -progressive") when given.
std::string CjpegFromRgb(int width, int height, const std::string& rgb, int quality,
                         const std::string& options = "");
// The RGB pixels djpeg decodes from a JPEG; false when djpeg fails.
bool DjpegToRgb(const std::string& jpeg, int* width, int* height, std::string* rgb);

}  // namespace tabla::testing
