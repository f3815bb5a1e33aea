#pragma once
// Pictures on the GPU: uploaded with mipmaps on first use, again when the picture's version
// changes, freed once nobody holds the picture. Wrapping is chosen per draw with two sampler
// objects (repeat for the world, clamp for the UI), so one upload serves both. Needs a
// current GL context.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/Image.hpp"
#include "render/Gl.hpp"

namespace sp {

class TextureCache {
public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Make the samplers and the white fallback; call once the context is current.
  void Init();
  // The texture of the picture (the white one for null or empty pictures), as sRGB colour
  // or as plain values; each use keeps its own upload.
  GLuint Get(const ImagePtr& image, bool srgb = false);
  // Bind the picture to unit 0 with the world's (repeat) or the UI's (clamp) sampler. The
  // world's pictures are colours as painted, read through sRGB decoding (so lighting works
  // on linear values); the UI's and the particles' are used as they are.
  void Bind(const ImagePtr& image, bool repeat);
  // Samples along a slant for the world's pictures (1: plain trilinear; the device's limit caps it).
  void SetAnisotropy(float samples);
  // Someone else bound textures or samplers on unit 0: bind again on the next Bind.
  void ForgetBindings() { boundTexture_ = boundSampler_ = 0; }
  // Free textures of pictures nobody holds any more.
  void Sweep();
  // Free everything (the context is about to go).
  void Release();
  // Forget everything without GL calls (the context is already gone).
  void Abandon();
  // Uploads so far (tests check re-uploads on version changes).
  [[nodiscard]] std::uint64_t Uploads() const { return uploads_; }

private:
  struct Entry {
    GLuint texture = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const Image> owner;
  };
  void Upload(Entry& e, const Image& image, bool srgb);

  std::unordered_map<const Image*, Entry> textures_[2]; // plain, sRGB
  GLuint white_ = 0;
  GLuint repeatSampler_ = 0, clampSampler_ = 0;
  GLuint boundTexture_ = 0, boundSampler_ = 0;
  float anisotropyLimit_ = 1.0f; // 1: not offered here
  float anisotropy_ = 1.0f;
  std::uint64_t uploads_ = 0;
};

} // namespace sp
