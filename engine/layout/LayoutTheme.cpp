/*
 * Reads a theme of named colours, fonts, sizes, radii and styles, and turns layout values into
 * concrete ones by looking those names up. Loading fills a local theme section by section, using
 * the same parse and load methods that layout fields use later, so an entry can refer to what was
 * read before it. The caller's theme is replaced only once everything has passed. Fonts and
 * sprites come through the asset callbacks, which must therefore be in place before any section is
 * read. One process-wide theme is kept behind a mutex.
 */
#include "engine/layout/LayoutTheme.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>


namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Being local to a function, the mutex is created on the first call, so it exists even if another
// file's static initialisation needs it.
std::mutex& ThemeMutex() {
  static std::mutex mutex;
  return mutex;
}
// Starts out default-constructed, which is what Current hands out until Use has been called.
LayoutTheme& TheTheme() {
  static LayoutTheme theme;
  return theme;
}

// Reads the whole file and insists on an object at the top. Errors carry displayName rather than
// the real path.
bool ReadJson(const std::string& file, const std::string& displayName, Json& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = displayName + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    out = Json::parse(text.str());
  } catch (const Json::exception& e) {  // also a number too big for a double ("1e999")
    error = displayName + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  if (!out.is_object()) {
    error = displayName + ": expected an object";
    return false;
  }
  return true;
}

// Starts at index 1 to pass over the '#'. The caller has already checked that character and the
// length.
bool HexDigits(const std::string& s) {
  return s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

}  // namespace

// Takes '#' followed by hex digits, the name of a theme colour, or a list of three or four
// numbers. The numbers are used as given, without clamping to 0..1, and out is written only on
// success.
bool LayoutTheme::ParseColor(const Json& value, Color& out, std::string& error) const {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if (!s.empty() && s[0] == '#') {
      if ((s.size() != 7 && s.size() != 9) || !HexDigits(s)) {
        error = "'" + s + "' is not a colour (#RRGGBB or #RRGGBBAA)";
        return false;
      }
      const unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
      // Without an alpha pair the value is shifted up and made opaque: "#FF8000" gives 0xFF8000,
      // then 0xFF8000FF. The casts below keep the low eight bits of each shift, giving 255, 128, 0
      // and 255.
      const unsigned long rgba = s.size() == 7 ? (v << 8) | 0xff : v;
      out = Color::FromBytes(static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                             static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba));
      return true;
    }
    // While the theme itself is loading, this map holds only the colours read so far, so a colour
    // can name one written above it but not one below.
    auto it = colors.find(s);
    if (it == colors.end()) {
      error = "no colour '" + s + "' in the theme";
      return false;
    }
    out = it->second;
    return true;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i) {
      // Leaves the loop for the general message at the end, so a list with a wrong entry gets the
      // same error as any other unusable value.
      if (!value[i].is_number()) break;
      c[i] = value[i].get<float>();
      if (i + 1 == value.size()) {
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
      }
    }
  }
  error = "expected a colour: a theme name, #RRGGBB(AA) or [r, g, b, a]";
  return false;
}

// A number is taken as it is and a string must be a key of sizes. No range is checked here; a
// caller that needs one tests the result, as the text's fontSize field does with its minimum of 1.
bool LayoutTheme::ParseSize(const Json& value, float& out, std::string& error) const {
  if (value.is_number()) {
    out = value.get<float>();
    return true;
  }
  if (value.is_string()) {
    auto it = sizes.find(value.get<std::string>());
    if (it != sizes.end()) {
      out = it->second;
      return true;
    }
    error = "no size '" + value.get<std::string>() + "' in the theme";
    return false;
  }
  error = "expected a number or a theme size";
  return false;
}

// Works like ParseSize but looks in radii, so the same name can stand for a size in one field and
// a radius in another. Zero and negative values pass; the image's radius field refuses them
// itself.
bool LayoutTheme::ParseRadius(const Json& value, float& out, std::string& error) const {
  if (value.is_string()) {
    auto it = radii.find(value.get<std::string>());
    if (it != radii.end()) {
      out = it->second;
      return true;
    }
    error = "no radius '" + value.get<std::string>() + "' in the theme";
    return false;
  }
  if (value.is_number()) {
    out = value.get<float>();
    return true;
  }
  error = "expected a number or a theme radius";
  return false;
}

