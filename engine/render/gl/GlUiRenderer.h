#pragma once
// The UI pass: builds the frame's UiDrawList from the canvases and draws it
// over the world on the window's frame buffer, blended, at full resolution
// (whatever the world's render scale), one draw call per command.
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

  void Draw(int width, int height);

  int lastDrawCalls() const { return drawCalls_; }
  int lastVertices() const { return static_cast<int>(list_.vertices().size()); }
  const GlyphAtlas& atlas() const { return atlas_; }

 private:
  void UploadAtlas();

  GlRenderBackend& backend_;
  GlyphAtlas atlas_;
  UiDrawListBuilder builder_;
  UiDrawList list_;
  std::vector<UiVertex> upload_;
  GLuint vao_ = 0;
  GlStreamBuffer vertices_{GL_ARRAY_BUFFER};
  GLuint pointsAt_ = 0;  // the buffer the vertex array reads
  GLuint atlasTexture_ = 0;
  int drawCalls_ = 0;
};

}  // namespace engine
