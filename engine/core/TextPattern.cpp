#include "engine/core/TextPattern.h"

#include <re2/re2.h>

namespace engine {
namespace {

RE2::Options PatternOptions() {
  RE2::Options options;
  options.set_log_errors(false);  // the caller reports it, once, where it came from
  // A pattern of a script line has no business needing more; RE2 refuses
  // rather than take the memory.
  options.set_max_mem(int64_t{64} << 20);
  return options;
}

}  // namespace

TextPattern::TextPattern(std::string_view pattern)
    : re_(std::make_unique<re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), PatternOptions())) {
  if (!re_->ok()) error_ = re_->error();
}

TextPattern::~TextPattern() = default;
TextPattern::TextPattern(TextPattern&&) noexcept = default;
TextPattern& TextPattern::operator=(TextPattern&&) noexcept = default;

bool TextPattern::ok() const { return re_ && re_->ok(); }

bool TextPattern::Search(std::string_view text) const {
  return ok() && RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *re_);
}

}  // namespace engine
