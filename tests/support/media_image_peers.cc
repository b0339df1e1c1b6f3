/*
 * Makes and checks test images with programs outside the engine, so its codecs can be compared
 * with independent ones. Two embedded Python scripts write and read PNG files using just struct
 * and zlib for the format, and the cjpeg and djpeg commands do the same for JPEG. Each call
 * exchanges files with its program in a temporary folder of its own and returns the contents as
 * strings, so no result depends on that folder. A failed writer throws, since the test has no
 * input then, while a reader reports failure by returning false.
 */
#include "support/media_image_peers.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

#include "support/media_python.h"
#include "support/temp_dir.h"

namespace tabla::testing {
namespace {

// Writes each image as NAME.png plus NAME.rgba (the expected pixels) and prints "NAME W H" lines.
constexpr const char* kPngWriter = R"PY(
import os, struct, sys, zlib
out_dir, which = sys.argv[1], sys.argv[2]

def chunk(kind, data, crc_delta=0):
    crc = (zlib.crc32(kind + data) + crc_delta) & 0xffffffff
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', crc)

def ihdr(w, h, depth, color_type):
    return chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, depth, color_type, 0, 0, 0))

SIGNATURE = b'\x89PNG\r\n\x1a\n'

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc: return a
    return b if pb <= pc else c

def filtered(rows, bpp, filters):
    out, prev = b'', bytes(len(rows[0]))
    for y, row in enumerate(rows):
        f = filters[y % len(filters)]
        line = bytearray()
        for i, x in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][f]
            line.append((x - pred) & 0xff)
        out += bytes([f]) + bytes(line)
        prev = row
    return out

