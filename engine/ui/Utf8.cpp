/*
 * Converts between UTF-8 bytes and code points in both directions, replacing whatever is not a
 * valid code point with U+FFFD instead of failing.
 */
#include "engine/ui/Utf8.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Each pass of the loop takes at least one byte and adds one code point, so the byte count is
  // enough room.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(kReplacementCharacter);
      ++i;
      continue;
    }
    // Stops at the first byte that is no continuation, which is then read afresh: E2 82 41 gives
    // one U+FFFD and then "A".
    int used = 1;
    while (used < length && i + static_cast<size_t>(used) < text.size() &&
           (static_cast<unsigned char>(text[i + static_cast<size_t>(used)]) & 0xC0) == 0x80) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(used)]) & 0x3F);
      ++used;
    }
    i += static_cast<size_t>(used);
    // The minimum rejects overlong forms: C0 AF decodes to 0x2F, below 0x80. The euro sign, E2 82
    // AC, gives 0x20AC and passes.
    const bool valid = used == length && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(valid ? cp : kReplacementCharacter);
  }
  return out;
}

// Example: U+F4CE takes the three-byte branch and becomes EF 93 8E.
std::string EncodeUtf8(char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace engine
