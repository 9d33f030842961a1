// The committed Windows icon group: the nine sizes at 32 bits per pixel, pictures that are what
// their directory entries say, and a 16-pixel picture equal to the window's own icon.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/default_icon.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes. A missing file gives an empty vector, which entries() then
  // treats as no icon group.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Little-endian readers: u16 takes two bytes, and u32 is built from two u16 halves, the order in
// which ICO and DIB headers store their fields.
std::uint32_t u16(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

struct Entry {
  int size;
  std::uint32_t planes, bits, length, offset;
};

// Accepts only a header with reserved 0 and type 1, then reads the 16-byte directory entries,
// stopping early at any entry the file is too short to hold.
std::vector<Entry> entries(const Bytes& ico) {
  std::vector<Entry> out;
  if (ico.size() < 6 || u16(ico, 0) != 0 || u16(ico, 2) != 1) return out;
  for (std::uint32_t i = 0; i < u16(ico, 4) && 6 + 16 * (i + 1) <= ico.size(); ++i) {
    const std::size_t at = 6 + 16 * i;
    // In an ICO directory a width byte of 0 stands for 256 pixels.
    out.push_back({ico[at] == 0 ? 256 : ico[at], u16(ico, at + 4), u16(ico, at + 6),
                   u32(ico, at + 8), u32(ico, at + 12)});
  }
  return out;
}

const Bytes kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool starts_with_png(const Bytes& b, std::size_t at) {
  return at + 8 <= b.size() && std::equal(kPngSignature.begin(), kPngSignature.end(), &b[at]);
}

TEST(IconGroup, NineSquareSizesAtThirtyTwoBits) {
  const Bytes ico = read_file(ICONS_DIR "/ciberseguridad.ico");
  std::vector<int> sizes;
  for (const Entry& e : entries(ico)) {
    sizes.push_back(e.size);
    EXPECT_EQ(e.planes, 1u) << e.size;
    EXPECT_EQ(e.bits, 32u) << e.size;
    // The sum is taken in 64 bits, so an offset near 2^32 plus the length cannot wrap below the
    // file size.
    ASSERT_LE(std::uint64_t{e.offset} + e.length, ico.size()) << e.size;
    if (starts_with_png(ico, e.offset)) {
      // PNG header: width and height big-endian at 16 and 20.
      const auto be32 = [&](std::size_t at) {
        return ico[at] << 24 | ico[at + 1] << 16 | ico[at + 2] << 8 | ico[at + 3];
      };
      EXPECT_EQ(be32(e.offset + 16), e.size);
      EXPECT_EQ(be32(e.offset + 20), e.size);
    } else {
      // DIB: the header, a double height (picture and mask), the pixels and the 1-bit mask.
      ASSERT_EQ(u32(ico, e.offset), 40u) << e.size;
      EXPECT_EQ(u32(ico, e.offset + 4), static_cast<std::uint32_t>(e.size));
      EXPECT_EQ(u32(ico, e.offset + 8), static_cast<std::uint32_t>(2 * e.size));
      EXPECT_EQ(u16(ico, e.offset + 14), 32u);
      // Mask rows pad to 32 bits. For 24 pixels, (24 + 31) / 32 * 4 = 4 bytes per row; for 48, (48
      // + 31) / 32 * 4 = 8.
      const std::uint32_t mask_row = (e.size + 31) / 32 * 4;
      // For the 16-pixel entry: 40 + 16 * 16 * 4 + 4 * 16 = 40 + 1024 + 64 = 1128 bytes.
      EXPECT_EQ(e.length, 40 + e.size * e.size * 4 + mask_row * e.size) << e.size;
    }
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 72, 96, 128, 256}));
}

TEST(IconGroup, SixteenPixelPictureIsTheWindowIcon) {
  const Bytes ico = read_file(ICONS_DIR "/ciberseguridad.ico");
  const auto all = entries(ico);
  ASSERT_FALSE(all.empty());
  const Entry e = all.front();
  ASSERT_EQ(e.size, 16);
  ASSERT_GE(ico.size(), e.offset + 40 + 16 * 16 * 4);
  const std::size_t pixels = e.offset + 40;
  const auto& rgba = corvantis::app::kDefaultIconRgba;
  int differing = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Row y of the picture is bitmap row 15 - y, so pixel (0, 0) of the window icon sits at the
      // start of bitmap row 15.
      const std::size_t bgra = pixels + ((15 - y) * 16 + x) * 4;  // stored bottom-up
      const std::size_t px = (y * 16 + x) * 4;
      // The bitmap stores blue, green, red, alpha and the window icon stores red, green, blue,
      // alpha, so bytes 0 and 2 are crossed.
      const bool same = ico[bgra] == rgba[px + 2] && ico[bgra + 1] == rgba[px + 1] &&
                        ico[bgra + 2] == rgba[px] && ico[bgra + 3] == rgba[px + 3];
      if (!same) ++differing;
    }
  }
  // Counting the mismatches gives a single failure carrying the number of differing pixels,
  // instead of one failure per pixel.
  EXPECT_EQ(differing, 0);
}

TEST(IconFiles, BigPngIsThere) {
  const Bytes png = read_file(ICONS_DIR "/ciberseguridad.png");
  EXPECT_TRUE(starts_with_png(png, 0));
}

}  // namespace
