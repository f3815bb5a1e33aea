/*
 * Turns meshes, sun shadow casters, the sky, particles and UI quads into pixels, as GLSL text
 * compiled at run time. The shadow program lays down depth from the sun, and the lit program reads
 * it back through uShadowMatrix as tiles side by side in one texture, one per cascade. Lit, sky
 * and particle programs write linear light when uDirect is 0 and screen-ready colour when it is 1,
 * so all three need the same value within a frame. Attribute slots are written as plain numbers
 * and must match the constants in the header; uniforms are found by name, so renaming one here
 * silently disconnects its setter.
 */
#include "render/ShaderSources.hpp"

namespace sp::shaders {

// Model matrices come per instance (slots 3..6); normals use the inverse transpose so
// squashed parts (a flattened sphere for a helmet) still light correctly.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// Shared by the programs that may write straight to the screen when no floating-point
// target can be made: the filmic curve and the sRGB encoding the composite pass would do.
#define SP_OUTPUT_FUNCTIONS                                                                 \
  "vec3 Filmic(vec3 x) {\n"                                                                 \
  "  x = max(x, vec3(0.0));\n"                                                              \
  "  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);\n"   \
  "}\n"                                                                                     \
  "vec3 EncodeSrgb(vec3 c) {\n"                                                             \
  "  c = clamp(c, 0.0, 1.0);\n"                                                             \
  "  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));\n" \
  "}\n"

// Physically based sun light (GGX highlight, Schlick Fresnel) with cascaded shadows, sky and
// ground ambient light with a sky reflection for metal, emission, then linear fog. Colours
// arrive linear; the output is linear HDR, or tone mapped and encoded when uDirect is set.
const char* const kLitFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp sampler2DShadow;\n" SP_OUTPUT_FUNCTIONS
    R"(in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec2 uSurface; // roughness, metalness
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uSkyReflection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform int uCascadeCount;
uniform mat4 uShadowMatrix[3];
uniform float uCascadeFar[3];
uniform float uCascadeTexel[3];
uniform float uCascadeBias[3];
uniform int uShadowTaps;
uniform vec2 uAtlasTexel;
uniform float uExposure;
uniform int uDirect;
out vec4 fragColor;
const float kPi = 3.14159265;

float ShadowTap(vec3 p, vec2 offset, vec2 lo, vec2 hi) {
  vec2 uv = clamp(p.xy + offset * uAtlasTexel, lo, hi);
  return texture(uShadowMap, vec3(uv, p.z));
}

// 1 in full sun, 0 in shadow; filtered over a few texels, fading out at the shadow distance.
float SunShadow(vec3 n, float nDotL) {
  if (uCascadeCount == 0) return 1.0;
  float depth = dot(vWorld - uCameraPosition, uCameraForward);
  int c = -1;
  for (int i = 0; i < 3; ++i) {
    if (i < uCascadeCount && depth <= uCascadeFar[i]) { c = i; break; }
  }
  if (c < 0) return 1.0;
  // Pushed out along the normal by about a texel, more on surfaces at a grazing angle:
  // removes acne without moving the shadow away from its caster.
  float texel = uCascadeTexel[c];
  vec3 p = vWorld + n * texel * (0.6 + 1.2 * (1.0 - nDotL));
  vec4 s = uShadowMatrix[c] * vec4(p, 1.0);
  vec3 q = s.xyz / s.w;
  if (q.z >= 1.0) return 1.0;
  float tiles = float(uCascadeCount);
  q.x = (q.x + float(c)) / tiles;
  q.z -= uCascadeBias[c];
  vec2 lo = vec2(float(c) / tiles, 0.0) + uAtlasTexel * 1.5;
  vec2 hi = vec2(float(c + 1) / tiles, 1.0) - uAtlasTexel * 1.5;
  float lit;
  if (uShadowTaps >= 9) {
    lit = 0.0;
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x) lit += ShadowTap(q, vec2(float(x), float(y)), lo, hi);
    lit /= 9.0;
  } else {
    lit = 0.25 * (ShadowTap(q, vec2(-0.5, -0.5), lo, hi) + ShadowTap(q, vec2(0.5, -0.5), lo, hi) +
                  ShadowTap(q, vec2(-0.5, 0.5), lo, hi) + ShadowTap(q, vec2(0.5, 0.5), lo, hi));
  }
  float last = uCascadeFar[uCascadeCount - 1];
  return mix(lit, 1.0, smoothstep(last * 0.85, last, depth));
}

