#pragma once
// An asset root under `dir` that links to the shipped assets, except for one
// folder it holds a copy of, for tests that edit or break files there.
#include <filesystem>
#include <string>

inline std::filesystem::path AssetsWithCopyOf(const std::filesystem::path& dir, const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path root = dir / "assets";
  fs::create_directories(root);
  for (const auto& entry : fs::directory_iterator(NITRO_SOURCE_ASSETS)) {
    if (entry.path().filename() != folder) fs::create_symlink(entry.path(), root / entry.path().filename());
  }
  fs::copy(fs::path(NITRO_SOURCE_ASSETS) / folder, root / folder, fs::copy_options::recursive);
  return root;
}