def png(w, h, depth, color_type, rows, bpp, filters=(0,), before_idat=b'', idat_parts=1):
    data = zlib.compress(filtered(rows, bpp, filters))
    step = -(-len(data) // idat_parts)
    idats = b''.join(chunk(b'IDAT', data[i:i + step]) for i in range(0, len(data), step))
    return SIGNATURE + ihdr(w, h, depth, color_type) + before_idat + idats + chunk(b'IEND', b'')

def pixel(x, y, salt):
    return ((x * 37 + y * 91 + salt * 53) & 0xff, (x * 11 + y * 29 + salt) & 0xff,
            (x * y * 7 + salt * 13) & 0xff, (255 - x * 17 - y * 5 - salt) & 0xff)

images = {}

def add(name, w, h, file, expected):
    images[name] = (w, h, file, bytes(expected))

def valid():
    w, h = 5, 3
    px = [[pixel(x, y, 1) for x in range(w)] for y in range(h)]
    add('rgba8', w, h, png(w, h, 8, 6, [bytes(sum(r, ())) for r in px], 4), [c for r in px for p in r for c in p])

    w, h = 7, 6  # odd width; rows cycle through all five filters
    px = [[pixel(x, y, 2)[:3] for x in range(w)] for y in range(h)]
    add('rgb8_filters', w, h, png(w, h, 8, 2, [bytes(sum(r, ())) for r in px], 3, filters=(0, 1, 2, 3, 4)),
        [c for r in px for p in r for c in p + (255,)])

    w, h = 3, 5
    px = [[pixel(x, y, 3)[0] for x in range(w)] for y in range(h)]
    add('gray8', w, h, png(w, h, 8, 0, [bytes(r) for r in px], 1, filters=(4, 1)),
        [c for r in px for g in r for c in (g, g, g, 255)])

    w, h = 4, 2
    px = [[pixel(x, y, 4)[:2] for x in range(w)] for y in range(h)]
    add('gray_alpha8', w, h, png(w, h, 8, 4, [bytes(sum(r, ())) for r in px], 2),
        [c for r in px for g, a in r for c in (g, g, g, a)])

    w, h = 6, 2
    palette = [(10, 20, 30), (200, 100, 50), (0, 255, 0), (255, 255, 255)]
    alphas = [255, 128, 0]  # entries past the tRNS list are opaque
    idx = [[(x + y * 2) % 4 for x in range(w)] for y in range(h)]
    extra = chunk(b'PLTE', bytes(sum(palette, ()))) + chunk(b'tRNS', bytes(alphas))
    add('palette', w, h, png(w, h, 8, 3, [bytes(r) for r in idx], 1, before_idat=extra),
        [c for r in idx for i in r for c in palette[i] + ((alphas + [255])[min(i, 3)],)])

    w, h = 9, 2
    bits = [[(x + y) % 2 for x in range(w)] for y in range(h)]
    packed = []
    for r in bits:
        line = bytearray((w + 7) // 8)
        for x, b in enumerate(r):
            line[x // 8] |= b << (7 - x % 8)
        packed.append(bytes(line))
    add('gray1_odd', w, h, png(w, h, 1, 0, packed, 1), [c for r in bits for b in r for c in (b * 255,) * 3 + (255,)])

    w, h = 3, 2  # 16-bit samples near b * 257 scale down to b
    px = [[pixel(x, y, 5)[:3] for x in range(w)] for y in range(h)]
    rows16 = [b''.join(struct.pack('>H', v * 257 + (v % 7) * 10) for p in r for v in p) for r in px]
    add('rgb16', w, h, png(w, h, 16, 2, rows16, 6), [c for r in px for p in r for c in p + (255,)])

    w, h = 8, 8  # linear gAMA must not change the stored samples
    px = [[pixel(x, y, 6) for x in range(w)] for y in range(h)]
    extra = chunk(b'gAMA', struct.pack('>I', 100000)) + chunk(b'tEXt', b'Comment\0made by the test')
    add('split_idat_gamma', w, h, png(w, h, 8, 6, [bytes(sum(r, ())) for r in px], 4, filters=(2,),
        before_idat=extra, idat_parts=3), [c for r in px for p in r for c in p])

def broken():
    w, h = 4, 4
    rows = [bytes(sum([pixel(x, y, 7) for x in range(w)], ())) for y in range(h)]
    good = png(w, h, 8, 6, rows, 4)
    data = zlib.compress(filtered(rows, 4, (0,)))
    add('huge', 100000, 100000, SIGNATURE + ihdr(100000, 100000, 8, 6) + chunk(b'IDAT', data) + chunk(b'IEND', b''), [])
    add('bad_ihdr_crc', w, h, SIGNATURE + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0), 1) +
        chunk(b'IDAT', data) + chunk(b'IEND', b''), [])
    add('bad_idat_crc', w, h, SIGNATURE + ihdr(w, h, 8, 6) + chunk(b'IDAT', data, 1) + chunk(b'IEND', b''), [])
    idat_start = good.index(b'IDAT')
    add('truncated_idat', w, h, good[:idat_start + 4 + len(data) // 2], [])
    add('short_image_data', w, h, SIGNATURE + ihdr(w, h, 8, 6) + chunk(b'IDAT', zlib.compress(filtered(rows[:2], 4, (0,)))) +
        chunk(b'IEND', b''), [])
    add('no_idat', w, h, SIGNATURE + ihdr(w, h, 8, 6) + chunk(b'IEND', b''), [])
    add('bad_zlib', w, h, SIGNATURE + ihdr(w, h, 8, 6) + chunk(b'IDAT', b'\x78\x9c' + bytes(range(40))) +
        chunk(b'IEND', b''), [])

valid() if which == 'valid' else broken()
for name, (w, h, file, expected) in images.items():
    open(os.path.join(out_dir, name + '.png'), 'wb').write(file)
    open(os.path.join(out_dir, name + '.rgba'), 'wb').write(expected)
    print(name, w, h)
)PY";

// Reads a non-interlaced 8-bit RGB/RGBA PNG, checking CRCs; writes RGBA to argv[2], prints "W H TYPE".
constexpr const char* kPngReader = R"PY(
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
pos, idat, header = 8, b'', None
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    crc, = struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])
    assert zlib.crc32(kind + body) & 0xffffffff == crc, 'crc of ' + kind.decode()
    if kind == b'IHDR': header = struct.unpack('>IIBBBBB', body)
    if kind == b'IDAT': idat += body
    pos += 12 + length
    if kind == b'IEND': break
