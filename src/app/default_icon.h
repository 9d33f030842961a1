#pragma once
// The default window icon: 16 x 16 RGBA, rows top to bottom, a cyan microchip on transparency.

#include <array>
#include <cstdint>

namespace corvantis::app {

inline constexpr int kIconSize = 16;

namespace detail {

// Body: a filled square with a lighter rim and a dark core; pins: two-pixel legs on all sides.
constexpr std::array<std::uint8_t, kIconSize * kIconSize * 4> draw_microchip() {
  std::array<std::uint8_t, kIconSize * kIconSize * 4> px{};
  auto put = [&px](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int i = (y * kIconSize + x) * 4;
    px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
  };
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      const bool in_body = x >= 3 && x <= 12 && y >= 3 && y <= 12;
      const bool rim = in_body && (x == 3 || x == 12 || y == 3 || y == 12);
      const bool core = x >= 6 && x <= 9 && y >= 6 && y <= 9;
      const bool pin_col = x == 5 || x == 8 || x == 10;
      const bool pin_row = y == 5 || y == 8 || y == 10;
      const bool pin = (pin_col && (y <= 2 && y >= 1)) || (pin_col && (y >= 13 && y <= 14)) ||
                       (pin_row && (x <= 2 && x >= 1)) || (pin_row && (x >= 13 && x <= 14));
      if (core) {
        put(x, y, 0x0e, 0x74, 0x90);  // cyan-700
      } else if (rim) {
        put(x, y, 0x67, 0xe8, 0xf9);  // cyan-300
      } else if (in_body) {
        put(x, y, 0x06, 0xb6, 0xd4);  // cyan-500
      } else if (pin) {
        put(x, y, 0x22, 0xd3, 0xee);  // cyan-400
      }
    }
  }
  return px;
}

}  // namespace detail

inline constexpr std::array<std::uint8_t, kIconSize* kIconSize* 4> kDefaultIconRgba =
    detail::draw_microchip();

static_assert(kDefaultIconRgba.size() == 1024);

}  // namespace corvantis::app
