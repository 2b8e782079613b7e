/*
 * Keeps the GLSL texts of the renderer's programs as pieces in a table and joins the pieces of one
 * program into a stage's source. Vertex and Fragment both start with the same defines, the table
 * row's own and then the variant's, and the #if lines in the pieces use these to take features in
 * or leave them out. The result has no #version line, which must be put before it when it is
 * compiled. EffectPasses gives the programs of an image effect in the order of its passes.
 */
#include "engine/render/gl/GlShaderLibrary.h"

#include <array>
#include <string>

namespace engine {
namespace {

// ---- shared pieces ------------------------------------------------------------

// Scene fog (FOG_MODE 0 off, 1 linear, 2 exponential, 3 exponential
// squared), and the fade into it at the quality's draw distance, so nothing
// pops out of view at the edge. Modes are compiled in rather than branched
// on: software renderers run every side of a branch.
constexpr const char kFog[] = R"(
uniform vec4 uFogParams;   // start, end, density, -
uniform vec2 uFade;        // draw-distance fade: start, end
uniform vec3 uFogColor;
vec3 ApplyFog(vec3 color, float dist) {
  float f = clamp((uFade.y - dist) / max(uFade.y - uFade.x, 0.001), 0.0, 1.0);
#if FOG_MODE == 1
  f = min(f, clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0));
#elif FOG_MODE == 2
  f = min(f, exp(-uFogParams.z * dist));
#elif FOG_MODE == 3
  float k = uFogParams.z * dist;
  f = min(f, exp(-k * k));
#endif
  return mix(uFogColor, color, f);
}
)";

// One power for the gradient (both halves take the same one, as a software
// renderer works out both sides of a choice), the halo by squaring, and the
// sun's disc as e^(900 (s - 1)), which is s^900 this close to s = 1.
constexpr const char kSky[] = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;    // the way sunlight travels
uniform vec3 uSunColor;  // colour x intensity; black without a sun
vec3 SkyColor(vec3 dir) {
  float h = dir.y;
  bool up = h >= 0.0;
  float t = pow(clamp(abs(h), 0.0, 1.0), up ? 0.55 : 0.35);
  vec3 sky = mix(uSkyHorizon, up ? uSkyTop : uSkyGround, t);
  float s = max(dot(dir, -uSunDir), 0.0);
  float s2 = s * s;
  float s4 = s2 * s2;
  float glow = s4 * s4 * s4 * 0.22 + exp2((s - 1.0) * 1298.4) * 3.0;
  return sky + uSunColor * glow * step(-0.02, h);
}
)";

// The matrix arrives as rows, so a position takes three dot products and the fourth row is taken
// as 0, 0, 0, 1. Cofactors keep normals right under uneven scale: stretched by 2 along x, the
// normal (1, 1, 0) becomes (1, 2, 0). In the shadow part, a surface facing the sun gets only the x
// offset; at facing 0.6, edgeOn is 0.8, so it moves by x + 0.8 y along the normal and by 1.33 z in
// depth. The floor of 0.05 avoids a division by zero, and the cap of 4 limits the depth shift near
// edge-on.
constexpr const char kSurfaceVertex[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;  // the model matrix's top three rows
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;     // rgb emission, a: receives shadows
layout(location = 9) in vec4 iUvTransform;  // scale xy, offset zw
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vEmission;
#if SHADOW_MODE > 0
// The map's projection is affine, so its coordinates interpolate exactly.
uniform mat4 uLightViewProj;
uniform vec3 uSunDir;
// Against a surface shadowing itself: along the normal (x, plus y more as
// the surface turns edge-on to the sun) and towards the sun in the map's
// depth (z per unit of the angle's tangent).
uniform vec3 uShadowOffset;
out vec3 vShadowPos;
#endif
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec4 world = vec4(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p), 1.0);
  vWorldPos = world.xyz;
  // The normals' matrix is the inverse transpose of the linear part: its
  // cofactors over its determinant. The length goes when the normal is
  // normalised; the determinant's sign keeps a mirrored one outward.
  vec3 c0 = vec3(iModel0.x, iModel1.x, iModel2.x);
  vec3 c1 = vec3(iModel0.y, iModel1.y, iModel2.y);
  vec3 c2 = vec3(iModel0.z, iModel1.z, iModel2.z);
  vec3 k0 = cross(c1, c2), k1 = cross(c2, c0), k2 = cross(c0, c1);
  vNormal = (k0 * aNormal.x + k1 * aNormal.y + k2 * aNormal.z) * (dot(c0, k0) < 0.0 ? -1.0 : 1.0);
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
  vColor = aColor * iColor;
  vEmission = iEmission;
