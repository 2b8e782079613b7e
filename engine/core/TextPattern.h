#pragma once
// A regular expression from outside the code (a test script's `expect log`,
// `expect text`), matched in time linear in the text: RE2, which never
// backtracks, so a pattern such as ^(.*.*.*.*.*)*XYZ$ cannot hang a run.
// The syntax is RE2's: that of ECMAScript without backreferences or
// look-around.
#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace engine {

class TextPattern {
 public:
  explicit TextPattern(std::string_view pattern);
  ~TextPattern();
  TextPattern(TextPattern&&) noexcept;
  TextPattern& operator=(TextPattern&&) noexcept;

  // False (and error() says why) when the pattern cannot be compiled.
  bool ok() const;
  const std::string& error() const { return error_; }
  // True when some part of `text` matches; false for a bad pattern.
  bool Search(std::string_view text) const;

 private:
  std::unique_ptr<re2::RE2> re_;
  std::string error_;
};

}  // namespace engine
