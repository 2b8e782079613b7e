#pragma once
// How a shown placement ended.
namespace engine {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

}  // namespace engine
