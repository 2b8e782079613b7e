#include "game/gameplay/ObjectDestroyer.h"

#include "engine/core/GameObject.h"

namespace game {

void ObjectDestroyer::Start() { DestryObject(); }

void ObjectDestroyer::DestryObject() {
  // A delayed call, not a routine: it must outlive the object being switched
  // off and die only with it.
  Invoke([this] { engine::Destroy(gameObject()); }, timeToDestroy);
}

}  // namespace game
