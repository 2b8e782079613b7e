// scripts/include-check over small made-up trees: it must pass a layered
// tree and name the folders of every cycle and every engine file that
// reaches into the game.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// The script is run as its own process, so a test sees what a caller would: the exit status and
// the printed text.
gameprocess::Result RunCheck(const fs::path& root) {
  return gameprocess::RunCommand("python3 " + std::string(NITRO_SOURCE_DIR) + "/scripts/include-check " + root.string());
}

// path -> the files it includes
using Tree = std::map<std::string, std::vector<std::string>>;

// Lays the tree out on disk under a folder named from the process id and the case, so test
// processes running side by side don't share one. The caller removes it.
fs::path Write(const std::string& name, const Tree& tree) {
  const fs::path root = fs::temp_directory_path() / ("nitro_include_check_" + std::to_string(getpid()) + "_" + name);
  // A leftover folder with the same name would add its files to this tree.
  fs::remove_all(root);
  for (const auto& [file, includes] : tree) {
    fs::create_directories((root / file).parent_path());
    std::ofstream out(root / file);
    out << "#pragma once\n#include <vector>\n";
    for (const std::string& inc : includes) out << "#include \"" << inc << "\"\n";
  }
  return root;
}

}  // namespace

TEST(IncludeCheckTest, TheSourceTreeIsLayered) {
  const gameprocess::Result r = RunCheck(NITRO_SOURCE_DIR);
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(IncludeCheckTest, RefusesCyclesAndEngineFilesThatIncludeTheGame) {
  struct Case {
    const char* name;
    Tree tree;
    int status;
    // Each must occur somewhere in the output; when empty, only the status is compared.
    std::vector<std::string> mentions;
  };
  // No tree here has a cycle between files; the cycles appear once files are grouped by folder. In
  // three_folders_through_sources, R.cpp takes core to audio, C.h audio to render, and T.cpp
  // render back to core.
  const std::vector<Case> cases = {
      {"layered",
       {{"engine/core/A.h", {}},
        {"engine/ui/B.h", {"engine/core/A.h"}},
        {"engine/ui/B.cpp", {"engine/ui/B.h", "engine/core/A.h"}},
        {"game/screens/S.h", {"engine/ui/B.h"}},
        {"app/main.cpp", {"game/screens/S.h"}}},
       0,
       {}},
      {"two_folders",
       {{"game/ads/M.cpp", {"game/screens/L.h"}}, {"game/screens/L.h", {"game/ads/T.h"}}, {"game/ads/T.h", {}}},
       1,
       {"include cycle between game/ads, game/screens", "game/ads/M.cpp:3"}},
      {"three_folders_through_sources",
       {{"engine/core/R.cpp", {"engine/audio/C.h"}},
        {"engine/audio/C.h", {"engine/render/T.h"}},
        {"engine/render/T.cpp", {"engine/core/R.h"}},
        {"engine/render/T.h", {}},
        {"engine/core/R.h", {}}},
       1,
       {"engine/audio, engine/core, engine/render"}},
      {"engine_into_game",
       {{"engine/core/W.cpp", {"game/data/Store.h"}}, {"game/data/Store.h", {}}},
       1,
       {"engine/core/W.cpp:3: engine includes game/data/Store.h"}},
      {"backend_folder_above_its_parent",
       {{"engine/render/gl/G.cpp", {"engine/render/P.h"}}, {"engine/render/P.h", {}}},
       0,
       {}},
  };
  for (const Case& c : cases) {
    const fs::path root = Write(c.name, c.tree);
    const gameprocess::Result r = RunCheck(root);
    // EXPECT rather than ASSERT, so a failed case still reaches the clean-up and the later cases
    // run.
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.output;
    for (const std::string& m : c.mentions) {
      EXPECT_NE(r.output.find(m), std::string::npos) << c.name << ": " << m << "\n" << r.output;
    }
    fs::remove_all(root);
  }
}