w, h, depth, color_type, _, _, interlace = header
assert depth == 8 and color_type in (2, 6) and interlace == 0, 'unsupported layout'
bpp = 3 if color_type == 2 else 4
raw, stride = zlib.decompress(idat), w * bpp
prev, out = bytearray(stride), bytearray()
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
        if f == 1: line[i] = (line[i] + a) & 0xff
        elif f == 2: line[i] = (line[i] + b) & 0xff
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 0xff
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xff
    for x in range(w):
        out += line[x * bpp:x * bpp + 3] + (line[x * bpp + 3:x * bpp + 4] if bpp == 4 else b'\xff')
    prev = line
open(sys.argv[2], 'wb').write(out)
print(w, h, color_type)
)PY";

// `which` selects the set: "valid" gives the good images, any other text the broken ones. The
// script builds chunks, checksums and row filters itself, which lets it produce layouts and damage
// that an ordinary encoder would not write.
std::vector<PeerImage> RunPngWriter(const std::string& which) {
  // Must outlive the ReadFile calls below, as the script leaves its files here.
  TempDir dir;
  std::string listing;
  // The two arguments reach the script as sys.argv[1] and sys.argv[2], so their order matters.
  if (RunPython(kPngWriter, {dir.path().string(), which}, &listing) != 0)
    throw std::runtime_error("the Python PNG writer failed");
  std::vector<PeerImage> images;
  std::istringstream lines(listing);
  PeerImage image;
  // Each line is a name and two numbers, such as "rgba8 5 3"; the names must stay free of spaces
  // for this to split rightly. The loop ends when no full triple is left.
  while (lines >> image.name >> image.width >> image.height) {
    image.file = ReadFile(dir / (image.name + ".png"));
    // The expected pixels have four bytes each: 5 by 3 gives 60 bytes. Broken images have an empty
    // file here.
    image.rgba = ReadFile(dir / (image.name + ".rgba"));
    // Stores a copy, so `image` can be reused; every field is overwritten on the next pass.
    images.push_back(image);
  }
  return images;
}

// Skips whitespace and # comments in a PNM header, then reads a decimal number.
bool ReadPnmNumber(const std::string& data, size_t* pos, int* value) {
  // Loops because blanks and comments may alternate. A comment is skipped up to its newline, which
  // the next pass then takes as whitespace.
  while (*pos < data.size()) {
    if (data[*pos] == '#') {
      while (*pos < data.size() && data[*pos] != '\n') ++*pos;
    } else if (std::isspace(static_cast<unsigned char>(data[*pos]))) {
      ++*pos;
    } else {
      break;
    }
  }
  // The cast is needed because isdigit is undefined for negative values, which a byte above 127
  // can be as a plain char. On failure *value is untouched, but *pos has already moved past the
  // blanks.
  if (*pos >= data.size() || !std::isdigit(static_cast<unsigned char>(data[*pos]))) return false;
  *value = 0;
  // Stops on the first byte after the digits and leaves it unread; DjpegToRgb relies on this to
  // find where the samples begin.
  while (*pos < data.size() && std::isdigit(static_cast<unsigned char>(data[*pos])))
    *value = *value * 10 + (data[(*pos)++] - '0');
  return true;
}

}  // namespace

// Covers 8-bit RGBA, RGB, gray and gray with alpha, a palette with partial tRNS, 1-bit gray,
// 16-bit RGB and split IDAT with gAMA. In the 1-bit image a row of 9 pixels takes (9 + 7) / 8 = 2
// bytes, the ninth in the top bit of the second. In the 16-bit one the value 46 is stored as 46 *
// 257 + 40 = 11862, which scales back to 46.
std::vector<PeerImage> PythonPngs() {
  return RunPngWriter("valid");
}

// Each file has one kind of damage: a huge declared size, a wrong IHDR or IDAT checksum, a cut
// inside IDAT, too few rows, no IDAT, or bad compressed data. The short one holds 2 of its 4 rows
// with correct checksums, so only the amount of data gives it away. Width and height are those the
// header declares, 100000 by 100000 for "huge".
std::vector<PeerImage> PythonBrokenPngs() {
  return RunPngWriter("broken");
}

