// Fingerprints of the whole call's output on pictures of several sizes, contents and modes.
// The numbers were taken from the plain single-pass implementation; any faster form of the
// steps (threads, fused passes, tables) must give the same bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pixtune/pixtune.h"
#include "test_pictures.h"

namespace pixtune_test {
namespace {

std::uint64_t Fnv1a(const Picture& picture) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::uint8_t byte : picture) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

// A dim, blue-tinted scene with large near-grey areas, so both balance passes find enough grey
// to change the gains, and highlights for the chroma gain.
Picture TintedScene(int width, int height, unsigned seed) {
  Picture picture(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t state = seed * 2654435761u + 7;
  std::size_t i = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      state = state * 1664525u + 1013904223u;
      const int noise = static_cast<int>(state >> 28);
      const bool tile = ((row / 24) + (column / 32)) % 2 == 0;
      const bool highlight = (row / 40 + column / 50) % 7 == 0;
      const int base =
          (highlight ? 180 : 30) + column * 60 / width + row * 20 / height + (tile ? 25 : 0);
      auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
      picture[i++] = clamp(base + 30 + noise);
      picture[i++] = clamp(base + noise);
      picture[i++] = clamp(base - 10 + noise);
    }
  }
  return picture;
}

struct Case {
  int width, height, mode;
  bool tinted;
  std::uint64_t fingerprint;
};

// clang-format off
const Case kCases[] = {
#include "output_fingerprints.inc"
};
// clang-format on

TEST(OutputFingerprintTest, EveryPictureGivesTheBytesOfThePlainImplementation) {
  const bool print = std::getenv("PIXTUNE_PRINT_FINGERPRINTS") != nullptr;
  for (const Case& c : kCases) {
    Picture picture =
        c.tinted ? TintedScene(c.width, c.height, 5) : PatternPicture(c.width, c.height, 3);
    ASSERT_EQ(ProcessBMP(picture.data(), c.width, c.height, c.mode), 1);
    const std::uint64_t got = Fnv1a(picture);
    if (print) {
      std::printf("    {%d, %d, %d, %s, 0x%016llxull},\n", c.width, c.height, c.mode,
                  c.tinted ? "true" : "false", static_cast<unsigned long long>(got));
      continue;
    }
    EXPECT_EQ(got, c.fingerprint) << c.width << " x " << c.height << " mode " << c.mode
                                  << (c.tinted ? " tinted" : " pattern");
  }
}

}  // namespace
}  // namespace pixtune_test
