#pragma once
// The size of the screen (the window's drawable area) in pixels. The window
// backend sets it when the window opens or resizes; headless runs keep the
// 1920x1080 default unless a test sets another. Reading never creates it.
#include "engine/core/Subsystem.h"

namespace engine {

class Screen : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Screen;
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  static int width();
  static int height();
  // Sizes below 1 pixel are refused with a log line.
  static void SetResolution(int width, int height);

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};

}  // namespace engine