#if SHADOW_MODE > 0
  vec3 n = normalize(vNormal);
  float facing = clamp(dot(n, -uSunDir), 0.05, 1.0);
  float edgeOn = sqrt(1.0 - facing * facing);
  vShadowPos = (uLightViewProj * vec4(world.xyz + n * (uShadowOffset.x + uShadowOffset.y * edgeOn), 1.0)).xyz * 0.5 + 0.5;
  vShadowPos.z -= uShadowOffset.z * min(edgeOn / facing, 4.0);
#endif
  gl_Position = uViewProj * world;
}
)";

// One text serves five programs. SKY ends with the sky's colour, without light or fog; UNLIT skips
// the lighting but still takes emission and fog. Of the lit ones, only WATER and TRANSPARENT get a
// highlight and the albedo's alpha, and their rows must define SHINE. LAMPS 1 reads the tile mask,
// while 2, 3 and 4 add up 4, 8 and 16 lamps. A lamp of range 10 seen from 5 away has a fall-off of
// (1 - 25/100) squared, or 0.5625. Emission is added before the fog, so glowing surfaces fade with
// distance too.
constexpr const char kSurfaceFragment[] = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vEmission;
uniform sampler2D uMainTex;
uniform vec3 uAmbient;
uniform vec4 uPointPosRange[MAX_POINT_LIGHTS];  // xyz position, w 1 / range^2
uniform vec4 uPointColor[MAX_POINT_LIGHTS];
uniform highp usampler2D uLightTiles;           // a lamp mask per tile, see LightTileGrid
uniform vec2 uTileOrigin;                       // the viewport's corner, target pixels
uniform float uTileScale;                       // 1 / tile size
uniform ivec2 uTileCount;
uniform vec3 uCameraPos;
uniform float uTime;
out vec4 fragColor;

#if SHADOW_MODE > 0
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;  // texel size, -, fade start, fade end
in vec3 vShadowPos;
float SunShadow(float dist) {
  vec3 p = vShadowPos;
  // Each read compares the four texels around it and blends them (the map's
  // linear filter). Four reads half a texel apart make a 3x3 tent: edges
  // ramp over a texel instead of stepping from one to the next, which on a
  // coarse map (a software renderer's 1024) reads as a staircase. A soft
  // shadow spreads the four reads a texel apart.
#if SHADOW_MODE == 1
  float t = uShadowParams.x * 0.5;
#else
  float t = uShadowParams.x;
#endif
  float lit = (texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
               texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0))) * 0.25;
  // Outside the map, past the shadow distance, or on what takes no shadows: lit.
  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0) *
                 step(0.5, vEmission.a);
  float fade = clamp((dist - uShadowParams.z) / max(uShadowParams.w - uShadowParams.z, 0.001), 0.0, 1.0);
  return mix(1.0, lit, inside * (1.0 - fade));
}
#endif

// A lamp's light on this pixel: the fall-off reaches 0 at the lamp's range.
vec3 Lamp(int i, vec3 n) {
  vec4 pr = uPointPosRange[i];
  vec3 d = pr.xyz - vWorldPos;
  float d2 = dot(d, d);
  float falloff = max(1.0 - d2 * pr.w, 0.0);
  falloff *= falloff;
  return uPointColor[i].rgb * (falloff * max(dot(n, d), 0.0) * inversesqrt(max(d2, 1e-8)));
}

