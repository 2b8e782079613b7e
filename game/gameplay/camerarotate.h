#pragma once
// Holds a camera's pitch, with a recoil kick: dorecoil tilts the view up by
// recoil x 20 degrees per second of the frame, and every frame the pitch is
// kept within [minimumY, maximumY] and written as the local rotation (pitch
// -rotationY, the current local yaw, no roll). Escape held toggles `stop`
// on every frame it is held.
#include "engine/core/Behaviour.h"

namespace game {

class camerarotate : public engine::Behaviour {
 public:
  float minimumY = -70;
  float maximumY = 70;

  void dorecoil(float recoil);

  float rotationY() const { return rotationY_; }
  bool stop() const { return stop_; }

 protected:
  void Update() override;

 private:
  float rotationY_ = 0;
  bool stop_ = false;
};

}  // namespace game
