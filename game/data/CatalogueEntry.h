#pragma once
// Checks one object of an authored catalogue field by field and reads it
// into a record. The first failure is kept and every later check is
// skipped, so a chain of reads ends in one clear message that names the
// file, the entry and the field:
//   vehicles.json: entry 3 "Ranger": vehiclePrice must be >= 0, got -5
// Fields() comes first: a misspelt field is reported as unknown (with the
// likely meant name) rather than as the missing one.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace game {

class CatalogueEntry {
 public:
  // Allowed range of a number; the exclusive minimum is for "> 0" values.
  struct Bounds {
    double min;
    bool minExclusive;
    double max;
    static Bounds Fraction();  // 0 to 1
  };

  // `where` starts every message ("vehicles.json: entry 3 \"Ranger\"").
  CatalogueEntry(const nlohmann::json& value, std::string where);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& where() const { return where_; }

  // The value is an object with no fields besides these.
  CatalogueEntry& Fields(std::initializer_list<std::string_view> known);
  // A string with something other than spaces in it.
  CatalogueEntry& Text(const char* field, std::string& out);
  // A course or template name: lower-case letters, digits and '_', starting
  // with a letter, at most 64 long; such a name is safe as a file name.
  CatalogueEntry& Name(const char* field, std::string& out);
  // A whole number from `min` to the 32-bit limit.
  CatalogueEntry& Int(const char* field, int& out, int min);
  CatalogueEntry& Float(const char* field, float& out, Bounds bounds);
  template <typename E>
  CatalogueEntry& Enum(const char* field, E& out, std::initializer_list<std::pair<const char*, E>> names);
  // Fails with "<where>: <message>" unless a check failed already.
  CatalogueEntry& Fail(const std::string& message);
  // The field's value, when the chain is still good and the field is there.
  const nlohmann::json* Find(const char* field) const;

  // Runs `each(entry)` on every entry of a list, in order, and stops at the
  // first failure, leaving its message in `error`. `file` and `listName`
  // ("levels.json", "easyLevels"; the name is empty for a file that is one
  // list) open the messages; `noun` says what an entry is ("level"); the
  // entry's `labelField` (a name, or a number such as an ID) tells it apart.
  template <typename Fn>
  static bool Entries(const nlohmann::json& list, const std::string& file, const std::string& listName,
                      const char* noun, const char* labelField, std::string& error, Fn&& each);

  // How a value is quoted in messages: its JSON text, cut when long.
  static std::string Describe(const nlohmann::json& value);
  static bool IsName(std::string_view text);

 private:
  const nlohmann::json* Require(const char* field);
  // "levels.json: easyLevels entry 3 \"easy_04\"", "avatars.json: entry 2 (ID 5)".
  static std::string EntryName(const std::string& head, size_t index, const nlohmann::json& item,
                               const char* labelField);

  const nlohmann::json& value_;
  std::string where_;
  std::string error_;
};

template <typename E>
CatalogueEntry& CatalogueEntry::Enum(const char* field, E& out, std::initializer_list<std::pair<const char*, E>> names) {
  const nlohmann::json* v = Require(field);
  if (!v) return *this;
  std::string choices;
  for (const auto& [name, value] : names) {
    if (v->is_string() && v->get_ref<const std::string&>() == name) {
      out = value;
      return *this;
    }
    choices += choices.empty() ? name : std::string(", ") + name;
  }
  return Fail(std::string(field) + " must be one of " + choices + ", got " + Describe(*v));
}

template <typename Fn>
bool CatalogueEntry::Entries(const nlohmann::json& list, const std::string& file, const std::string& listName,
                             const char* noun, const char* labelField, std::string& error, Fn&& each) {
  const std::string head = file + ": " + (listName.empty() ? "" : listName + " ");
  if (!list.is_array()) {
    error = head + "must be a list of " + noun + "s, got " + Describe(list);
    return false;
  }
  if (list.empty()) {
    error = head + "must hold at least one " + noun;
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& item = list[i];
    CatalogueEntry entry(item, EntryName(head, i, item, labelField));
    if (!item.is_object()) entry.Fail(std::string("must be an object holding the ") + noun + "'s fields, got " + Describe(item));
    if (entry.ok()) each(entry);
    if (!entry.ok()) {
      error = entry.error();
      return false;
    }
  }
  return true;
}

}  // namespace game