#if LAMPS == 1
// The lamps of this pixel's screen tile. A GPU branches for a whole group
// of pixels at once, and a tile's pixels all agree.
uniform int uPointCount;
vec3 PointLights(vec3 n) {
  vec3 sum = vec3(0.0);
  ivec2 tile = clamp(ivec2((gl_FragCoord.xy - uTileOrigin) * uTileScale), ivec2(0), uTileCount - 1);
  uint mask = texelFetch(uLightTiles, tile, 0).r;
  for (int i = 0; i < uPointCount; ++i) {
    if ((mask & (1u << uint(i))) != 0u) sum += Lamp(i, n);
  }
  return sum;
}
#elif LAMPS > 1
// Every lamp of the set, each written out with its own index. A software
// renderer would run a per-pixel loop's body at least once and read the
// uniforms of an index known only per pixel lane by lane; lamps out of
// reach add 0, and draws that no lamp reaches take no lamps at all. Slots
// past the set's lamps hold black.
vec3 PointLights(vec3 n) {
  vec3 sum = Lamp(0, n) + Lamp(1, n) + Lamp(2, n) + Lamp(3, n);
#if LAMPS >= 3
  sum += Lamp(4, n) + Lamp(5, n) + Lamp(6, n) + Lamp(7, n);
#endif
#if LAMPS >= 4
  sum += Lamp(8, n) + Lamp(9, n) + Lamp(10, n) + Lamp(11, n) + Lamp(12, n) + Lamp(13, n) + Lamp(14, n) + Lamp(15, n);
#endif
  return sum;
}
#endif

void main() {
#if TEXTURED
  // Half a mip level towards the smaller pictures: a pattern as fine as
  // its texels (chequers a texel a square) would otherwise be read at less
  // than a pixel a texel and break into a shimmering moire at a distance.
  vec4 albedo = texture(uMainTex, vUv, 0.5) * vColor;
#else
  vec4 albedo = vColor;
#endif
  vec3 toEye = uCameraPos - vWorldPos;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 0.0001);
#ifdef SKY
  fragColor = vec4(SkyColor(-v) * albedo.rgb, 1.0);
#else
#ifdef UNLIT
  vec3 color = albedo.rgb;
  float alpha = albedo.a;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#ifdef WATER
  // Two slow swells across the surface tilt its normal.
  vec2 w = vWorldPos.xz;
  n = normalize(n + vec3(sin(w.x * 0.9 + uTime * 1.3) * 0.05 + sin(w.y * 0.37 - uTime * 0.8) * 0.04, 0.0,
                         cos(w.y * 1.1 + uTime * 1.1) * 0.05 + cos(w.x * 0.41 + uTime * 0.7) * 0.04));
#endif
#if SHADOW_MODE > 0
  float shadow = SunShadow(dist);
#else
  float shadow = 1.0;
#endif
  vec3 l = -uSunDir;
  vec3 diffuse = uAmbient * (0.85 + 0.15 * n.y) + uSunColor * max(dot(n, l), 0.0) * shadow;
#if LAMPS > 0
  diffuse += PointLights(n);
#endif
  vec3 color = albedo.rgb * diffuse;
  float alpha = 1.0;
#if defined(WATER) || defined(TRANSPARENT)
  vec3 h = normalize(l + v);
  color += uSunColor * pow(max(dot(n, h), 0.0), SHINE) * shadow * 0.8;
  alpha = albedo.a;
#endif
#ifdef WATER
  // Grazing views see more reflection than depth.
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
  color = mix(color, SkyColor(reflect(-v, n)), fresnel * 0.6);
  alpha = mix(alpha, 1.0, fresnel * 0.7);
#endif
#endif
  color += vEmission.rgb;
  fragColor = vec4(ApplyFog(color, dist), alpha);
#endif
}
)";

// The attribute locations are those of kSurfaceVertex, so the same mesh and instance data can feed
// both. The position must also be worked out the same way, or shadows would part from their
// casters.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
uniform mat4 uViewProj;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  gl_Position = uViewProj * vec4(dot(iModel0, p), dot(iModel1, p), dot(iModel2, p), 1.0);
}
)";

