#include "render/ShaderSources.hpp"

namespace sp::shaders {

// One triangle over the whole target, with texture coordinates 0..1 over the screen.
const char* const kScreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// A 13-tap box-of-boxes downsample; on the first step only what is brighter than the
// threshold passes (a soft knee, so the glow does not switch on at one value), and each
// block's weight falls with its brightness so a single hot pixel cannot flicker.
const char* const kBloomDownFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform int uFirst;
uniform float uThreshold;
out vec4 fragColor;
vec3 At(vec2 o) { return texture(uSource, vUv + o * uTexel).rgb; }
vec3 Bright(vec3 c) {
  float peak = max(c.r, max(c.g, c.b));
  float knee = uThreshold * 0.5;
  float soft = clamp(peak - uThreshold + knee, 0.0, 2.0 * knee);
  soft = soft * soft / (4.0 * knee + 1e-4);
  return c * max(soft, peak - uThreshold) / max(peak, 1e-4);
}
vec3 Block(vec3 a, vec3 b, vec3 c, vec3 d) {
  vec3 s = (a + b + c + d) * 0.25;
  if (uFirst == 1) {
    s = Bright(s);
    s /= 1.0 + max(s.r, max(s.g, s.b)) * 0.25;
  }
  return s;
}
void main() {
  vec3 a = At(vec2(-2, -2)), b = At(vec2(0, -2)), c = At(vec2(2, -2));
  vec3 d = At(vec2(-1, -1)), e = At(vec2(1, -1));
  vec3 f = At(vec2(-2, 0)), g = At(vec2(0, 0)), h = At(vec2(2, 0));
  vec3 i = At(vec2(-1, 1)), j = At(vec2(1, 1));
  vec3 k = At(vec2(-2, 2)), l = At(vec2(0, 2)), m = At(vec2(2, 2));
  vec3 sum = Block(d, e, i, j) * 0.5;
  sum += (Block(a, b, f, g) + Block(b, c, g, h) + Block(f, g, k, l) + Block(g, h, l, m)) * 0.125;
  fragColor = vec4(sum, 1.0);
}
)";

// A 3x3 tent upsample, added onto the larger level by the blend state.
const char* const kBloomUpFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uWeight;
out vec4 fragColor;
void main() {
  vec3 s = texture(uSource, vUv + vec2(-1, -1) * uTexel).rgb;
  s += texture(uSource, vUv + vec2(0, -1) * uTexel).rgb * 2.0;
  s += texture(uSource, vUv + vec2(1, -1) * uTexel).rgb;
  s += texture(uSource, vUv + vec2(-1, 0) * uTexel).rgb * 2.0;
  s += texture(uSource, vUv).rgb * 4.0;
  s += texture(uSource, vUv + vec2(1, 0) * uTexel).rgb * 2.0;
  s += texture(uSource, vUv + vec2(-1, 1) * uTexel).rgb;
  s += texture(uSource, vUv + vec2(0, 1) * uTexel).rgb * 2.0;
  s += texture(uSource, vUv + vec2(1, 1) * uTexel).rgb;
  fragColor = vec4(s / 16.0 * uWeight, 1.0);
}
)";

