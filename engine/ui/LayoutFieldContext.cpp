/*
 * Gives a field's parser its lookups and its single error slot. An authored path is resolved by
 * the document from the holding element, then checked against template boundaries through the
 * templateRoot indices. A failed lookup records its reason through Fail and returns -1, so the
 * parser just passes the failure on.
 */
#include "engine/ui/LayoutFieldContext.h"

#include "engine/ui/LayoutDocument.h"

namespace engine {

bool LayoutFieldContext::Fail(const std::string& message) {
  // The first message wins, so a general failure reported later by a caller does not hide the
  // precise one.
  if (error_.empty()) error_ = message;
  return false;
}

bool LayoutFieldContext::Authored(const std::string& component, const std::string& fieldName) const {
  auto it = components.find(component);
  return it != components.end() && it->is_object() && it->contains(fieldName);
}

int LayoutFieldContext::Resolve(const nlohmann::ordered_json& value) {
  // The comma expression records the message and still returns -1; Fail's own false would convert
  // to 0, the root's index.
  if (!value.is_string()) return Fail("expected an element path"), -1;
  std::string why;
  const int target = document.ResolvePath(value.get<std::string>(), element, why);
  if (target < 0) return Fail(why), -1;
  const int holderTemplate = document.elements[static_cast<size_t>(element)].templateRoot;
  const int targetTemplate = document.elements[static_cast<size_t>(target)].templateRoot;
  // A copy of a template knows only its own elements; the rest of the file
  // knows only the template's place, not its copies.
  if (holderTemplate >= 0 && targetTemplate != holderTemplate) {
    return Fail("'" + value.get<std::string>() + "' is outside the template " +
                document.elements[static_cast<size_t>(holderTemplate)].path),
           -1;
  }
  if (holderTemplate < 0 && targetTemplate >= 0) {
    return Fail("'" + value.get<std::string>() + "' is inside the template " +
                document.elements[static_cast<size_t>(targetTemplate)].path + " (a Prefab field names it)"),
           -1;
  }
  return target;
}

// Unlike Resolve, this has no boundary check: the path may reach a template from outside, but an
// ordinary element inside one is refused.
int LayoutFieldContext::ResolveTemplate(const nlohmann::ordered_json& value) {
  if (!value.is_string()) return Fail("expected the path of a template element"), -1;
  std::string why;
  const int target = document.ResolvePath(value.get<std::string>(), element, why);
  if (target < 0) return Fail(why), -1;
  if (!document.elements[static_cast<size_t>(target)].isTemplate) {
    return Fail("'" + value.get<std::string>() + "' is not a template"), -1;
  }
  return target;
}

bool LayoutFieldContext::ElementProvides(int target, std::type_index type) const {
  for (const auto& spec : document.elements[static_cast<size_t>(target)].components) {
    if (spec.type->Provides(type)) return true;
  }
  return false;
}

}  // namespace engine
