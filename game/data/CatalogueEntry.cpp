/*
 * Checks JSON values from the catalogues and turns what is wrong into one readable message. A
 * reader such as Int() gets its field through Require(), tests type and then range, and writes its
 * output only when all tests have passed. Failures go through Fail(), and an empty error_ is what
 * ok() means, so after the first failure Require() gives null and the rest of the chain does
 * nothing. The local helpers serve the messages: they find a likely field name, format limits and
 * shorten quoted values.
 */
#include "game/data/CatalogueEntry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

namespace game {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
  // hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Edit distance, to suggest the field a typo meant.
size_t Distance(std::string_view a, std::string_view b) {
  // One row of the table is enough: row[j] is the distance from the part of `a` read so far to the
  // first j characters of `b`. "pric" against "price" ends at 1, for the one added letter.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before row[j] is overwritten, as the next column needs it as its diagonal.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Number(double value) {
  // Whole limits read as "0" or "1" rather than "0.0" or "1.0". Below 1e15 the value surely fits a
  // long long.
  if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
  return nlohmann::json(value).dump();
}

}  // namespace

CatalogueEntry::Bounds CatalogueEntry::Bounds::Fraction() { return {0, false, 1}; }

// Only a reference to the JSON is kept, so the parsed document must outlive the entry. The same
// goes for pointers returned by Find().
CatalogueEntry::CatalogueEntry(const nlohmann::json& value, std::string where)
    : value_(value), where_(std::move(where)) {}

CatalogueEntry& CatalogueEntry::Fail(const std::string& message) {
  if (ok()) error_ = where_ + ": " + message;
  return *this;
}

const nlohmann::json* CatalogueEntry::Find(const char* field) const {
  if (!ok() || !value_.is_object()) return nullptr;
  const auto it = value_.find(field);
  return it == value_.end() ? nullptr : &*it;
}

// Unlike Find(), records a failure when the field is missing or the value is no object, so a
// caller that gets null can simply return.
const nlohmann::json* CatalogueEntry::Require(const char* field) {
  if (!ok()) return nullptr;
  if (!value_.is_object()) {
    Fail(std::string("must be an object, got ") + Describe(value_));
    return nullptr;
  }
  const nlohmann::json* v = Find(field);
  if (!v) Fail(std::string(field) + " is missing");
  return v;
}

CatalogueEntry& CatalogueEntry::Fields(std::initializer_list<std::string_view> known) {
  if (!ok()) return *this;
  if (!value_.is_object()) return Fail("must be an object, got " + Describe(value_));
  // Looks only for surplus fields and stops at the first. A missing one is reported later, by the
  // reader that requires it.
  for (const auto& [key, v] : value_.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::string message = "unknown field \"" + key + "\"";
    std::string_view closest;
    // Starting at 3 with a strict comparison admits distances of 0 to 2, and the first of equal
    // candidates wins. Case is ignored, so "vehicleprice" is at distance 0 from "vehiclePrice" and
    // gets suggested.
    size_t best = 3;  // suggest only near misses
    for (std::string_view k : known) {
      const size_t d = Distance(Lower(key), Lower(k));
      if (d < best) best = d, closest = k;
    }
    if (!closest.empty()) message += " (did you mean \"" + std::string(closest) + "\"?)";
    return Fail(message);
  }
  return *this;
}

CatalogueEntry& CatalogueEntry::Text(const char* field, std::string& out) {
  const nlohmann::json* v = Require(field);
  if (!v) return *this;
  if (!v->is_string()) return Fail(std::string(field) + " must be a text, got " + Describe(*v));
  const std::string& text = v->get_ref<const std::string&>();
  // all_of is true for an empty string, so this one test rejects both "" and "   ". An accepted
  // text is stored as it is, with any spaces around it.
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) {
    return Fail(std::string(field) + " must not be empty");
  }
  out = text;
  return *this;
}

