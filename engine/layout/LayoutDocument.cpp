/*
 * Turns layout JSON into a flat list of elements linked by index, then checks the components each
 * element carries. The text is first tested for excessive nesting, then the element tree is walked
 * depth first. Component fields are read only after that, because they may refer to any element in
 * the document. Each field parser can leave a setter to be applied when objects are built. Between
 * the two passes the component JSON is held by pointer into the parsed root. Path and binding
 * lookups follow the finished tree's parent links. A failure gives one message and no document.
 */
#include "engine/layout/LayoutDocument.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/JsonNesting.h"
#include "engine/layout/LayoutTheme.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The deepest shipped layout nests 15 levels (an element is two: itself and
// its children). Far deeper is damage that reading the elements, one call
// per level, would not survive.
constexpr int kMaxDepth = 64;

struct NamedAnchor {
  const char* name;
  Vector2 min, max;
};
// Coordinates run from 0 to 1, with x growing to the right and y upwards, so the top edge is y 1.
// Equal min and max make a point; different ones span that axis, as stretchTop does from (0, 1) to
// (1, 1).
constexpr NamedAnchor kAnchors[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},  {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},        {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},         {"topLeft", {0, 1}, {0, 1}},
    {"topRight", {1, 1}, {1, 1}},            {"bottomLeft", {0, 0}, {0, 0}},
    {"bottomRight", {1, 0}, {1, 0}},         {"stretch", {0, 0}, {1, 1}},
    {"stretchTop", {0, 1}, {1, 1}},          {"stretchBottom", {0, 0}, {1, 0}},
    {"stretchLeft", {0, 0}, {0, 1}},         {"stretchRight", {1, 0}, {1, 1}},
};

