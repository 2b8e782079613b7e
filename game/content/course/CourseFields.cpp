/*
 * Turns JSON values into vectors, sizes and colours, and reports mistakes through the
 * CatalogueEntry they came from. Vectors, sizes and colours are written to `out` only once the
 * whole value has passed, so a rejected field leaves the caller's default in place. These readers
 * also give up at once on an entry that has already failed, which lets callers chain reads and
 * test ok() at the end.
 */
#include "game/content/course/CourseFields.h"

#include <cmath>
#include <string>

namespace game {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Drops the fraction, so a message says 20000 and not 20000.000000.
std::string Rounded(float limit) { return std::to_string(static_cast<long long>(limit)); }

}  // namespace

void CourseFields::Vector(CatalogueEntry& entry, const char* field, engine::Vector3& out, float limit) {
  if (!entry.ok()) return;
  const nlohmann::json* v = entry.Find(field);
  if (!v) {
    entry.Fail(std::string(field) + " is missing");
    return;
  }
  const std::string rule = std::string(field) + " must be [x, y, z] of finite numbers within +-" + Rounded(limit);
  if (!v->is_array() || v->size() != 3) {
    entry.Fail(rule + ", got " + CatalogueEntry::Describe(*v));
    return;
  }
  engine::Vector3 read{0};
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& c = (*v)[static_cast<size_t>(i)];
    // A non-number becomes NaN, so the one range test below turns it away as well.
    const double d = c.is_number() ? c.get<double>() : NAN;
    // NaN fails both comparisons, and so does anything a float cannot hold.
    if (!(std::fabs(d) <= limit)) {
      entry.Fail(rule + ", got " + CatalogueEntry::Describe(*v));
      return;
    }
    read[i] = static_cast<float>(d);
  }
  out = read;
}

void CourseFields::OptionalVector(CatalogueEntry& entry, const char* field, engine::Vector3& out, float limit) {
  if (entry.Find(field)) Vector(entry, field, out, limit);
}

void CourseFields::Size(CatalogueEntry& entry, const char* field, engine::Vector3& out, float max) {
  engine::Vector3 read{0};
  // Vector accepts 0 and negatives, hence the local copy and the second test.
  Vector(entry, field, read, max);
  if (!entry.ok()) return;
  if (read.x <= 0 || read.y <= 0 || read.z <= 0) {
    entry.Fail(std::string(field) + " must be above 0 on every axis, got " + CatalogueEntry::Describe(*entry.Find(field)));
    return;
  }
  out = read;
}

void CourseFields::Colour(CatalogueEntry& entry, const char* field, engine::Color& out) {
  if (!entry.ok()) return;
  const nlohmann::json* v = entry.Find(field);
  if (!v) {
    entry.Fail(std::string(field) + " is missing");
    return;
  }
  const std::string text = v->is_string() ? v->get<std::string>() : "";
  bool good = text.size() == 7 && text[0] == '#';
  // `good` is tested before text[i], so a string of the wrong length is never indexed.
  for (size_t i = 1; good && i < 7; ++i) good = HexDigit(text[i]) >= 0;
  if (!good) {
    entry.Fail(std::string(field) + " must be a colour \"#rrggbb\", got " + CatalogueEntry::Describe(*v));
    return;
  }
  // "#ff8000" gives 15 * 16 + 15 = 255, then 8 * 16 + 0 = 128, then 0.
  auto channel = [&](size_t at) { return static_cast<uint8_t>(HexDigit(text[at]) * 16 + HexDigit(text[at + 1])); };
  out = engine::Color::FromBytes(channel(1), channel(3), channel(5));
}

void CourseFields::OptionalFloat(CatalogueEntry& entry, const char* field, float& out, CatalogueEntry::Bounds bounds) {
  if (entry.Find(field)) entry.Float(field, out, bounds);
}

}  // namespace game