// The split-sum environment term, fitted (no lookup texture).
vec3 EnvironmentBrdf(vec3 f0, float roughness, float nDotV) {
  const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
  const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
  vec4 r = roughness * c0 + c1;
  float a004 = min(r.x * r.x, exp2(-9.28 * nDotV)) * r.x + r.y;
  vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
  return f0 * ab.x + ab.y;
}

void main() {
  vec4 albedo = texture(uTexture, vUv) * uColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -normalize(uLightDirection);
  vec3 v = normalize(uCameraPosition - vWorld);
  float roughness = clamp(uSurface.x, 0.05, 1.0);
  float metal = clamp(uSurface.y, 0.0, 1.0);
  float nDotL = max(dot(n, l), 0.0);
  float nDotV = max(dot(n, v), 1e-3);
  vec3 f0 = mix(vec3(0.04), albedo.rgb, metal);

  vec3 colour = vec3(0.0);
  if (nDotL > 0.0) {
    vec3 h = normalize(l + v);
    float nDotH = max(dot(n, h), 0.0);
    float a = roughness * roughness;
    float a2 = a * a;
    float d = nDotH * nDotH * (a2 - 1.0) + 1.0;
    float distribution = a2 / (kPi * d * d);
    float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    float visibility = 1.0 / ((nDotV * (1.0 - k) + k) * (nDotL * (1.0 - k) + k) * 4.0);
    vec3 fresnel = f0 + (1.0 - f0) * pow(1.0 - max(dot(v, h), 0.0), 5.0);
    vec3 specular = min(distribution * visibility, 64.0) * fresnel * kPi;
    vec3 diffuse = (1.0 - fresnel) * (1.0 - metal) * albedo.rgb;
    colour = (diffuse + specular) * uLightColor * nDotL * SunShadow(n, nDotL);
  }
  // Sky light from above, the ground's bounce from below; a blurred sky in reflections.
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 r = reflect(-v, n);
  vec3 sharpSky = mix(uGroundAmbient, uSkyReflection, smoothstep(-0.15, 0.35, r.y));
  vec3 environment = mix(sharpSky, ambient, roughness * roughness);
  vec3 envSpecular = EnvironmentBrdf(f0, roughness, nDotV);
  colour += albedo.rgb * (1.0 - metal) * ambient * (1.0 - envSpecular) + environment * envSpecular;
  colour += uEmission;

  float distance = length(vWorld - uCameraPosition);
  float fog = uFog.z * clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  colour = mix(colour, uFogColor, fog);
  if (uDirect == 1) colour = EncodeSrgb(Filmic(colour * uExposure));
  fragColor = vec4(colour, albedo.a);
}
)";

// Depth only, from the sun: the shadow casters.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

// The colour written here goes nowhere: ShadowMap draws with its colour output set to GL_NONE, and
// the depth comes from the rasteriser, not from this code. The stage still has to exist, because
// an ES 3.00 program does not link for drawing without a fragment shader. The precision line is
// needed for the same kind of reason, since fragment floats have no default precision in this
// language. No texture is sampled and nothing is discarded, so a caster's shadow follows its
// triangles: a surface whose texture or colour is transparent still throws a full, solid shadow.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() {
  fragColor = vec4(1.0);
}
)";

// One triangle over the whole screen; the fragment finds its view direction.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The zenith colour fading to the fog's haze at the horizon, the sun's disc and its glow, and
// clouds from layered noise on a plane above the world, lit from the sun's side.
const char* const kSkyFragment =
    "#version 300 es\n"
    "precision highp float;\n" SP_OUTPUT_FUNCTIONS
    R"(in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunSize;
