#pragma once
// Removes its object after timeToDestroy seconds of game time (effects and
// debris that clean up after themselves). The countdown starts when the
// component starts; it survives the object being switched off, and a still
// clock (time scale 0) holds it.
#include "engine/core/Behaviour.h"

namespace game {

class ObjectDestroyer : public engine::Behaviour {
 public:
  float timeToDestroy = 2;

  // Schedules the destruction timeToDestroy seconds from now; whichever
  // scheduled destruction comes first removes the object.
  void DestryObject();

 protected:
  void Start() override;
};

}  // namespace game
