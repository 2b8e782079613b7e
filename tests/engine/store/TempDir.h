#pragma once
// A fresh directory under the system temp directory, removed with all its
// contents when the object goes out of scope.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace nitro_test {

class TempDir {
 public:
  explicit TempDir(std::string_view tag = "nitro") {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0;; ++attempt) {
      if (attempt == 100) throw std::runtime_error("cannot create a directory in " + base.string());
      path_ = base / (std::string(tag) + "-" + std::to_string(getpid()) + "-" +
                      std::to_string(counter++) + "-" + std::to_string(random()));
      std::error_code ec;
      if (std::filesystem::create_directory(path_, ec)) break;
    }
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace nitro_test
