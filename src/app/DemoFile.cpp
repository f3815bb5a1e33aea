/*
 * Turns recorded frames into the compact demo format and back, and decides whether a demo fits
 * this build and content. DemoWriter and ReadDemo mirror each other: what the Put functions
 * append, the Reader must take in the same order and width, so a change on one side needs its
 * match on the other. Both sides keep the names of the last table, since a later one may leave
 * them out, so frames can only be read from the start. ReadDemo checks counts before sizing
 * anything by them and answers the first damage with a message instead of a Demo.
 */
#include "app/DemoFile.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/BitCast.hpp"

namespace app {

// The format: the line "strikepoint-demo 1", a line of JSON with the header's fields, then
// one record per frame:
//   varint  (input count << 2) | 1 when a frame time follows | 2 when a table follows
//   [f64]   the frame time
//   inputs  each: u8 kind, u8 mask of the fields present (a b c id id2 x y), then those
//           fields (whole numbers as zigzag varints, reals as their 32 bits)
//   u32     the frame's hash
//   [table] varint count, u8 1 when the names follow (the first table, and whenever they
//           change; else the last table's names hold), [per system: varint length, name],
//           then per system its u64 hash
// Numbers are little-endian.
namespace {
constexpr const char* kMagic = "strikepoint-demo 1";
// A frame holds no more inputs than this, nor a table more systems, in a sound file.
constexpr std::uint64_t kMaxInputs = 1u << 16;
constexpr std::uint64_t kMaxSystems = 1u << 12;
constexpr std::uint64_t kMaxName = 256;

// Seven bits to a byte, lowest first, with the high bit set on each byte but the last: 300 becomes
// 0xAC 0x02. Zero still takes one byte.
void PutVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}
// Moves the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. Unshifted, -1 would fill ten bytes.
std::uint64_t Zig(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
std::int64_t Unzig(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }
// The argument's type alone sets how many bytes go out, eight for a double and four for a uint32,
// so changing a field's type changes the format.
template <class T>
void PutRaw(std::string& out, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.append(b, sizeof(T));
}

// A cursor over bytes it does not own: the string behind the view must outlive it. Each read
// answers false rather than run past the end, and pos_ never exceeds the size, which keeps the
// subtractions in Raw and Bytes from wrapping.
class Reader {
public:
  explicit Reader(std::string_view data) : data_(data) {}
  [[nodiscard]] bool AtEnd() const { return pos_ >= data_.size(); }
  bool Varint(std::uint64_t& v) {
    v = 0;
    // Ten bytes at most, for shifts 0 to 63; a tenth byte with its high bit still set is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos_ >= data_.size()) return false;
      const auto b = static_cast<unsigned char>(data_[pos_++]);
      v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  template <class T>
  bool Raw(T& v) {
    if (data_.size() - pos_ < sizeof(T)) return false;
    std::memcpy(&v, data_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return true;
  }
  bool Bytes(std::size_t n, std::string& out) {
    if (data_.size() - pos_ < n) return false;
    out.assign(data_.substr(pos_, n));
    pos_ += n;
    return true;
  }

private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

void PutInput(std::string& out, const sp::InputRecord& r) {
  // Zero fields are left out: an input with only a and x set has mask 1 | 32 = 33. The reals are
  // tested by their bits, because -0.0 compares equal to zero but must come back with its sign.
  const std::uint8_t mask = (r.a ? 1 : 0) | (r.b ? 2 : 0) | (r.c ? 4 : 0) | (r.id ? 8 : 0) | (r.id2 ? 16 : 0) |
                            (sp::BitCast<std::uint32_t>(r.x) ? 32 : 0) | (sp::BitCast<std::uint32_t>(r.y) ? 64 : 0);
  out.push_back(static_cast<char>(r.kind));
  out.push_back(static_cast<char>(mask));
  if (mask & 1) PutVarint(out, Zig(r.a));
  if (mask & 2) PutVarint(out, Zig(r.b));
  if (mask & 4) PutVarint(out, Zig(r.c));
  if (mask & 8) PutVarint(out, Zig(r.id));
  if (mask & 16) PutVarint(out, Zig(r.id2));
  if (mask & 32) PutRaw(out, r.x);
  if (mask & 64) PutRaw(out, r.y);
}

bool ReadInput(Reader& in, sp::InputRecord& r) {
  std::uint8_t kind = 0, mask = 0;
  if (!in.Raw(kind) || !in.Raw(mask)) return false;
  // Kinds outside the range are refused before the cast, and so is bit 0x80, which PutInput never
  // sets.
  if (kind < static_cast<std::uint8_t>(sp::InputRecordKind::Key) ||
      kind > static_cast<std::uint8_t>(sp::InputRecordKind::MouseCapture) || (mask & 0x80))
    return false;
  r.kind = static_cast<sp::InputRecordKind>(kind);
  std::uint64_t v = 0;
  // An absent field counts as success and keeps the record's initial value. The calls below must
  // follow the order in which PutInput writes the fields.
  const auto whole = [&](int bit, auto& field) {
    if (!(mask & bit)) return true;
    if (!in.Varint(v)) return false;
    field = static_cast<std::remove_reference_t<decltype(field)>>(Unzig(v));
    return true;
  };
  if (!whole(1, r.a) || !whole(2, r.b) || !whole(4, r.c) || !whole(8, r.id) || !whole(16, r.id2)) return false;
  if ((mask & 32) && !in.Raw(r.x)) return false;
  if ((mask & 64) && !in.Raw(r.y)) return false;
  return true;
}

nlohmann::json HeaderJson(const DemoHeader& h) {
  return {{"version", h.version}, {"content", h.content}, {"seed", h.seed},   {"level", h.level},
          {"skill", h.skill},     {"frame", h.frame},     {"clock", h.clock}, {"headless", h.headless},
          {"width", h.width},     {"height", h.height}};
}
} // namespace

std::string ContentHash(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // By name, so the order of the folder listing does not matter.
  std::sort(files.begin(), files.end());
  sp::StateHasher h;
  for (const auto& f : files) {
    // The path is taken relative to `dir`, with forward slashes, so the same content in another
    // folder gives the same hash.
    h.Add(std::filesystem::relative(f, dir, ec).generic_string());
    std::ifstream in(f, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    h.Add(bytes);
  }
  return fmt::format("{:016x}", h.value());
}

DemoWriter::DemoWriter(const std::filesystem::path& path, const DemoHeader& header)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) return;
  // dump() without an indent escapes line breaks inside strings, so the header stays on one line;
  // ReadDemo takes the next line break as its end.
  out_ << kMagic << '\n' << HeaderJson(header).dump() << '\n';
  out_.flush();
}

void DemoWriter::Write(const DemoFrame& frame) {
  if (!out_) return;
  std::string buf;
  // Three inputs with a frame time and no table give 3 << 2 | 1 = 13; ReadDemo gets the count back
  // as 13 >> 2 and the flags from the low two bits.
  PutVarint(buf, (static_cast<std::uint64_t>(frame.inputs.size()) << 2) | (frame.dt ? 1 : 0) | (frame.all ? 2 : 0));
  if (frame.dt) PutRaw(buf, *frame.dt);
  for (const sp::InputRecord& r : frame.inputs) PutInput(buf, r);
  PutRaw(buf, frame.hash);
  if (frame.all) {
    const auto& all = *frame.all;
    // names_ starts empty, so a first table with any system in it brings its names. Order counts
    // too, as hashes are matched to names by position alone.
    const bool sameNames = std::equal(all.begin(), all.end(), names_.begin(), names_.end(),
                                      [](const sp::SystemHash& a, const std::string& b) { return a.name == b; });
    PutVarint(buf, all.size());
    buf.push_back(sameNames ? 0 : 1);
    if (!sameNames) {
      names_.clear();
      for (const sp::SystemHash& s : all) {
        PutVarint(buf, s.name.size());
        buf += s.name;
        names_.push_back(s.name);
      }
    }
    for (const sp::SystemHash& s : all) PutRaw(buf, s.hash);
  }
  out_.write(buf.data(), static_cast<std::streamsize>(buf.size()));
  if (frame.all) out_.flush();
}

std::variant<Demo, std::string> ReadDemo(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fmt::format("cannot read the demo {}", path.string());
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t firstEnd = data.find('\n');
  // The whole first line is compared, so "strikepoint-demo 10" does not pass for format 1.
  if (firstEnd == std::string::npos || data.compare(0, firstEnd, kMagic) != 0)
    return fmt::format("{} is not a strikepoint demo", path.string());
  const std::size_t headerEnd = data.find('\n', firstEnd + 1);
  if (headerEnd == std::string::npos) return fmt::format("the demo {} ends inside its header", path.string());
  Demo demo;
  try {
    const auto j = nlohmann::json::parse(data.substr(firstEnd + 1, headerEnd - firstEnd - 1));
    DemoHeader& h = demo.header;
    h.version = j.at("version").get<std::string>();
    h.content = j.at("content").get<std::string>();
    h.seed = j.at("seed").get<std::uint64_t>();
    h.level = j.at("level").get<int>();
    h.skill = j.at("skill").get<float>();
    h.frame = j.at("frame").get<double>();
    h.clock = j.at("clock").get<std::int64_t>();
    h.headless = j.at("headless").get<bool>();
    // Unlike at(), value() does not throw on a missing key: a header without a size keeps
    // 1280x720.
    h.width = j.value("width", h.width);
    h.height = j.value("height", h.height);
    if (h.width < 64 || h.width > 16384 || h.height < 64 || h.height > 16384)
      return fmt::format("the demo {} has a window of {}x{}", path.string(), h.width, h.height);
    if (h.level < 0 || h.level >= 30) return fmt::format("the demo {} names level {}", path.string(), h.level);
    if (!(h.frame > 0.0 && h.frame <= 1.0))
      return fmt::format("the demo {} has a frame time of {} s", path.string(), h.frame);
  } catch (const std::exception& e) {
    return fmt::format("the demo {} has a damaged header: {}", path.string(), e.what());
  }
  Reader r(std::string_view(data).substr(headerEnd + 1));
  std::vector<std::string> names; // of the last table
  while (!r.AtEnd()) {
    DemoFrame f;
    const std::size_t index = demo.frames.size();
    std::uint64_t head = 0;
    // The limit comes before the resize below, so a damaged count cannot ask for a huge
    // allocation.
    if (!r.Varint(head) || (head >> 2) > kMaxInputs)
      return fmt::format("the demo {} is damaged at frame {}", path.string(), index + 1);
    if (head & 1) {
      double dt = 0;
      // Any eight bytes can arrive here as a double; the negated range also refuses a NaN, for
      // which both comparisons are false.
      if (!r.Raw(dt) || !(dt >= 0.0 && dt <= 1.0))
        return fmt::format("the demo {} is damaged at frame {}", path.string(), index + 1);
      f.dt = dt;
    }
    f.inputs.resize(head >> 2);
    for (sp::InputRecord& in : f.inputs)
      if (!ReadInput(r, in)) return fmt::format("the demo {} is damaged at frame {}", path.string(), index + 1);
    if (!r.Raw(f.hash)) return fmt::format("the demo {} is damaged at frame {}", path.string(), index + 1);
    if (head & 2) {
      std::uint64_t n = 0;
      if (!r.Varint(n) || n > kMaxSystems)
        return fmt::format("the demo {} is damaged at frame {}", path.string(), index + 1);
      std::uint8_t named = 0;
      // Without names the count must match the last table's, since names[i] is read below for
      // every i under n. Before any named table only n = 0 passes.
      if (!r.Raw(named) || named > 1 || (!named && n != names.size()))
        return fmt::format("the demo {} is damaged at frame {}", path.string(), index + 1);
      if (named) {
        names.assign(n, {});
        for (std::string& name : names) {
          std::uint64_t len = 0;
          if (!r.Varint(len) || len > kMaxName || !r.Bytes(len, name))
            return fmt::format("the demo {} is damaged at frame {}", path.string(), index + 1);
        }
      }
      sp::StateHashes all(n);
      for (std::uint64_t i = 0; i < n; ++i) {
        all[i].name = names[i];
        if (!r.Raw(all[i].hash)) return fmt::format("the demo {} is damaged at frame {}", path.string(), index + 1);
      }
      f.all = std::move(all);
    }
    demo.frames.push_back(std::move(f));
  }
  return demo;
}

std::optional<std::string> RefuseDemo(const DemoHeader& header, const std::string& version,
                                      const std::string& content) {
  // The version is compared first, so a demo that differs in both respects is refused for its
  // version.
  if (header.version != version)
    return fmt::format("the demo was recorded by strikepoint {}; this is {}, which cannot replay it", header.version,
                       version);
  if (header.content != content)
    return fmt::format("the demo was recorded on other content (content {}, here {}); it cannot be replayed here",
                       header.content, content);
  return std::nullopt;
}

} // namespace app