// Depth is written without any help from the shader, so there is nothing to do here;
// GlShader::Build still needs a text for the stage.
constexpr const char* kShadowFragment = R"(
void main() {}
)";

// A triangle over the whole viewport; uv 0..1 across it.
constexpr const char kFullscreenVertex[] = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), one triangle that covers the view
// without a vertex buffer. The ray runs from the camera to the far plane, where it changes evenly
// across the screen and so interpolates correctly. z = w = 1 puts the sky at the greatest depth,
// behind whatever has been drawn.
constexpr const char* kSkyBackgroundVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCameraPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray is normalised for each pixel because SkyColor reads dir.y as a height and a dot product
// as the angle to the sun, and both need unit length. Looking straight at a sun above the horizon,
// s is 1 and the glow is 0.22 + 3.0 = 3.22 times its colour.
constexpr const char kSkyBackgroundFragment[] = R"(
in vec3 vRay;
out vec4 fragColor;
void main() { fragColor = vec4(SkyColor(normalize(vRay)), 1.0); }
)";

// The corner comes from the vertex number alone, so each particle needs four vertices in a row,
// starting at a multiple of 4. Numbers 0 to 3 give (-1, -1), (1, -1), (1, 1) and (-1, 1). The size
// is the quad's full side, hence the half: a size of 2 puts the corners 1 unit from the centre
// along each camera axis.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 aPositionSize;  // the particle's, on each corner of its quad
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPos;
out vec2 vCorner;
out vec4 vColor;
out float vDist;
void main() {
  // Corners 0 to 3 of a quad, counter-clockwise from the bottom left.
  int corner = gl_VertexID & 3;
  vec2 c = vec2((corner + 1) & 2, corner & 2) - 1.0;
  vec3 world = aPositionSize.xyz + (uCameraRight * c.x + uCameraUp * c.y) * (aPositionSize.w * 0.5);
  vCorner = c;
  vColor = aColor;
  vDist = length(world - uCameraPos);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The alpha falls from 1 at the centre to 0 on the circle that touches the quad's sides: halfway
// out it is 0.75 squared, about 0.56. Beyond the circle the max holds it at 0.
constexpr const char kParticleFragment[] = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDist;
out vec4 fragColor;
// No discard: the corners blend in at alpha 0, and a shader that cannot
// discard is depth-tested before it runs.
void main() {
  float soft = max(1.0 - dot(vCorner, vCorner), 0.0);
  fragColor = vec4(ApplyFog(vColor.rgb, vDist), vColor.a * soft * soft);
}
)";

// Pixels become clip space with no flip, as both start at the bottom left: on a screen 1920 wide,
// x = 960 gives 0 and x = 1920 gives 1. The plain fragment text shares this stage and simply
// leaves vUv and vCoverage unread.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;   // screen pixels from the bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;  // 1: the texture's red channel is the alpha (glyphs)
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vCoverage;
void main() {
  vUv = aUv;
  vColor = aColor;
  vCoverage = aCoverage;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Glyphs and pictures go through one program, told apart by a vertex value, so both can sit in the
// same draw. A glyph texel of 0.5 under a colour with alpha 0.8 comes out in that colour at alpha
// 0.4.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vCoverage;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  vec4 t = texture(uMainTex, vUv);
  vec4 texel = vCoverage > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t;
  fragColor = texel * vColor;
}
)";

// Flat colour: panels and bars, which would only sample white (a software
// renderer pays for every texture read).
constexpr const char* kUiPlainFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// This text and the motion blur's call their source picture _MainTex, while the surfaces and the
// UI say uMainTex; code that sets either by name depends on the difference.
constexpr const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUv); }
)";

