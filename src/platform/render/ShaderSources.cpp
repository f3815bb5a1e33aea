/*
 * Holds the GLSL text that ShaderProgram::Build can compile, as vertex and fragment pairs joined
 * by their in and out names. The attribute locations are written as plain numbers and must agree
 * with the slot constants in the header: 0 position, 1 normal, 2 uv, 3 model, 7 colour. The model
 * matrix takes four slots, 3 to 6, which is why colour sits at 7. Each #version line must stay
 * directly after the opening of its raw string, because GLSL ES 3.00 requires it on the first
 * line.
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

// Lambert diffuse from one sun, sky-tinted ambient, a small Blinn highlight, linear fog.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(uTexture, vUv) * uColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toLight = -normalize(uLightDirection);
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 halfway = normalize(toLight + toEye);
  float highlight = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), 32.0) * 0.18 : 0.0;
  vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
  vec3 colour = albedo.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight;
  float distance = length(vWorld - uCameraPosition);
  float fog = uFog.z * clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(colour, uFogColor, fog), albedo.a);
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

// Takes the pixel's point on the far plane back to world space, divides by w, and subtracts the
// camera position to get the view ray. The blend is half sky, half horizon at dir.y = 0.215,
// midway between -0.02 and 0.45. Below the horizon the darkening grows until dir.y = -0.25: at
// -0.125 the colour is multiplied by 0.925, and from -0.25 down by 0.85.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = smoothstep(-0.02, 0.45, dir.y);
  vec3 colour = mix(uHorizonColor, uSkyColor, up);
  // A slightly darker haze under the horizon, where the ground would be.
  colour *= dir.y < 0.0 ? mix(1.0, 0.85, clamp(-dir.y * 4.0, 0.0, 1.0)) : 1.0;
  fragColor = vec4(colour, 1.0);
}
)";

// Positions must already be in world space, as there is no model matrix here; each vertex brings
// its own colour instead of a uniform, so particles of different tints can share a draw.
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

// Colour is not multiplied by alpha, so a texture with straight alpha gives a straight alpha
// result: texel (1, 1, 1, 0.5) times colour (1, 0.5, 0, 0.8) gives (1, 0.5, 0, 0.4).
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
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

// A white texel leaves the vertex colour unchanged, so plain filled shapes can use this program
// with a white texture.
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