// A name found in fonts is replaced by its path; any other name is tried as an asset path
// directly. The error says which of the two failed. An unset callback counts as a font that cannot
// be loaded.
std::shared_ptr<Font> LayoutTheme::LoadFont(const std::string& name, std::string& error) const {
  auto it = fonts.find(name);
  const std::string path = it != fonts.end() ? it->second : name;
  auto font = assets.font ? assets.font(path) : nullptr;
  if (!font || !font->valid()) {
    error = it != fonts.end() ? "the theme's font '" + name + "' (" + path + ") cannot be loaded"
                              : "no font '" + name + "' in the theme or the assets";
    return nullptr;
  }
  return font;
}

std::shared_ptr<Sprite> LayoutTheme::LoadSprite(const std::string& name, std::string& error) const {
  // Names are relative to "ui/", and one containing ".." could lead out of that folder.
  if (name.empty() || name.find("..") != std::string::npos) {
    error = "'" + name + "' is not a sprite name";
    return nullptr;
  }
  auto sprite = assets.sprite ? assets.sprite("ui/" + name) : nullptr;
  if (!sprite) {
    error = "no sprite 'ui/" + name + ".png'";
    return nullptr;
  }
  // The border is written onto the sprite object itself, where the image's radius field and the
  // button style read it. A sprite without an entry keeps the border it came with.
  if (auto it = spriteBorders.find(name); it != spriteBorders.end()) sprite->border = it->second;
  return sprite;
}

