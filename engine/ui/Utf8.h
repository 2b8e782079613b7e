#pragma once
// UTF-8 to code points for measuring and drawing text, and back. Malformed bytes (a
// cut sequence, an overlong form, a surrogate) each decode as U+FFFD, so a
// damaged string still shows, visibly marked, instead of vanishing.
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);
// One code point as UTF-8 (an icon font's glyph, U+F4CE); a surrogate or a
// value past U+10FFFF gives U+FFFD.
std::string EncodeUtf8(char32_t codepoint);

}  // namespace engine