// Camera motion blur. Pass 0 (into the reduced buffer) streaks each pixel
// back along the path the camera's motion gives a point at depth _Distance,
// over a 1/60 s shutter (_FrameScale), and keeps in alpha how much the streak
// should show: nothing in the middle of the view, where the road ahead and
// the car are, more towards the edges, all of it scaled by _Strength (the
// camera's speed) and faded in only once the streak is a few pixels long.
// Pass 1 lays the buffer, widened smoothly, over the sharp frame.
constexpr const char* kMotionBlurSampleFragment = R"(
in vec2 vUv;
uniform sampler2D _MainTex;
uniform mat4 _CurrentToPreviousViewProjectionMatrix;
uniform float _Distance;
uniform float _Strength;
uniform float _FrameScale;
uniform float _Aspect;
out vec4 fragColor;
// 0 over an oval a little below the middle, rising to 1 at the sides.
float EdgeWeight(vec2 uv) {
  vec2 d = (uv - vec2(0.5, 0.42)) * vec2(2.0, 1.5);
  return smoothstep(0.42, 1.0, length(d));
}
void main() {
  vec4 here = vec4(vUv * 2.0 - 1.0, _Distance * 2.0 - 1.0, 1.0);
  vec4 before = _CurrentToPreviousViewProjectionMatrix * here;
  vec2 previous = abs(before.w) > 1e-5 ? before.xy / before.w : here.xy;
  float weight = EdgeWeight(vUv) * clamp(_Strength, 0.0, 1.0);
  vec2 velocity = (here.xy - previous) * (0.5 * _FrameScale * weight);
  // In screen heights, so a streak's length reads the same across and up.
  float len = length(velocity * vec2(_Aspect, 1.0));
  velocity *= min(1.0, 0.07 / max(len, 1e-6));
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 8; ++i) {
    sum += texture(_MainTex, vUv - velocity * ((float(i) + 0.5) / 8.0)).rgb;
  }
  fragColor = vec4(sum / 8.0, weight * smoothstep(0.003, 0.015, len));
}
)";

// The streak's weight sits in the buffer's alpha and is smoothed together with its colour. The
// mask's red channel scales it: a weight of 0.5 under a mask of 0.5 mixes in a quarter of the
// blur, and a black mask leaves the frame sharp. The offset follows the buffer's own size, so
// another reduction needs no change here.
constexpr const char* kMotionBlurCombineFragment = R"(
in vec2 vUv;
uniform sampler2D _MainTex;
uniform sampler2D _BlurTex;
uniform sampler2D _MaskTex;
out vec4 fragColor;
void main() {
  // Four bilinear reads half a buffer texel apart: a tent over the reduced
  // buffer's texels, so it widens into gradients rather than blocks.
  vec2 t = 0.5 / vec2(textureSize(_BlurTex, 0));
  vec4 blur = (texture(_BlurTex, vUv + vec2(-t.x, -t.y)) + texture(_BlurTex, vUv + vec2(t.x, -t.y)) +
               texture(_BlurTex, vUv + vec2(-t.x, t.y)) + texture(_BlurTex, vUv + t)) * 0.25;
  vec4 sharp = texture(_MainTex, vUv);
  float amount = blur.a * texture(_MaskTex, vUv).r;
  fragColor = vec4(mix(sharp.rgb, blur.rgb, amount), sharp.a);
}
)";

// Has to stand before kSurfaceFragment in a row's list, because the uniform arrays there take
// their size from it.
constexpr const char kLights[] = "#define MAX_POINT_LIGHTS 16\n";

