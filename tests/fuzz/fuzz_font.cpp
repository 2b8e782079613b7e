// A font as the game meets one: the start-up asset check decodes it, then
// the UI draws text with it through the glyph atlas (FreeType outlines,
// sizes from small print to the largest headings, kerning, icon glyphs).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzFiles.h"
#include "engine/core/Debug.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Debug::SetStderr(false);
    return true;
  }();
  (void)quiet;
  // Small, so a few big glyphs fill it and the atlas starts over.
  static engine::GlyphAtlas atlas(512);
  fuzzfiles::Write("check/fonts/face.ttf", data, size);
  engine::Resources::CheckAssets(fuzzfiles::Folder() / "check", {"fonts/face"});

  auto font = std::make_shared<engine::Font>();
  font->name = "face";
  font->ttf.assign(data, data + size);
  if (const engine::GlyphAtlas::Face* face = atlas.FaceFor(font)) {
    const char32_t text[] = U"Nitro Ramps 0123 \u00C9AVTo\uF001\uF002\uFFFD";
    for (const int pixels : {13, 40, 160}) {
      char32_t previous = 0;
      for (const char32_t c : text) {
        if (c == 0) break;
        if (!atlas.Get(*face, pixels, c)) {
          atlas.Reset();
          atlas.Get(*face, pixels, c);
        }
        if (previous) atlas.Kerning(*face, pixels, previous, c);
        previous = c;
      }
    }
  }
  font.reset();
  atlas.DropUnusedFaces();
  engine::Debug::ClearCapture();
  return 0;
}
