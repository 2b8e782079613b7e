#pragma once
// UTF-8 to code points for measuring and drawing text. Malformed bytes (a
// cut sequence, an overlong form, a surrogate) each decode as U+FFFD, so a
// damaged string still shows, visibly marked, instead of vanishing.
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
