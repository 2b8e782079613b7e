/*
 * Keeps the process-wide table of component types by name, with one mutex guarding registration
 * and lookup. Types live on the heap and are never removed here, so pointers handed out stay valid
 * after the lock is released.
 */
#include "engine/ui/LayoutComponentType.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<LayoutComponentType>, std::less<>> types;
};

Registry& TheRegistry() {
  // Created on first use, so registration from static initialisers does not depend on their order.
  static Registry registry;
  return registry;
}

}  // namespace

const char* LayoutArgTypeName(LayoutArgType type) {
  switch (type) {
    case LayoutArgType::None: return "no argument";
    case LayoutArgType::Int: return "an int";
    case LayoutArgType::Float: return "a float";
    case LayoutArgType::Element: return "an element path";
  }
  return "?";
}

bool LayoutComponentType::Provides(std::type_index type) const {
  return std::find(provides.begin(), provides.end(), type) != provides.end();
}

LayoutComponentType& LayoutComponentType::Register(std::string name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto type = std::make_unique<LayoutComponentType>();
  type->name = name;
  // A new name yields an empty slot, which tells a first registration from a repeated one.
  auto& slot = r.types[std::move(name)];
  // A type registered again keeps its address: documents read earlier point at it.
  if (slot) {
    *slot = std::move(*type);
  } else {
    slot = std::move(type);
  }
  return *slot;
}

const LayoutComponentType* LayoutComponentType::Find(std::string_view name) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // The map's transparent comparison accepts the string_view without building a string.
  auto it = r.types.find(name);
  return it == r.types.end() ? nullptr : it->second.get();
}

std::vector<const LayoutComponentType*> LayoutComponentType::All() {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<const LayoutComponentType*> out;
  // Map order makes the result sorted by name.
  for (const auto& [name, type] : r.types) out.push_back(type.get());
  return out;
}

}  // namespace engine
