// The mip levels the texture cache makes on the CPU (no GL needed).
#include "engine/render/gl/GlTextureCache.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(GlTextureCacheTest, EachMipTexelIsTheRoundedMeanOfTheTexelsAboveIt) {
  // 3x2 -> 1x1: the odd column is left out, as GL's level sizes round down.
  const std::vector<uint8_t> pixels = {
      0,   0,   0,   255, 255, 255, 255, 255, 10, 20, 30, 40,  //
      255, 255, 255, 255, 1,   2,   3,   4,   10, 20, 30, 40,
  };
  std::vector<uint8_t> half;
  GlTextureCache::HalveRgba(pixels, 3, 2, half);
  ASSERT_EQ(half.size(), 4u);  // 1x1
  EXPECT_EQ(half[0], (0 + 255 + 255 + 1 + 2) / 4);
  EXPECT_EQ(half[3], (255 + 255 + 255 + 4 + 2) / 4);
  // A side of 1 stays 1: 1x2 -> 1x1.
  GlTextureCache::HalveRgba({10, 10, 10, 10, 30, 30, 30, 30}, 1, 2, half);
  EXPECT_EQ(half, (std::vector<uint8_t>{20, 20, 20, 20}));
}
