#pragma once
// The levels of one mode in play order; position is the level's index in
// its store keys.
#include "game/data/Level.h"
#include "game/data/RecordList.h"

namespace game {

class LevelsList : public RecordList<Level> {
 public:
  using RecordList<Level>::RecordList;
};

}  // namespace game
