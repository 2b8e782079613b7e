// Every GLSL program builds, as desktop GLSL and as the phones' GLSL ES.
#include "engine/render/gl/GlShaderLibrary.h"

#include <cstring>

#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlTestContext.h"

using namespace engine;

// Builds each program id in each of its variants, once per dialect the driver accepts, and reports
// the build error of any that comes back null. The extension list decides first whether the ES
// dialect is tried. A deliberately broken program then checks the error text.
TEST(GlShaderLibraryTest, EveryProgramBuildsInBothDialectsAndNamesItsFailures) {
  NITRO_REQUIRE_GL(gl, 64, 64);
  // Desktop GL runs GLSL ES 3.00 where it has ES 3 compatibility (core since 4.3).
  bool es = false;
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  // A core profile has no single extension string, so the names are fetched by index.
  for (GLint i = 0; i < count; ++i) {
    es = es || std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))),
                           "GL_ARB_ES3_compatibility") == 0;
  }
  int built = 0;
  for (int i = 0; i < kGlProgramCount; ++i) {
    const auto id = static_cast<GlProgramId>(i);
    const int variants = GlShaderLibrary::HasVariants(id) ? GlShaderVariant::kCount : 1;
    for (int v = 0; v < variants; ++v) {
      const GlShaderVariant variant = variants == 1 ? GlShaderVariant{} : GlShaderVariant::FromIndex(v);
      // FromIndex and index() must be inverses; a program without variants is only compared with
      // itself.
      ASSERT_EQ(variants == 1 ? variant.index() : v, variant.index());
      for (GlslDialect dialect : {GlslDialect::Desktop330, GlslDialect::Es300}) {
        if (dialect == GlslDialect::Es300 && !es) continue;
        std::string error;
        auto program = GlShader::Build(GlShaderLibrary::Source(id).name, GlShaderLibrary::Vertex(id, variant),
                                       GlShaderLibrary::Fragment(id, variant), dialect, error);
        EXPECT_NE(program, nullptr) << "variant " << v << ": " << error;
        ++built;
      }
    }
  }
  // Failed builds count too. With desktop alone, this holds only if some program has several
  // variants.
  EXPECT_GT(built, kGlProgramCount);
  // A broken program says which one and which stage.
  std::string error;
  // The vertex stage is valid, so the undeclared name must fail the fragment stage.
  EXPECT_EQ(GlShader::Build("Broken", "void main() { gl_Position = vec4(0.0); }", "void main() { oops; }",
                            GlslDialect::Desktop330, error),
            nullptr);
  EXPECT_NE(error.find("'Broken'"), std::string::npos) << error;
  EXPECT_NE(error.find("fragment"), std::string::npos) << error;
  if (!es) GTEST_SKIP() << "this driver has no GLSL ES 3.00; desktop programs checked only";
}
