#include "ui/FontFace.hpp"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace sp::ui {

FontFace::FontFace(std::string path) : path_(std::move(path)) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    error_ = "cannot open the file";
    return;
  }
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (data_.empty()) {
    error_ = "the file is empty";
    return;
  }
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  auto info = std::make_unique<stbtt_fontinfo>();
  if (offset < 0 || !stbtt_InitFont(info.get(), data_.data(), offset)) {
    error_ = "not a TrueType font";
    return;
  }
  info_ = std::move(info);
}

FontFace::~FontFace() = default;

float FontFace::ScaleForEm(float pixels) const { return info_ ? stbtt_ScaleForMappingEmToPixels(info_.get(), pixels) : 0.0f; }

} // namespace sp::ui
