// The course generator is seeded: run again, it writes the committed courses
// byte for byte, so a course is changed in the script and never by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CourseGenTest, TheGeneratorWritesTheCommittedCoursesByteForByte) {
  const fs::path assets = NITRO_SOURCE_ASSETS;
  const fs::path script = assets.parent_path() / "tools" / "course-gen" / "course_gen.py";
  const fs::path out = fs::temp_directory_path() / ("nitro_course_gen_" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string command = "python3 '" + script.string() + "' --out '" + out.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(assets / "courses")) {
    if (entry.path().extension() != ".json") continue;
    const fs::path made = out / entry.path().filename();
    ASSERT_TRUE(fs::exists(made)) << entry.path().filename() << " is not made by the generator";
    EXPECT_TRUE(ReadBytes(made) == ReadBytes(entry.path()))
        << entry.path().filename() << " differs from what the generator writes: run tools/course-gen/course_gen.py";
    ++compared;
  }
  EXPECT_EQ(compared, 45);
  fs::remove_all(out);
}

}  // namespace