// Builds the theme in a fixed order and stops at the first error. On failure out keeps its
// previous contents, so a broken file does not disturb a theme already in use.
bool LayoutTheme::Load(const std::string& file, const std::string& displayName, const std::string& bordersFile,
                       LayoutAssets assets, LayoutTheme& out, std::string& error) {
  Json root;
  if (!ReadJson(file, displayName, root, error)) return false;
  LayoutTheme theme;
  // Has to come before the sections, since fonts and style sprites are test-loaded through these
  // callbacks.
  theme.assets = std::move(assets);
  // Always returns false, so a caller can report and leave in one statement.
  auto fail = [&](const std::string& where, const std::string& why) {
    error = displayName + ": " + where + ": " + why;
    return false;
  };
  // Sprite borders first: button styles name sprites.
  if (std::ifstream(bordersFile).good()) {
    // The borders file is optional: if it cannot be opened, no borders are set. One that opens but
    // is malformed fails the whole load.
    Json borders;
    if (!ReadJson(bordersFile, "ui/sprites.json", borders, error)) return false;
    for (const auto& [name, b] : borders.items()) {
      // Either [l, b, r, t] or {"border": [l, b, r, t], ...}.
      const Json& list = b.is_object() && b.contains("border") ? b["border"] : b;
      if (!list.is_array() || list.size() != 4) {
        error = "ui/sprites.json: " + name + ": expected a border [left, bottom, right, top]";
        return false;
      }
      // Components follow the list's order, so x is the left border, the one used for corner
      // radii.
      Vector4 v;
      for (int i = 0; i < 4; ++i) {
        if (!list[static_cast<size_t>(i)].is_number()) {
          error = "ui/sprites.json: " + name + ": expected a border [left, bottom, right, top]";
          return false;
        }
        v[i] = list[static_cast<size_t>(i)].get<float>();
      }
      theme.spriteBorders[name] = v;
    }
  }
  // A separate pass, because the loop below visits known names only and would silently pass over a
  // misspelt section. "$comment" is allowed here and never read.
  for (const auto& [section, entries] : root.items()) {
    static const std::set<std::string> kSections = {"$comment", "colors",       "fonts",     "sizes",
                                                   "radii",    "buttonStyles", "textStyles"};
    if (!kSections.contains(section)) {
      return fail(section, "unknown section (colors, fonts, sizes, radii, buttonStyles, textStyles)");
    }
  }
  // Styles name colours, fonts and sizes, so those come first whatever the file's order.
  for (const char* sectionName : {"colors", "fonts", "sizes", "radii", "buttonStyles", "textStyles"}) {
    const std::string section = sectionName;
    // Every section may be left out; its map then stays empty.
    if (!root.contains(section)) continue;
    const Json& entries = root[section];
    if (!entries.is_object()) return fail(section, "expected an object of named entries");
    for (const auto& [name, value] : entries.items()) {
      const std::string where = section + "." + name;
      std::string why;
      if (section == "colors") {
        Color c;
        if (!theme.ParseColor(value, c, why)) return fail(where, why);
        theme.colors[name] = c;
      } else if (section == "fonts") {
        if (!value.is_string()) return fail(where, "expected a font path");
        // Stored before the test, because LoadFont looks the name up in this very map. The loaded
        // font is dropped again: the theme keeps the path, and the load only proves that it works.
        theme.fonts[name] = value.get<std::string>();
        if (!theme.LoadFont(name, why)) return fail(where, why);
      } else if (section == "sizes" || section == "radii") {
        if (!value.is_number()) return fail(where, "expected a number");
        (section == "sizes" ? theme.sizes : theme.radii)[name] = value.get<float>();
      } else if (section == "buttonStyles" || section == "textStyles") {
        if (!value.is_object()) return fail(where, "expected an object");
        // Both styles start from their defaults for every entry, so a field that is left out keeps
        // the struct's initial value and nothing carries over from the style before.
        ButtonStyle button;
        TextStyle text;
        for (const auto& [key, v] : value.items()) {
          const std::string at = where + "." + key;
          bool ok = true;
          if (section == "buttonStyles") {
            if (key == "sprite") {
              // The sprite is loaded only to prove that it exists. The style keeps the name, and
              // the button's style field loads it again.
              ok = v.is_string() && theme.LoadSprite(v.get<std::string>(), why);
              if (ok) button.sprite = v.get<std::string>();
              if (!v.is_string()) why = "expected a sprite name";
            } else if (key == "color") {
              ok = theme.ParseColor(v, button.color, why);
            } else if (key == "pressedColor") {
              ok = theme.ParseColor(v, button.pressedColor, why);
            } else if (key == "disabledColor") {
              ok = theme.ParseColor(v, button.disabledColor, why);
            } else if (key == "pressedScale") {
              ok = v.is_number();
              if (ok) button.pressedScale = v.get<float>();
              // Set whether or not the value was good, since why is read only when ok is false.
              why = "expected a number";
            } else if (key == "radius") {
              ok = theme.ParseRadius(v, button.radius, why);
            } else {
              return fail(at, "unknown field");
            }
          } else {
            if (key == "font") {
              ok = v.is_string() && theme.LoadFont(v.get<std::string>(), why);
              // The name is kept as written, either a key of fonts or a path, and is resolved
              // again when a text uses the style.
              if (ok) text.font = v.get<std::string>();
              if (!v.is_string()) why = "expected a font name";
            } else if (key == "fontSize") {
              ok = theme.ParseSize(v, text.fontSize, why);
            } else if (key == "color") {
              ok = theme.ParseColor(v, text.color, why);
            } else if (key == "effect") {
              const std::string e = v.is_string() ? v.get<std::string>() : "";
              ok = e == "none" || e == "outline" || e == "shadow";
              // Any word other than the two effects falls to None here, but a wrong one has
              // already cleared ok and ends the load below.
              text.effect = e == "outline"  ? Text::TextEffect::Outline
                            : e == "shadow" ? Text::TextEffect::Shadow
                                            : Text::TextEffect::None;
              why = "expected none, outline or shadow";
            } else if (key == "effectColor") {
              ok = theme.ParseColor(v, text.effectColor, why);
            } else if (key == "effectDistance") {
              ok = v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
              if (ok) text.effectDistance = {v[0].get<float>(), v[1].get<float>()};
              why = "expected [x, y]";
            } else {
              return fail(at, "unknown field");
            }
          }
          // Failures of all the style fields meet here and are reported with their full place, for
          // example "textStyles.title.fontSize".
          if (!ok) return fail(at, why);
        }
        if (section == "buttonStyles") {
          theme.buttonStyles[name] = button;
        } else {
          theme.textStyles[name] = text;
        }
      }
    }
  }
  // The only write to out, reached when every section has passed.
  out = std::move(theme);
  return true;
}

const LayoutTheme& LayoutTheme::Current() {
  std::lock_guard lock(ThemeMutex());
  return TheTheme();
}

// Takes the theme by value, so the caller decides whether to copy or move it in. The new contents
// replace the old ones inside the single shared object.
void LayoutTheme::Use(LayoutTheme theme) {
  std::lock_guard lock(ThemeMutex());
  TheTheme() = std::move(theme);
}

}  // namespace engine
