#include "game/gameplay/ObjectRotator.h"

#include "engine/core/Transform.h"

namespace game {

void ObjectRotator::Update() { transform()->Rotate(direction * speed); }

}  // namespace game
