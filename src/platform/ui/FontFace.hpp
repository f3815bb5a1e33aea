#pragma once
// One TrueType font file read into memory and opened with stb_truetype.

#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace sp::ui {

class FontFace {
public:
  // Read and open the file; a failure leaves the face unloaded with a reason in error().
  explicit FontFace(std::string path);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  [[nodiscard]] bool Loaded() const { return info_ != nullptr; }
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] const std::string& error() const { return error_; }
  // The stb handle; only valid while Loaded().
  [[nodiscard]] const stbtt_fontinfo& info() const { return *info_; }
  // Scale from font units to pixels for an em of this many pixels.
  [[nodiscard]] float ScaleForEm(float pixels) const;

private:
  std::string path_;
  std::string error_;
  std::vector<unsigned char> data_; // stb reads the font from this buffer for its whole life
  std::unique_ptr<stbtt_fontinfo> info_;
};

} // namespace sp::ui