// Accepts only non-interlaced 8-bit RGB or RGBA, and an assertion in the script turns anything
// else into a failure. *rgba has four bytes per pixel in both cases: RGB input gets alpha 255, and
// *color_type (2 or 6) tells which it was. *error is written only on failure, the other outputs
// only on success.
bool PythonReadPng(const std::string& png, int* width, int* height, int* color_type, std::string* rgba,
                   std::string* error) {
  TempDir dir;
  WriteFile(dir / "in.png", png);
  std::string out;
  // The script checks every chunk's CRC up to IEND, then undoes the row filters. For 5 by 3 RGBA a
  // row is 20 bytes plus its filter byte, so 63 unpacked bytes become 60.
  if (RunPython(kPngReader, {(dir / "in.png").string(), (dir / "out.rgba").string()}, &out) != 0) {
    *error = "Python could not read the PNG";
    return false;
  }
  std::istringstream fields(out);
  fields >> *width >> *height >> *color_type;
  *rgba = ReadFile(dir / "out.rgba");
  return true;
}

// `rgb` must hold width * height * 3 bytes, row by row without padding; the size is not checked
// here.
std::string CjpegFromRgb(int width, int height, const std::string& rgb, int quality,
                         const std::string& options) {
  TempDir dir;
  // A binary PPM: for 2 by 1 pixels the header is "P6", "2 1" and "255" on lines of their own, 11
  // bytes, followed by 6 sample bytes. Zero bytes among the samples survive, as std::string joins
  // by length.
  WriteFile(dir / "in.ppm", "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" + rgb);
  // `options` goes in unquoted so that it can carry several switches separated by spaces; the
  // paths are quoted because the shell must see each as one word.
  const std::string command = "cjpeg -quality " + std::to_string(quality) + " " + options + " -outfile " +
                              ShellQuote((dir / "out.jpg").string()) + " " +
                              ShellQuote((dir / "in.ppm").string());
  if (RunCommand(command) != 0) throw std::runtime_error("cjpeg failed");
  return ReadFile(dir / "out.jpg");
}

// *width and *height may already be changed when this returns false, so use the outputs only after
// true.
bool DjpegToRgb(const std::string& jpeg, int* width, int* height, std::string* rgb) {
  TempDir dir;
  WriteFile(dir / "in.jpg", jpeg);
  const std::string command = "djpeg -pnm -outfile " + ShellQuote((dir / "out.ppm").string()) + " " +
                              ShellQuote((dir / "in.jpg").string()) + " 2>/dev/null";
  // A JPEG that djpeg rejects is an ordinary result for the caller, hence false instead of a throw
  // and its messages discarded.
  if (RunCommand(command) != 0) return false;
  const std::string ppm = ReadFile(dir / "out.ppm");
  // For a grayscale JPEG djpeg -pnm writes PGM, which starts with "P5", so such an image returns
  // false here as well.
  if (ppm.size() < 2 || ppm[0] != 'P' || ppm[1] != '6') return false;
  size_t pos = 2;
  int max_value = 0;
  // The order is fixed by the format: width, height, maximum. A maximum of 255 means one byte per
  // sample, which the size check at the end counts on.
  if (!ReadPnmNumber(ppm, &pos, width) || !ReadPnmNumber(ppm, &pos, height) ||
      !ReadPnmNumber(ppm, &pos, &max_value) || max_value != 255)
    return false;
  // Just one byte, not a run of whitespace: a first sample of 10 or 32 looks like a blank but is a
  // pixel. For "P6", "5 3", "255" on three lines pos is 10 after the maximum, and the samples
  // start at 11.
  ++pos;  // the single whitespace byte before the samples
  *rgb = ppm.substr(pos);
  // Catches short output and trailing bytes alike. The factors are widened before multiplying, so
  // the product is not computed in int.
  return rgb->size() == static_cast<size_t>(*width) * static_cast<size_t>(*height) * 3;
}

}  // namespace tabla::testing