bool CatalogueEntry::IsName(std::string_view text) {
  // Plain ranges keep the rule the same in every locale: "easy_04" passes, "4x4" and "Easy" do
  // not.
  if (text.empty() || text.size() > 64 || text[0] < 'a' || text[0] > 'z') return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

CatalogueEntry& CatalogueEntry::Name(const char* field, std::string& out) {
  const nlohmann::json* v = Require(field);
  if (!v) return *this;
  if (!v->is_string() || !IsName(v->get_ref<const std::string&>())) {
    return Fail(std::string(field) +
                " must be a name of lower-case letters, digits and _ that starts with a letter (at most 64), got " +
                Describe(*v));
  }
  out = v->get<std::string>();
  return *this;
}

CatalogueEntry& CatalogueEntry::Int(const char* field, int& out, int min) {
  const nlohmann::json* v = Require(field);
  if (!v) return *this;
  // A number written as 2.0 is a floating-point value in the JSON library and is refused here.
  if (!v->is_number_integer()) return Fail(std::string(field) + " must be a whole number, got " + Describe(*v));
  constexpr int max = std::numeric_limits<int>::max();
  // Compared in 64 bits before narrowing: 4294967301 read straight into an int would typically
  // turn into 5 and pass. Unsigned and signed values are each tested in their own type.
  const bool tooBig = v->is_number_unsigned() ? v->get<uint64_t>() > static_cast<uint64_t>(max) : v->get<int64_t>() > max;
  if (tooBig) return Fail(std::string(field) + " must be at most " + std::to_string(max) + ", got " + v->dump());
  // max(min, 0) matters for a negative minimum: cast to unsigned, -5 would become a huge number
  // and every unsigned value would fail. An unsigned value is never below 0, so 0 serves as its
  // limit.
  if (!v->is_number_unsigned() ? v->get<int64_t>() < min : v->get<uint64_t>() < static_cast<uint64_t>(std::max(min, 0))) {
    return Fail(std::string(field) + " must be >= " + std::to_string(min) + ", got " + v->dump());
  }
  out = v->get<int>();
  return *this;
}

CatalogueEntry& CatalogueEntry::Float(const char* field, float& out, Bounds bounds) {
  const nlohmann::json* v = Require(field);
  if (!v) return *this;
  if (!v->is_number()) return Fail(std::string(field) + " must be a number, got " + Describe(*v));
  const double value = v->get<double>();
  // Written as "not above the minimum", so that NaN, for which every such comparison is false,
  // fails too.
  const bool belowMin = bounds.minExclusive ? !(value > bounds.min) : !(value >= bounds.min);
  if (belowMin || !(value <= bounds.max)) {
    std::string rule;
    // An upper limit is named only when it is tighter than the float range: 1.5 under Fraction()
    // gives "must be from 0 to 1, got 1.5". Otherwise the 32-bit note appears only for a value
    // that is too large.
    if (bounds.max < std::numeric_limits<float>::max()) {
      rule = bounds.minExclusive ? "> " + Number(bounds.min) + " and at most " + Number(bounds.max)
                                 : "from " + Number(bounds.min) + " to " + Number(bounds.max);
    } else {
      rule = (bounds.minExclusive ? "> " : ">= ") + Number(bounds.min) + (value > bounds.max ? " and fit a 32-bit float" : "");
    }
    return Fail(std::string(field) + " must be " + rule + ", got " + v->dump());
  }
  out = static_cast<float>(value);
  return *this;
}

std::string CatalogueEntry::EntryName(const std::string& head, size_t index, const nlohmann::json& item,
                                      const char* labelField) {
  std::string name = head;
  name.append("entry ").append(std::to_string(index));
  // Runs before the item has been checked, so a value that is no object, or a missing or odd
  // label, just leaves the index to identify the entry.
  if (!item.is_object()) return name;
  const auto label = item.find(labelField);
  if (label == item.end()) return name;
  if (label->is_string()) {
    name.append(" ").append(Describe(*label));
  } else if (label->is_number_integer()) {
    name.append(" (").append(labelField).append(" ").append(label->dump()).append(")");
  }
  return name;
}

namespace {

// Writes `value` as compact JSON until `out` holds more than `limit`
// characters; a huge or deep value costs no more than its first few.
void DumpUpTo(const nlohmann::json& value, size_t limit, std::string& out) {
  if (out.size() > limit) return;
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& item : value) {
      // Stopping here leaves the bracket open. That does no harm, as the text is already over the
      // limit and Describe() cuts its end off.
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      DumpUpTo(item, limit, out);
    }
    out += ']';
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      out += nlohmann::json(key).dump();
      out += ':';
      DumpUpTo(item, limit, out);
    }
    out += '}';
  } else if (value.is_string() && value.get_ref<const std::string&>().size() > limit) {
    // The cut may split a character: replace it rather than throw.
    out += nlohmann::json(value.get_ref<const std::string&>().substr(0, limit))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    out += value.dump();
  }
}

}  // namespace

std::string CatalogueEntry::Describe(const nlohmann::json& value) {
  constexpr size_t kLength = 48;
  std::string text;
  DumpUpTo(value, kLength, text);
  // DumpUpTo() goes past the limit on purpose so that a cut shows: a long string gives 48
  // characters plus two quotes, 50 in all, and is trimmed to 45 plus "...". A text of exactly 48
  // stays whole.
  if (text.size() > kLength) text = text.substr(0, kLength - 3) + "...";
  return text;
}

}  // namespace game
