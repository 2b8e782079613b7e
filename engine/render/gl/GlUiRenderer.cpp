/*
 * Turns the UI's draw list into GL draws on the window's framebuffer. Build refills the list and
 * reports whether it differs from what Draw last submitted, so a caller can tell if the picture
 * would change. Draw builds only if nobody has since the last Draw, remembers the list for that
 * comparison and submits it; DrawAgain submits the current list without building. Submit sends new
 * glyphs and vertices before drawing the commands in list order, so later ones blend over earlier
 * ones.
 */
#include "engine/render/gl/GlUiRenderer.h"

#include <cstring>

#include "engine/render/gl/GlRenderBackend.h"

namespace engine {
namespace {
// Faces whose fonts nobody holds any more are let go this often.
constexpr uint64_t kFaceSweepFrames = 600;
}  // namespace

GlUiRenderer::GlUiRenderer(GlRenderBackend& backend, std::shared_ptr<Font> defaultFont)
    : backend_(backend), builder_(atlas_, std::move(defaultFont)) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  // The enabled attributes are kept in the vertex array; their pointers wait for Submit, which
  // knows the buffer in use.
  for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);

  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.size(), atlas_.size(), 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  atlasTextureSize_ = atlas_.size();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlUiRenderer::~GlUiRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &atlasTexture_);
}

// Sends the changed rows at full atlas width; the bottom row is exclusive, so top 10 and bottom 14
// send rows 10 to 13.
void GlUiRenderer::UploadAtlas() {
  if (!atlas_.dirty()) return;
  const int top = atlas_.dirtyTop(), rows = atlas_.dirtyBottom() - atlas_.dirtyTop();
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  if (atlasTextureSize_ != atlas_.size()) {
    // The atlas grew (and is wholly dirty): the texture takes its new size.
    atlasTextureSize_ = atlas_.size();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasTextureSize_, atlasTextureSize_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  }
  // Rows are one byte a pixel and tightly packed, so the usual alignment of 4 would misread any
  // atlas width that is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, atlas_.size(), rows, GL_RED, GL_UNSIGNED_BYTE,
                  atlas_.pixels().data() + static_cast<size_t>(top) * atlas_.size());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  atlas_.MarkClean();
}

bool GlUiRenderer::Build() {
  if (backend_.frame() % kFaceSweepFrames == 0) atlas_.DropUnusedFaces();
  builder_.Build(list_);
  built_ = true;
  const std::vector<UiVertex>& v = list_.vertices();
  const std::vector<UiDrawCommand>& c = list_.commands();
  // New glyphs matter once something is drawn (they go up with it).
  if ((atlas_.dirty() && !c.empty()) || v.size() != drawnVertices_.size() || c.size() != drawnCommands_.size()) {
    return true;
  }
  // The counts are known to be equal here, which keeps this comparison and the indexing below
  // inside the drawn copies.
  if (!v.empty() && std::memcmp(v.data(), drawnVertices_.data(), v.size() * sizeof(UiVertex)) != 0) return true;
  for (size_t i = 0; i < c.size(); ++i) {
    const UiDrawCommand& a = c[i];
    const UiDrawCommand& b = drawnCommands_[i];
    // The revision catches a texture whose pixels changed while its pointer stayed the same.
    if (a.texture != b.texture || a.atlas != b.atlas || !(a.clip == b.clip) || a.firstVertex != b.firstVertex ||
        a.vertexCount != b.vertexCount || (a.texture && a.texture->revision != drawnRevisions_[i])) {
      return true;
    }
  }
  return false;
}

void GlUiRenderer::Draw(int width, int height) {
  if (!built_) Build();
  built_ = false;
  drawnVertices_ = list_.vertices();
  drawnCommands_ = list_.commands();
  drawnRevisions_.clear();
  // Commands without a texture get a 0, so that entry i still belongs to command i.
  for (const UiDrawCommand& c : drawnCommands_) drawnRevisions_.push_back(c.texture ? c.texture->revision : 0);
  Submit(width, height);
}

void GlUiRenderer::DrawAgain(int width, int height) { Submit(width, height); }

void GlUiRenderer::Submit(int width, int height) {
  drawCalls_ = 0;
  // Returning before the atlas upload leaves new glyphs dirty until a list has something to draw.
  if (list_.commands().empty()) return;
  UploadAtlas();

  // Glyph coordinates come in atlas pixels.
  upload_ = list_.vertices();
  // In an atlas 1024 wide, u = 256 becomes 0.25. The scaling is done on a copy: list_ stays in
  // pixels, so DrawAgain does not scale twice and Build compares like with like.
  const float inverse = 1.0f / static_cast<float>(atlas_.size());
  for (const UiDrawCommand& c : list_.commands()) {
    if (!c.atlas) continue;
    for (uint32_t i = c.firstVertex; i < c.firstVertex + c.vertexCount; ++i) {
      upload_[i].u *= inverse;
      upload_[i].v *= inverse;
    }
  }
  glBindVertexArray(vao_);
  vertices_.Upload(upload_.data(), upload_.size() * sizeof(UiVertex));
  // An attribute pointer records the buffer bound when it is set, and Upload may switch to another
  // buffer of its ring; the pointers are set again only when that happens.
  if (pointsAt_ != vertices_.buffer()) {
    pointsAt_ = vertices_.buffer();
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, coverage)));
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour blends over the world; the window's alpha stays opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Plain colour (no texture) skips the texture read.
  const GlShader& textured = backend_.program(GlProgramId::Ui);
  const GlShader& plain = backend_.program(GlProgramId::UiPlain);
  // The order matters: the textured program comes last and so stays in use, which the uMainTex
  // uniform and the initial `current` below rely on.
  for (const GlShader* sh : {&plain, &textured}) {
    sh->Use();
    glUniform2f(sh->Location("uScreenSize"), static_cast<float>(width), static_cast<float>(height));
  }
  glUniform1i(textured.Location("uMainTex"), 0);
  const GlShader* current = &textured;
  glActiveTexture(GL_TEXTURE0);
  for (const UiDrawCommand& c : list_.commands()) {
    if (c.vertexCount == 0) continue;
    const GlShader* wanted = c.atlas || c.texture ? &textured : &plain;
    if (wanted != current) {
      wanted->Use();
      current = wanted;
    }
    if (current == &textured) {
      // Get may bind while it uploads, so unit 0 has to be active before this loop. Passing false
      // asks for no world filtering but does not take it from a texture that has it.
      glBindTexture(GL_TEXTURE_2D, c.atlas ? atlasTexture_ : backend_.textures().Get(c.texture, false, backend_.frame()));
    }
    if (c.clip.enabled) {
      glEnable(GL_SCISSOR_TEST);
      // GL counts the scissor box from the window's lower-left corner, so clips must arrive in
      // those pixels.
      glScissor(c.clip.x, c.clip.y, c.clip.width, c.clip.height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.firstVertex), static_cast<GLsizei>(c.vertexCount));
    ++drawCalls_;
  }
  // A scissor left on or a depth mask left off would also limit later clears. Culling, the blend
  // function, the viewport and the framebuffer binding are not put back, so the next pass sets its
  // own.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace engine
