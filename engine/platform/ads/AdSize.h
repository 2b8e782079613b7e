#pragma once
// A banner's size in density-independent pixels.
namespace engine {

struct AdSize {
  int width = 320;
  int height = 50;
  // The network's standard banner, 320 x 50.
  static constexpr AdSize Banner() { return {320, 50}; }
};

}  // namespace engine
