#pragma once
// The one place that pulls in the OpenGL API. Desktop builds link the system
// libGL, which exports every core 3.3 entry point, so no loader is needed;
// a phone build swaps this for <GLES3/gl3.h>, which the shaders are kept
// compatible with (see GlShader).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

// Anisotropic filtering (EXT_texture_filter_anisotropic, core in 4.6).
#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#endif
#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY
#define GL_MAX_TEXTURE_MAX_ANISOTROPY 0x84FF
#endif