// Accepts exactly two numbers, whole or fractional, and leaves out untouched otherwise, so a
// caller can report the error without undoing anything.
bool ReadVec2(const Json& v, Vector2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

// Keys are applied in the order they are written, so "anchor" followed by "anchorMin" keeps the
// later anchorMin. On failure, field names the key at fault and rect may already be partly
// changed; the caller gives up the whole document then.
bool ReadRect(const Json& json, LayoutDocument::ElementRect& rect, std::string& field, std::string& error) {
  if (!json.is_object()) {
    field = "rect";
    error = "expected an object";
    return false;
  }
  // A rect that gives no size ends up with a zero one. An element without any rect never gets here
  // and keeps the struct's own default.
  rect.size = {0, 0};
  for (const auto& [key, value] : json.items()) {
    field = "rect." + key;
    if (key == "anchor") {
      if (value.is_string()) {
        const std::string name = value.get<std::string>();
        bool found = false;
        for (const NamedAnchor& a : kAnchors) {
          if (name == a.name) {
            rect.anchorMin = a.min;
            rect.anchorMax = a.max;
            found = true;
          }
        }
        if (!found) {
          error = "unknown anchor '" + name + "'";
          return false;
        }
      } else if (Vector2 at; ReadVec2(value, at)) {
        // A bare [x, y] sets both anchors to the same point: [0.5, 1] means the same as "top".
        rect.anchorMin = rect.anchorMax = at;
      } else {
        error = "expected an anchor name or [x, y]";
        return false;
      }
      continue;
    }
    // Maps the key to the member it fills, so all five vector fields share one read and one error
    // message below.
    Vector2* target = key == "anchorMin" ? &rect.anchorMin
                      : key == "anchorMax" ? &rect.anchorMax
                      : key == "pivot"     ? &rect.pivot
                      : key == "position"  ? &rect.position
                      : key == "size"      ? &rect.size
                                           : nullptr;
    if (!target) {
      error = "unknown field";
      return false;
    }
    if (!ReadVec2(value, *target)) {
      error = "expected [x, y]";
      return false;
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<LayoutDocument> LayoutDocument::Load(const std::filesystem::path& path, const std::string& key,
                                                     const std::string& displayName, const LayoutTheme& theme,
                                                     std::string& error) {
  // Binary mode hands the parser the file's bytes without any newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = displayName + ": cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The file name without its extension becomes the root's default name, so Main.json yields a
  // root called Main unless its JSON names it otherwise.
  return Parse(text.str(), key, displayName, path.stem().string(), theme, error);
}

std::shared_ptr<LayoutDocument> LayoutDocument::Parse(const std::string& text, const std::string& key,
                                                      const std::string& displayName, const std::string& rootName,
                                                      const LayoutTheme& theme, std::string& error) {
  auto doc = std::make_shared<LayoutDocument>();
  doc->key = key;
  doc->file = displayName;
  // This works on the raw text, ahead of the parser, so that text nested too deeply never becomes
  // a tree that has to be walked.
  if (const std::string at = JsonNesting::FirstBeyond(text, kMaxDepth); !at.empty()) {
    error = displayName + ": nests lists and objects more than " + std::to_string(kMaxDepth) + " deep at " + at;
    return nullptr;
  }
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {  // also a number too big for a double ("1e999")
    error = displayName + ": not valid JSON (" + e.what() + ")";
    return nullptr;
  }
  if (!root.is_object()) {
    error = displayName + ": expected an element (an object) at the top";
    return nullptr;
  }
  // The order matters: bindings and element references in component fields need every element,
  // with its name and parent, to exist already.
  if (!doc->ReadElement(root, -1, rootName, error) || !doc->ReadComponents(theme, error)) return nullptr;
  // These pointers lead into root, which is destroyed on return, so they must not outlive this
  // call.
  doc->componentJson_.clear();
  return doc;
}

// Appends the element and then its whole subtree, so a parent always has a lower index than its
// children. The root has index 0 and parent -1. A root whose first child has one child of its own
// gives indices 0, 1 and 2, and the root's second child gets 3.
bool LayoutDocument::ReadElement(const Json& json, int parent, const std::string& defaultName, std::string& error) {
  const int index = static_cast<int>(elements.size());
  elements.emplace_back();
  // Keeps componentJson_ the same length as elements, one slot for each index; null means that the
  // element has no components.
  componentJson_.push_back(nullptr);
  Element* e = &elements.back();
  e->parent = parent;
  const std::string parentPath = parent < 0 ? "" : elements[static_cast<size_t>(parent)].path + "/";
  const std::string where = file + ": " + parentPath;

  std::string name = defaultName;
  // The name is looked up ahead of the loop below because error messages and the path need it,
  // wherever it stands in the JSON.
  if (auto it = json.find("name"); it != json.end()) {
    if (!it->is_string() || it->get<std::string>().empty()) {
      error = where + (name.empty() ? "?" : name) + ": name: expected a non-empty text";
      return false;
    }
    name = it->get<std::string>();
  }
  if (name.empty()) {
    error = where + "?: name: missing (every element below the root needs one)";
    return false;
  }
  // The slash separates the parts of an element path, so a name holding one could never be found
  // by ResolvePath.
  if (name.find('/') != std::string::npos) {
    error = where + name + ": name: may not contain '/'";
    return false;
  }
  e->name = name;
  e->path = parentPath + name;
  if (parent >= 0) {
    const Element& p = elements[static_cast<size_t>(parent)];
    // Inherited from the parent, so every element below a template knows the index of that
    // template's root.
    e->templateRoot = p.templateRoot;
    for (int sibling : p.children) {
      if (elements[static_cast<size_t>(sibling)].name == name) {
        error = where + name + ": name: a sibling has the same name";
        return false;
      }
    }
  }

  const Json* children = nullptr;
  for (const auto& [key, value] : json.items()) {
    const std::string at = file + ": " + e->path + ": " + key + ": ";
    if (key == "name") continue;
    if (key == "rect") {
      std::string field;
      if (!ReadRect(value, e->rect, field, error)) {
        error = file + ": " + e->path + ": " + field + ": " + error;
        return false;
      }
    } else if (key == "active" || key == "template") {
      if (!value.is_boolean()) {
        error = at + "expected true or false";
        return false;
      }
      (key == "active" ? e->active : e->isTemplate) = value.get<bool>();
    } else if (key == "components") {
      if (!value.is_object()) {
        error = at + "expected an object of components by type name";
        return false;
      }
      // Only remembered here. ReadComponents reads the contents once the whole tree is known.
      componentJson_[static_cast<size_t>(index)] = &value;
    } else if (key == "children") {
      if (!value.is_array()) {
        error = at + "expected a list of elements";
        return false;
      }
      // Children wait until this element's fields are all read, since they inherit its
      // templateRoot and "template" may be written after "children".
      children = &value;
    } else {
      error = at + "unknown field";
      return false;
    }
  }
  // A templateRoot that is already set can only have come from the parent, which means an ancestor
  // is a template.
  if (e->isTemplate) {
    if (e->templateRoot >= 0) {
      error = file + ": " + e->path + ": template: a template inside a template";
      return false;
    }
    e->templateRoot = index;
  }
  // Linking comes after the sibling check above, which would otherwise find the element itself
  // under its own name.
  if (parent >= 0) elements[static_cast<size_t>(parent)].children.push_back(index);
  if (!children) return true;
  // Reading a child appends to elements and may move its storage, so from here on the element is
  // reached by index and no longer through e.
  for (const Json& child : *children) {
    if (!child.is_object()) {
      error = file + ": " + elements[static_cast<size_t>(index)].path + ": children: expected elements (objects)";
      return false;
    }
    // Children get an empty default name, which makes a name mandatory for everything below the
    // root.
    if (!ReadElement(child, index, "", error)) return false;
  }
  return true;
}

bool LayoutDocument::ReadComponents(const LayoutTheme& theme, std::string& error) {
  // Types first, so a button's binding can look for its target above it.
  for (size_t i = 0; i < elements.size(); ++i) {
    if (!componentJson_[i]) continue;
    for (const auto& [typeName, fields] : componentJson_[i]->items()) {
      const LayoutComponentType* type = LayoutComponentType::Find(typeName);
      if (!type) {
        error = Where(static_cast<int>(i)) + ": " + typeName + ": unknown component type";
        return false;
      }
      if (!fields.is_object()) {
        error = Where(static_cast<int>(i)) + ": " + typeName + ": expected an object of fields";
        return false;
      }
      elements[i].components.push_back({type, {}});
    }
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    if (!componentJson_[i]) continue;
    // The first pass added one spec for each entry of this same object in the same order, so
    // counting along pairs every entry with its spec.
    size_t c = 0;
    for (const auto& [typeName, fields] : componentJson_[i]->items()) {
      ComponentSpec& spec = elements[i].components[c++];
      for (const auto& [fieldName, value] : fields.items()) {
        // The field is passed as "Type.field", for example "Button.onClick". It serves error
        // messages, and binding parsers cut the type name back out of it.
        LayoutFieldContext context(*this, theme, static_cast<int>(i), typeName + "." + fieldName, *componentJson_[i]);
        auto parser = spec.type->fields.find(fieldName);
        if (parser == spec.type->fields.end()) {
          error = Where(static_cast<int>(i)) + ": " + context.field + ": unknown field";
          return false;
        }
        LayoutSetter setter;
        if (!parser->second(value, context, setter)) {
          error = Where(static_cast<int>(i)) + ": " + context.field + ": " + context.error();
          return false;
        }
        // A parser may succeed without leaving a setter, as "target" does, since that field only
        // informs others.
        if (setter) spec.setters.push_back(std::move(setter));
      }
    }
  }
  return true;
}

// Finds the first part of the path near the holder, then goes down through direct children for the
// rest. For "Panel/Title", the holder itself or its nearest ancestor called Panel wins; failing
// that, a single Panel below the holder, then a single one in the whole document. Title must then
// be a direct child. Returns -1 with error set when nothing fits.
int LayoutDocument::ResolvePath(const std::string& path, int from, std::string& error) const {
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  // An empty part, as in "/A" or "A//B", is refused rather than skipped.
  if (path.empty() || parts.empty() || std::find(parts.begin(), parts.end(), "") != parts.end()) {
    error = "'" + path + "' is not an element path";
    return -1;
  }
  const std::string& first = parts[0];
  int start = -1;
  for (int e = from; e >= 0 && start < 0; e = elements[static_cast<size_t>(e)].parent) {
    if (elements[static_cast<size_t>(e)].name == first) start = e;
  }
  if (start < 0) {
    // Below the holder, then anywhere: one match, or the path is ambiguous.
    for (int scope : {from, 0}) {
      std::vector<int> found;
      for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].name == first && IsInside(static_cast<int>(i), scope)) found.push_back(static_cast<int>(i));
      }
      // Each scope is judged alone: one match below the holder wins even if the name also occurs
      // elsewhere, while two matches there are an error at once.
      if (found.size() > 1) {
        error = "'" + first + "' is ambiguous (" + elements[static_cast<size_t>(found[0])].path + ", " +
                elements[static_cast<size_t>(found[1])].path + ")";
        return -1;
      }
      if (found.size() == 1) {
        start = found[0];
        break;
      }
    }
  }
  if (start < 0) {
    error = "no element '" + first + "'";
    return -1;
  }
  for (size_t p = 1; p < parts.size(); ++p) {
    int next = -1;
    for (int child : elements[static_cast<size_t>(start)].children) {
      // ReadElement refuses siblings of the same name, so at most one child can match.
      if (elements[static_cast<size_t>(child)].name == parts[p]) next = child;
    }
    if (next < 0) {
      error = "no element '" + parts[p] + "' in " + elements[static_cast<size_t>(start)].path;
      return -1;
    }
    start = next;
  }
  return start;
}

// Walks up from the element itself, and the nearest match wins. An empty typeName takes the first
// component that counts as a binding target. It depends on the component types filled in by the
// first pass of ReadComponents; when nothing matches, type is left as it was.
int LayoutDocument::FindBindingTarget(int from, const std::string& typeName, const LayoutComponentType** type) const {
  for (int e = from; e >= 0; e = elements[static_cast<size_t>(e)].parent) {
    for (const ComponentSpec& spec : elements[static_cast<size_t>(e)].components) {
      if (typeName.empty() ? spec.type->isBindingTarget() : spec.type->name == typeName) {
        *type = spec.type;
        return e;
      }
    }
  }
  return -1;
}

// An element counts as inside itself, and scope 0 takes in every element because all of them
// descend from the root.
bool LayoutDocument::IsInside(int element, int ancestor) const {
  for (int e = element; e >= 0; e = elements[static_cast<size_t>(e)].parent) {
    if (e == ancestor) return true;
  }
  return false;
}

}  // namespace engine