// Ambient occlusion from the depth buffer: view-space positions from depth, the surface's normal
// from its neighbours, then twelve samples in the hemisphere above it on a spiral turned per
// pixel; a sample nearer the camera than the depth there (and within the radius) occludes.
const char* const kAmbientOcclusionFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform highp sampler2D uDepth;
uniform vec2 uTexel;          // of the depth texture
uniform vec4 uProjection;     // x scale, y scale, near, far
uniform float uRadius;        // metres
out vec4 fragColor;
float ViewDepth(float d) {
  float z = d * 2.0 - 1.0;
  return 2.0 * uProjection.z * uProjection.w / (uProjection.w + uProjection.z - z * (uProjection.w - uProjection.z));
}
vec3 ViewAt(vec2 uv) {
  float z = ViewDepth(texture(uDepth, uv).r);
  vec2 ndc = uv * 2.0 - 1.0;
  return vec3(ndc.x * z / uProjection.x, ndc.y * z / uProjection.y, z);
}
void main() {
  // On a depth texel's centre, so the point and its neighbours are where their depths were drawn.
  vec2 uv = (floor(vUv / uTexel) + 0.5) * uTexel;
  float raw = texture(uDepth, uv).r;
  if (raw >= 1.0) { fragColor = vec4(1.0); return; }
  vec3 p = ViewAt(uv);
  vec3 right = ViewAt(uv + vec2(uTexel.x, 0.0)) - p;
  vec3 left = p - ViewAt(uv - vec2(uTexel.x, 0.0));
  vec3 up = ViewAt(uv + vec2(0.0, uTexel.y)) - p;
  vec3 down = p - ViewAt(uv - vec2(0.0, uTexel.y));
  // The smaller difference on each axis, so edges do not bend the normal.
  vec3 dx = abs(right.z) < abs(left.z) ? right : left;
  vec3 dy = abs(up.z) < abs(down.z) ? up : down;
  vec3 n = normalize(cross(dy, dx));
  if (dot(n, p) > 0.0) n = -n; // towards the camera
  float turn = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
  vec3 tangent = normalize(cross(n, abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
  vec3 bitangent = cross(n, tangent);
  float occlusion = 0.0;
  const int kSamples = 12;
  for (int i = 0; i < kSamples; ++i) {
    float t = (float(i) + 0.5) / float(kSamples);
    float angle = turn + float(i) * 2.3999632;
    float r = uRadius * t * t;
    // A point of a disc on the surface, lifted into the hemisphere over it.
    vec3 offset = (tangent * cos(angle) + bitangent * sin(angle)) * r * 0.9 + n * r * 0.45;
    vec3 q = p + offset;
    vec2 at = vec2(q.x * uProjection.x / q.z, q.y * uProjection.y / q.z) * 0.5 + 0.5;
    if (at.x < 0.0 || at.x > 1.0 || at.y < 0.0 || at.y > 1.0) continue;
    float sceneDepth = ViewDepth(texture(uDepth, at).r);
    float inFront = q.z - sceneDepth;
    float range = 1.0 - smoothstep(uRadius * 0.5, uRadius * 2.0, abs(p.z - sceneDepth));
    // Far off, one pixel of depth spans more ground than the radius: the margin grows with it.
    occlusion += step(0.03 + 0.015 * q.z, inFront) * range;
  }
  occlusion *= 1.0 - smoothstep(15.0, 30.0, p.z);
  fragColor = vec4(vec3(1.0 - occlusion / float(kSamples)), 1.0);
}
)";

// A 4x4 box blur of the occlusion (the spiral's per-pixel turn repeats every few pixels).
const char* const kBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
  float sum = 0.0;
  for (int y = -2; y < 2; ++y)
    for (int x = -2; x < 2; ++x) sum += texture(uSource, vUv + (vec2(float(x), float(y)) + 0.5) * uTexel).r;
  fragColor = vec4(vec3(sum / 16.0), 1.0);
}
)";

// The HDR picture plus its glow, exposed, tone mapped (a filmic curve) and encoded to sRGB.
// The luma goes to alpha for the anti-aliasing pass.
const char* const kCompositeFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform sampler2D uOcclusion;
uniform float uBloomStrength;
uniform float uOcclusionStrength;
uniform float uExposure;
out vec4 fragColor;
vec3 Filmic(vec3 x) {
  x = max(x, vec3(0.0));
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
vec3 EncodeSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}
void main() {
  vec3 hdr = texture(uScene, vUv).rgb;
  if (uOcclusionStrength > 0.0) hdr *= mix(1.0, texture(uOcclusion, vUv).r, uOcclusionStrength);
  if (uBloomStrength > 0.0) hdr += texture(uBloom, vUv).rgb * uBloomStrength;
  vec3 c = EncodeSrgb(Filmic(hdr * uExposure));
  fragColor = vec4(c, dot(c, vec3(0.299, 0.587, 0.114)));
}
)";

// Fast approximate anti-aliasing on the tone-mapped picture: find the local edge from the
// luma of the corners, then blend along it, keeping the wider blend only while it stays
// within the neighbourhood's range.
const char* const kFxaaFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
  float nw = texture(uSource, vUv + vec2(-1.0, -1.0) * uTexel).a;
  float ne = texture(uSource, vUv + vec2(1.0, -1.0) * uTexel).a;
  float sw = texture(uSource, vUv + vec2(-1.0, 1.0) * uTexel).a;
  float se = texture(uSource, vUv + vec2(1.0, 1.0) * uTexel).a;
  vec4 centre = texture(uSource, vUv);
  float m = centre.a;
  float lo = min(m, min(min(nw, ne), min(sw, se)));
  float hi = max(m, max(max(nw, ne), max(sw, se)));
  if (hi - lo < max(0.0312, hi * 0.125)) {
    fragColor = vec4(centre.rgb, 1.0);
    return;
  }
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.25 * 0.125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uSource, vUv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uSource, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uSource, vUv - dir * 0.5).rgb + texture(uSource, vUv + dir * 0.5).rgb);
  float lb = dot(b, vec3(0.299, 0.587, 0.114));
  fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

} // namespace sp::shaders
