// A whole-game soak: the real binary in its attract demo, headless, for 30
// minutes of game time (menu, garage, mode, level select, adverts, runs won,
// crashed, revived, paused, the win screen's double coins, home and back).
// The demo logs the process's resident memory as each run starts; the goal
// is that it grows by less than 5 % from the second run to the last (the
// first run still warms caches and pools).
//
//   bench_demo [GAME_MINUTES]     default 30
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 30.0;
  const long frames = static_cast<long>(minutes * 60 * 60);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("nitro-bench-demo-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string cmd = std::string(NITRO_BINARY) + " --demo --headless --frames " + std::to_string(frames) +
                          " --data-dir " + data.string() + " 2>&1";
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) {
    std::fprintf(stderr, "bench_demo: cannot run %s\n", NITRO_BINARY);
    return 1;
  }
  std::vector<long> rss;
  const std::regex run(R"(Demo: run (\d+) \(RSS (\d+) MB\))");
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    std::cmatch m;
    if (std::regex_search(line, m, run)) rss.push_back(std::atol(m[2].first));
  }
  const int raw = pclose(pipe);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove_all(data);
  if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0 || rss.size() < 3) {
    std::fprintf(stderr, "bench_demo: the demo failed or played fewer than 3 runs (%zu)\n", rss.size());
    return 1;
  }
  const double growth = 100.0 * static_cast<double>(rss.back() - rss[1]) / static_cast<double>(rss[1]);
  std::printf("%.0f game minutes, %zu runs in %.1f s (%.0fx real time); RSS run 2 %ld MB, last %ld MB: %+.1f %% (goal < 5 %%)\n",
              minutes, rss.size(), wall, minutes * 60 / wall, rss[1], rss.back(), growth);
  return growth < 5.0 ? 0 : 2;
}
