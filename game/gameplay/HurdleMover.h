#pragma once
// A moving hurdle on a course: it slides to and fro along its own x axis
// (a crate pushed across the road) and swings to and fro about its own up
// (a barrier on a pivot), through `slide` metres end to end and `swing`
// degrees either side, once each `period` seconds of game time, starting
// `phase` (0 to 1) of the way into the cycle. The collider moves with it, so
// when to pass it matters. The cycle counts from the hurdle's own start, so
// every run of a course meets its movers the same way.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class HurdleMover : public engine::Behaviour {
 public:
  float slide = 0;   // metres, end to end
  float swing = 0;   // degrees either side of the authored heading
  float period = 2;  // seconds of game time for a full cycle
  float phase = 0;   // fraction of a cycle at the start

 protected:
  void Start() override;
  void Update() override;

 private:
  // Where the cycle stands after `seconds`: from -1 to 1.
  float Offset(float seconds) const;
  void Place();

  engine::Vector3 origin_{0};
  engine::Quaternion heading_ = engine::IdentityRotation();
  float elapsed_ = 0;
};

}  // namespace game
