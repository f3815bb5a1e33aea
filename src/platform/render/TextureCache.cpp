/*
 * Keeps a GL texture for each picture and colour space, and binds it on unit 0 together with a
 * wrapping sampler. Bind asks Get for the texture, Get calls Upload when the entry is new or out
 * of date, and Bind then skips GL calls for names already recorded as bound. Upload, Sweep and
 * Release update that record too. Init has to come first, since the white fallback and both
 * samplers are made there.
 */
#include "render/TextureCache.hpp"

#include <algorithm>
#include <cstring>

namespace sp {

namespace {
constexpr GLenum kMaxAnisotropy = 0x84FE;      // GL_TEXTURE_MAX_ANISOTROPY_EXT
constexpr GLenum kMaxAnisotropyLimit = 0x84FF; // GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT

bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}
} // namespace

TextureCache::~TextureCache() { Release(); }

void TextureCache::Init() {
  // Release and Abandon zero this name, so Init can run again for a new context.
  if (white_) return;
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glGenerateMipmap(GL_TEXTURE_2D);
  glGenSamplers(1, &repeatSampler_);
  glGenSamplers(1, &clampSampler_);
  for (GLuint s : {repeatSampler_, clampSampler_}) {
    const GLint wrap = s == repeatSampler_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  // New samplers start at 1, so an earlier SetAnisotropy choice must be applied again after Init.
  anisotropyLimit_ = 1.0f;
  anisotropy_ = 1.0f;
  if (HasExtension("GL_EXT_texture_filter_anisotropic")) glGetFloatv(kMaxAnisotropyLimit, &anisotropyLimit_);
}

void TextureCache::SetAnisotropy(float samples) {
  // With a limit of 16, a request for 32 becomes 16 and 0 becomes 1. Without the extension the
  // limit stays 1, so the early return below keeps the unsupported parameter from GL.
  const float wanted = std::clamp(samples, 1.0f, std::max(anisotropyLimit_, 1.0f));
  if (wanted == anisotropy_ || !repeatSampler_) return;
  glSamplerParameterf(repeatSampler_, kMaxAnisotropy, wanted);
  anisotropy_ = wanted;
  boundTexture_ = boundSampler_ = 0;
}

void TextureCache::Release() {
  for (auto& map : textures_) {
    for (auto& [key, e] : map)
      if (e.texture) glDeleteTextures(1, &e.texture);
    map.clear();
  }
  if (white_) glDeleteTextures(1, &white_);
  if (repeatSampler_) glDeleteSamplers(1, &repeatSampler_);
  if (clampSampler_) glDeleteSamplers(1, &clampSampler_);
  white_ = repeatSampler_ = clampSampler_ = 0;
  boundTexture_ = boundSampler_ = 0;
}

void TextureCache::Abandon() {
  for (auto& map : textures_) map.clear();
  white_ = repeatSampler_ = clampSampler_ = 0;
  boundTexture_ = boundSampler_ = 0;
}

void TextureCache::Sweep() {
  for (auto& map : textures_)
    for (auto it = map.begin(); it != map.end();) {
      if (it->second.owner.expired()) {
        if (it->second.texture) glDeleteTextures(1, &it->second.texture);
        // GL drops a deleted texture's binding and may hand its name out again, so the record must
        // not keep it.
        if (boundTexture_ == it->second.texture) boundTexture_ = 0;
        it = map.erase(it);
      } else {
        ++it;
      }
    }
}

GLuint TextureCache::Get(const ImagePtr& image, bool srgb) {
  // The size check keeps glTexImage2D from reading past the pixels: 256x256 needs 262144 bytes.
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4)
    return white_;
  Entry& e = textures_[srgb ? 1 : 0][image.get()];
  // An expired owner also catches a new picture allocated at a dead one's address, where the
  // pointer key and even the version could match.
  if (e.owner.expired() || e.version != image->version || e.texture == 0) {
    Upload(e, *image, srgb);
    e.owner = image;
  }
  return e.texture;
}

void TextureCache::Upload(Entry& e, const Image& image, bool srgb) {
  if (!e.texture) glGenTextures(1, &e.texture);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  boundTexture_ = e.texture;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up top row first, so v = 0 samples the picture's top, as the meshes and the UI expect.
  glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, image.width, image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  e.version = image.version;
  ++uploads_;
}

void TextureCache::Bind(const ImagePtr& image, bool repeat) {
  // Get runs before the comparison because an upload changes boundTexture_; a fresh upload then
  // needs no second bind.
  const GLuint tex = Get(image, repeat);
  if (tex != boundTexture_) {
    glBindTexture(GL_TEXTURE_2D, tex);
    boundTexture_ = tex;
  }
  const GLuint sampler = repeat ? repeatSampler_ : clampSampler_;
  if (sampler != boundSampler_) {
    glBindSampler(0, sampler);
    boundSampler_ = sampler;
  }
}

} // namespace sp
