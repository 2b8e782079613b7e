#pragma once
// Scratch files for fuzz targets whose code under test reads from disk: one
// folder per process on a memory file system, so an input costs no disk I/O.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fuzzfiles {

inline const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::filesystem::path dir = base / ("nitro-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }();
  // Gone when the run ends (registered once the path exists, so it runs
  // before the path is destroyed); a crash leaves it.
  static const int cleanUp = std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  (void)cleanUp;
  return folder;
}

inline std::filesystem::path Write(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path file = Folder() / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  return file;
}

}  // namespace fuzzfiles