// Fragment stages are the shared pieces they need, then their own text.
constexpr std::array<GlShaderSource, kGlProgramCount> kSources = {{
    {"Lit", "", kSurfaceVertex, {kLights, kFog, kSky, kSurfaceFragment}},
    {"Unlit", "#define UNLIT 1\n", kSurfaceVertex, {kLights, kFog, kSky, kSurfaceFragment}},
    {"Transparent", "#define TRANSPARENT 1\n#define SHINE 48.0\n", kSurfaceVertex,
     {kLights, kFog, kSky, kSurfaceFragment}},
    {"Water", "#define WATER 1\n#define SHINE 96.0\n", kSurfaceVertex, {kLights, kFog, kSky, kSurfaceFragment}},
    {"SkyMesh", "#define SKY 1\n", kSurfaceVertex, {kLights, kFog, kSky, kSurfaceFragment}},
    {"SkyBackground", "", kSkyBackgroundVertex, {kSky, kSkyBackgroundFragment}},
    {"ShadowDepth", "", kShadowVertex, {kShadowFragment}},
    {"Particles", "", kParticleVertex, {kFog, kParticleFragment}},
    {"Ui", "", kUiVertex, {kUiFragment}},
    {"UiPlain", "", kUiVertex, {kUiPlainFragment}},
    {"Copy", "", kFullscreenVertex, {kCopyFragment}},
    {"FastMotionBlur pass 0", "", kFullscreenVertex, {kMotionBlurSampleFragment}},
    {"FastMotionBlur pass 1", "", kFullscreenVertex, {kMotionBlurCombineFragment}},
}};

// The order is the order of the passes: the second blends the buffer the first has filled.
constexpr GlProgramId kMotionBlurPasses[] = {GlProgramId::MotionBlurSample, GlProgramId::MotionBlurCombine};

}  // namespace

// GLSL cannot see the C++ constant. Raising the limit means changing the define and adding Lamp
// calls past index 15 as well.
static_assert(GlShaderLibrary::kMaxPointLights == 16, "keep kLights and PointLights' sixteen lamps in step");

// The id is used directly as the index, so the table's rows must stay in the order of GlProgramId;
// two rows swapped would still compile and give the wrong program.
const GlShaderSource& GlShaderLibrary::Source(GlProgramId id) { return kSources[static_cast<size_t>(id)]; }

// Each switch is written out even when it is 0, since GLSL does not promise to read an undefined
// name in #if as 0, as C does. The row's own defines come first and must end in a line break. As
// an example of what a switch does, FOG_MODE 1 with fog from 50 to 150 keeps half the colour at
// distance 100, or less if the draw-distance fade is further on.
std::string GlShaderLibrary::Defines(GlProgramId id, GlShaderVariant variant) {
  return std::string(Source(id).defines) + "#define SHADOW_MODE " + std::to_string(variant.shadows) +
         "\n#define FOG_MODE " + std::to_string(variant.fog) + "\n#define TEXTURED " +
         std::to_string(variant.textured ? 1 : 0) + "\n#define LAMPS " + std::to_string(variant.lamps) + "\n";
}

// Both stages of a program must be built with the same variant: SHADOW_MODE above 0 adds
// vShadowPos to the vertex outputs and to the fragment inputs, and a fragment input without its
// output does not link.
std::string GlShaderLibrary::Vertex(GlProgramId id, GlShaderVariant variant) {
  return Defines(id, variant) + Source(id).vertex;
}

std::string GlShaderLibrary::Fragment(GlProgramId id, GlShaderVariant variant) {
  const GlShaderSource& s = Source(id);
  std::string text = Defines(id, variant);
  // The pieces are joined in the order listed, which matters because GLSL needs a function
  // declared before its use: ApplyFog and SkyColor come before the main that calls them. Empty
  // slots are null and skipped.
  for (const char* part : s.fragment) {
    if (part) text += part;
  }
  return text;
}

// Particles are listed for the fog alone, as their texts test no other switch. SkyMesh is not,
// though it shares the surface text: its path through main uses no fog, shadow or lamps. A new
// program falls to false until it gets a case here.
bool GlShaderLibrary::HasVariants(GlProgramId id) {
  switch (id) {
    case GlProgramId::Lit:
    case GlProgramId::Unlit:
    case GlProgramId::Transparent:
    case GlProgramId::Water:
    case GlProgramId::Particles: return true;
    default: return false;
  }
}

// The name must match exactly, and any other gives an empty span. The span points at a constant
// array, so it stays valid after the call.
std::span<const GlProgramId> GlShaderLibrary::EffectPasses(std::string_view materialName) {
  if (materialName == "FastMotionBlur") return kMotionBlurPasses;
  return {};
}

}  // namespace engine
