#pragma once
// The UI pass: builds the frame's UiDrawList from the canvases and draws it
// over the world on the window's frame buffer, blended, at full resolution
// (whatever the world's render scale), one draw call per command.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/UiDrawList.h"
#include "engine/render/gl/UiDrawListBuilder.h"

namespace engine {

class GlRenderBackend;

class GlUiRenderer {
 public:
  GlUiRenderer(GlRenderBackend& backend, std::shared_ptr<Font> defaultFont);
  ~GlUiRenderer();
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;

  // Builds the frame's list from the canvases; true when it differs from
  // what the last Draw drew (a still screen need not be drawn again).
  bool Build();
  // Draws the list Build made (building it first when this frame has not).
  void Draw(int width, int height);
  // Draws the last drawn list again, as it was.
  void DrawAgain(int width, int height);

  int lastDrawCalls() const { return drawCalls_; }
  int lastVertices() const { return static_cast<int>(list_.vertices().size()); }
  const GlyphAtlas& atlas() const { return atlas_; }

 private:
  void UploadAtlas();
  void Submit(int width, int height);

  GlRenderBackend& backend_;
  GlyphAtlas atlas_;
  UiDrawListBuilder builder_;
  UiDrawList list_;
  std::vector<UiVertex> upload_;
  GLuint vao_ = 0;
  GlStreamBuffer vertices_{GL_ARRAY_BUFFER};
  GLuint pointsAt_ = 0;  // the buffer the vertex array reads
  GLuint atlasTexture_ = 0;
  int atlasTextureSize_ = 0;
  int drawCalls_ = 0;
  bool built_ = false;
  // What the last Draw drew, to tell a changed screen from a still one.
  std::vector<UiVertex> drawnVertices_;
  std::vector<uint64_t> drawnRevisions_;  // of each command's texture
  std::vector<UiDrawCommand> drawnCommands_;
};

}  // namespace engine
