/*
 * Reads a font file into memory and opens it with stb_truetype, all in the constructor. info_ is
 * set only once every step has succeeded, so a failed face keeps its reason in error_ and scales
 * by 0.
 */
#include "ui/FontFace.hpp"

#include <stb_truetype.h>

#include "core/FileRead.hpp"

namespace sp::ui {

namespace {
// A system font is a few megabytes at most (DejaVu Sans is 0.7 MB).
constexpr std::size_t kMaxFontBytes = 64 * 1024 * 1024;
} // namespace

FontFace::FontFace(std::string path) : path_(std::move(path)) {
  std::string text, error;
  const FileReadResult read = ReadFileCapped(path_, kMaxFontBytes, text, error);
  if (read != FileReadResult::Ok) {
    error_ = read == FileReadResult::Missing ? "cannot open the file" : error;
    return;
  }
  data_.assign(text.begin(), text.end());
  if (data_.empty()) {
    error_ = "the file is empty";
    return;
  }
  // A negative offset means stb recognised no font in the data.
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
  auto info = std::make_unique<stbtt_fontinfo>();
  if (offset < 0 || !stbtt_InitFont(info.get(), data_.data(), offset)) {
    error_ = "not a TrueType font";
    return;
  }
  info_ = std::move(info);
}

// Defaulted here because unique_ptr must see the complete stbtt_fontinfo to delete it.
FontFace::~FontFace() = default;

float FontFace::ScaleForEm(float pixels) const {
  return info_ ? stbtt_ScaleForMappingEmToPixels(info_.get(), pixels) : 0.0f;
}

} // namespace sp::ui