uniform float uCloudCover;
uniform float uCloudScale;
uniform float uTime;
uniform float uExposure;
uniform int uDirect;
out vec4 fragColor;

float Hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = Hash(i), b = Hash(i + vec2(1.0, 0.0)), c = Hash(i + vec2(0.0, 1.0)), d = Hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
float Clouds(vec2 p) {
  float sum = 0.0, amplitude = 0.5;
  for (int i = 0; i < 5; ++i) {
    sum += amplitude * Noise(p);
    p = mat2(1.6, 1.2, -1.2, 1.6) * p + vec2(3.1, 1.7);
    amplitude *= 0.5;
  }
  return sum;
}

void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  vec3 sun = normalize(uSunDirection);
  float up = clamp(dir.y, 0.0, 1.0);
  // Haze thickest at the horizon, the zenith colour above; under the horizon only haze.
  vec3 colour = mix(uHorizonColor, uSkyColor, pow(smoothstep(0.0, 0.55, up), 0.7));
  float towardSun = max(dot(dir, sun), 0.0);
  colour += uSunColor * (pow(towardSun, 8.0) * 0.12 + pow(towardSun, 64.0) * 0.25) * step(0.001, uSunSize);

  if (dir.y > 0.0 && uCloudCover > 0.0) {
    vec2 p = dir.xz / (dir.y + 0.12) * (1.4 / max(uCloudScale, 0.05)) + vec2(uTime * 0.004, uTime * 0.0015);
    float density = Clouds(p);
    float amount = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.3, density);
    // Denser towards the sun's side means darker underneath.
    float shade = Clouds(p + sun.xz * 0.08);
    float light = clamp(0.55 + (density - shade) * 3.0, 0.25, 1.0);
    vec3 cloud = mix(uHorizonColor * 0.7, uSunColor * 0.55 + uSkyColor * 0.35, light) + uSunColor * pow(towardSun, 6.0) * 0.3;
    amount *= smoothstep(0.0, 0.18, dir.y); // thinned into the haze near the horizon
    colour = mix(colour, cloud, amount * 0.9);
  }
  // The disc, softened at its rim; bright enough to glow.
  float cosSize = cos(0.0095 * uSunSize);
  float disc = smoothstep(cosSize, mix(cosSize, 1.0, 0.3), dot(dir, sun)) * step(0.0, dir.y + 0.02);
  colour += uSunColor * disc * 12.0;
  colour = mix(colour, uHorizonColor, 1.0 - smoothstep(-0.02, 0.02, dir.y));
  if (uDirect == 1) colour = EncodeSrgb(Filmic(colour * uExposure));
  fragColor = vec4(colour, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix, and the quads must be turned
// to face the camera before they are uploaded. Colour sits in slot 7 because a mat4 at slot 3
// takes four slots, 3 to 6, in the mesh programs. It passes through unchanged to the fragment
// stage, which does the conversion: with uDirect 0 and uGlow 2, a painted 0.5 under a white texel
// becomes 0.5 to the power 2.2, about 0.22, then about 0.44; with uDirect 1 it stays 0.5. Alpha is
// never converted, and neither fog nor scene light is applied.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Vertex colours are painted (sRGB): made linear for the HDR target, and additive ones
// (flashes, fire, sparks) pushed above white so they bloom. Left as they are when drawing
// straight to the screen.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uGlow;
uniform int uDirect;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (uDirect == 0) c.rgb = pow(c.rgb, vec3(2.2)) * uGlow;
  fragColor = c;
}
)";

// Window pixels (origin top left, y down) to clip space.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texel times the vertex colour, with no exposure, tone curve or encoding, so UI colours reach
// the target exactly as painted. That is only right on a target that already holds screen-ready
// colour; drawn into the linear scene they would be tone mapped along with it. A white texel
// leaves the vertex colour as it is, so plain boxes and textured pictures can share this program.
// Placement is settled in the vertex stage: on a 1280 by 720 screen, pixel (320, 180) lands at
// clip position (-0.5, 0.5), and depth is 0 throughout, so overlapping elements rely on draw
// order.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

} // namespace sp::shaders
