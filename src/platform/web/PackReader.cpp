/*
 * Turns the bytes of a level pack into a PackData and back again. Read checks the header through
 * one Cursor, then walks the payload with a second: the counted pictures, then the counted
 * templates, whose nodes ReadNode takes one at a time. A broken rule throws BadPack from whatever
 * depth it is found at, and Read alone catches it and turns it into the error text. Write emits
 * the same fields in the same order without checks, so a change to the layout has to be made on
 * both sides together.
 */
#include "web/PackReader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <stdexcept>

#include "web/Png.hpp"

namespace sp::web {

namespace {
constexpr char kMagic[4] = {'S', 'P', 'K', 'B'};
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

struct BadPack : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Walks a span it does not own, so the bytes must outlive both the cursor and the spans Take
// returns. Everything is read through Take, where the bounds check sits.
class Cursor {
public:
  explicit Cursor(std::span<const std::uint8_t> b) : b_(b) {}
  [[nodiscard]] std::size_t left() const { return b_.size() - at_; }
  std::span<const std::uint8_t> Take(std::size_t n, const std::string& what) {
    // Compared with what is left, not by adding n to at_, so a huge n cannot wrap round and pass.
    if (n > left()) throw BadPack(fmt::format("{}: cut short ({} bytes needed, {} left)", what, n, left()));
    auto s = b_.subspan(at_, n);
    at_ += n;
    return s;
  }
  template <class T>
  T Num(const std::string& what) {
    T v;
    // Copied out because a field may start at an address not aligned for T. The bytes are in the
    // machine's own order, as Out::Num writes them.
    std::memcpy(&v, Take(sizeof(T), what).data(), sizeof(T));
    return v;
  }
  float Real(const std::string& what, float lo, float hi, bool openLow = false) {
    const float v = Num<float>(what);
    // NaN compares false with both limits, so the isfinite test is what keeps it out. With openLow
    // the lower limit itself fails too: for 0 to 10, 0 is refused and 0.5 passes.
    if (!std::isfinite(v) || v < lo || v > hi || (openLow && v <= lo))
      throw BadPack(fmt::format("{}: {} is outside {}{}, {}]", what, v, openLow ? "(" : "[", lo, hi));
    return v;
  }
  glm::vec3 Vec3(const std::string& what, float lo, float hi, bool openLow = false) {
    // The braces matter: they fix the evaluation order from left to right, so x, y and z come off
    // the cursor in file order. Parentheses would leave the order open.
    return {Real(what, lo, hi, openLow), Real(what, lo, hi, openLow), Real(what, lo, hi, openLow)};
  }
  std::string Name(const std::string& what) {
    const auto n = Num<std::uint8_t>(what + " name length");
    if (n == 0 || n > PackLimits::kMaxNameLength)
      throw BadPack(fmt::format("{}: name length {} is outside 1..{}", what, n, PackLimits::kMaxNameLength));
    auto s = Take(n, what + " name");
    for (std::uint8_t c : s)
      if (c < 0x20 || c > 0x7e) throw BadPack(what + ": the name holds a byte that is not printable ASCII");
    return {s.begin(), s.end()};
  }

private:
  std::span<const std::uint8_t> b_;
  std::size_t at_ = 0;
};

class Out {
public:
  std::vector<std::uint8_t> bytes;
  template <class T>
  void Num(T v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  void Vec3(glm::vec3 v) {
    Num(v.x);
    Num(v.y);
    Num(v.z);
  }
  void Name(const std::string& s) {
    Num(static_cast<std::uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
};

// What a node's ancestors make of it: how deep it sits, and bounds of its composed scale and
// of how far its origin lies from the template's root, in double so nothing overflows.
struct Composed {
  int depth = 0;
  double scale = 1.0; // the largest factor a unit length can grow by from the node to the root
  double reach = 0.0; // the farthest the node's origin can lie from the root's
};

// Checks each field as it comes, then the node as composed with its parent. On entry composed must
// hold one entry for each earlier node of the same template; on success this node's is added.
PackNode ReadNode(Cursor& c, const std::string& where, int index, std::size_t pictures,
                  std::vector<Composed>& composed) {
  PackNode n;
  n.name = c.Name(where);
  n.parent = c.Num<std::int16_t>(where + " parent");
  if (index == 0 && n.parent != -1) throw BadPack(fmt::format("{}: the root has parent {}, not -1", where, n.parent));
  // Parents come before their children, which rules out cycles and means composed already has the
  // parent's entry.
  if (index > 0 && (n.parent < 0 || n.parent >= index))
    throw BadPack(fmt::format("{}: parent {} is not an earlier node", where, n.parent));
  const Composed parent = index == 0 ? Composed{} : composed[static_cast<std::size_t>(n.parent)];
  const int depth = parent.depth + 1;
  if (depth > PackLimits::kMaxDepth)
    throw BadPack(fmt::format("{}: nested {} deep (at most {})", where, depth, PackLimits::kMaxDepth));
  const float big = PackLimits::kMaxCoordinate;
  n.position = c.Vec3(where + " position", -big, big);
  n.rotation = c.Vec3(where + " rotation", -big, big);
  n.scale = c.Vec3(where + " scale", 0.0f, big, true);
  const auto shape = c.Num<std::uint8_t>(where + " shape");
  if (shape >= static_cast<std::uint8_t>(PackShape::Count))
    throw BadPack(fmt::format("{}: unknown shape {}", where, shape));
  n.shape = static_cast<PackShape>(shape);
  n.size = c.Vec3(where + " size", 0.0f, big, true);
  n.color = {c.Real(where + " colour", 0, 1), c.Real(where + " colour", 0, 1), c.Real(where + " colour", 0, 1),
             c.Real(where + " colour", 0, 1)};
  const auto kind = c.Num<std::uint8_t>(where + " texture kind");
  if (kind >= static_cast<std::uint8_t>(PackTextureKind::Count))
    throw BadPack(fmt::format("{}: unknown texture kind {}", where, kind));
  n.textureKind = static_cast<PackTextureKind>(kind);
  n.texture = c.Num<std::uint16_t>(where + " texture");
  // The value is a procedural number or a picture index depending on the kind; for any other kind
  // it is kept unchecked.
  if (n.textureKind == PackTextureKind::Procedural && n.texture >= static_cast<std::uint16_t>(PackProcedural::Count))
    throw BadPack(fmt::format("{}: unknown procedural texture {}", where, n.texture));
  if (n.textureKind == PackTextureKind::Picture && n.texture >= pictures)
    throw BadPack(fmt::format("{}: picture {} is not in the bundle ({} pictures)", where, n.texture, pictures));
  n.seed = c.Num<std::uint32_t>(where + " seed");
  const auto flags = c.Num<std::uint8_t>(where + " flags");
  if (flags & ~1u) throw BadPack(fmt::format("{}: unknown flags {:#x}", where, flags));
  n.collider = (flags & 1u) != 0;

  // Each value is within its own limits; composed with its ancestors' the node must still lie
  // within the limits, or nested scales would reach infinity unseen.
  const auto largest = [](glm::vec3 v) {
    return std::max(
        {std::abs(static_cast<double>(v.x)), std::abs(static_cast<double>(v.y)), std::abs(static_cast<double>(v.z))});
  };
  Composed mine;
  mine.depth = depth;
  // With a parent at reach 10 and scale 2, a node at (3, 4, 0) has reach 10 + 2 * 5 = 20. If its
  // scale is (1, 3, 1), the composed scale is 2 * 3 = 6, and a shape of size (2, 1, 1) extends to
  // 20 + 6 * 2 = 32.
  mine.reach = parent.reach + parent.scale * std::sqrt(static_cast<double>(n.position.x) * n.position.x +
                                                       static_cast<double>(n.position.y) * n.position.y +
                                                       static_cast<double>(n.position.z) * n.position.z);
  // Taking the largest axis keeps this an upper bound whatever the rotations, so a node may be
  // refused though its exact extent would fit.
  mine.scale = parent.scale * largest(n.scale);
  // A shape's size bounds how far it reaches from its node (edges, radii and heights alike).
  const double extent = mine.reach + (n.shape == PackShape::None ? 0.0 : mine.scale * largest(n.size));
  // Written as a negated <=, so a NaN would be refused as well.
  if (!(mine.scale <= PackLimits::kMaxCoordinate))
    throw BadPack(fmt::format("{}: scale {:g} once composed with its parents' (at most {:g})", where, mine.scale,
                              PackLimits::kMaxCoordinate));
  if (!(extent <= PackLimits::kMaxCoordinate))
    throw BadPack(fmt::format("{}: reaches {:g} units from the template's root once composed (at most {:g})", where,
                              extent, PackLimits::kMaxCoordinate));
  // Pushed whether or not the node has a shape, so that entry i stays node i for later children.
  composed.push_back(mine);
  return n;
}
} // namespace

// Each byte is mixed in before the multiply, and the product wraps modulo 2^64 as unsigned
// arithmetic does. Empty input gives the offset basis.
std::uint64_t PackReader::Checksum(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = kFnvOffset;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= kFnvPrime;
  }
  return h;
}

std::optional<PackData> PackReader::Read(std::span<const std::uint8_t> bytes, std::string& error) {
  try {
    Cursor head(bytes);
    auto magic = head.Take(4, "header");
    if (std::memcmp(magic.data(), kMagic, 4) != 0) throw BadPack("header: not a level-pack bundle (wrong magic)");
    const auto version = head.Num<std::uint32_t>("header");
    if (version != PackLimits::kFormatVersion)
      throw BadPack(fmt::format("header: format version {} (this game reads {})", version, PackLimits::kFormatVersion));
    const auto checksum = head.Num<std::uint64_t>("header");
    const auto size = head.Num<std::uint64_t>("header");
    // An exact match, so both a cut-off bundle and extra bytes at the end are refused before the
    // payload is hashed.
    if (size != head.left())
      throw BadPack(fmt::format("header: the payload should be {} bytes but {} follow", size, head.left()));
    // kHeaderSize must equal what head has consumed, 4 + 4 + 8 + 8 = 24 bytes, or the hash would
    // cover other bytes than the size counts.
    auto payload = bytes.subspan(PackLimits::kHeaderSize);
    if (Checksum(payload) != checksum) throw BadPack("header: the checksum does not match (the bundle is damaged)");

    Cursor c(payload);
    PackData data;
    const auto pictures = c.Num<std::uint16_t>("picture count");
    if (pictures > PackLimits::kMaxTextures)
      throw BadPack(fmt::format("picture count {} is above {}", pictures, PackLimits::kMaxTextures));
    for (std::size_t i = 0; i < pictures; ++i) {
      const std::string where = fmt::format("picture {}", i);
      const auto n = c.Num<std::uint32_t>(where + " size");
      if (n == 0 || n > PackLimits::kMaxTextureBytes)
        throw BadPack(fmt::format("{}: size {} is outside 1..{}", where, n, PackLimits::kMaxTextureBytes));
      auto png = c.Take(n, where);
      int w = 0, h = 0;
      std::string why;
      // Only the PNG's header and chunk lengths are looked at; no pixels are decoded, so a picture
      // that passes here can still fail to decode later.
      if (!Png::Info(png, w, h, why)) throw BadPack(fmt::format("{}: {}", where, why));
      if (w > PackLimits::kMaxTextureSide || h > PackLimits::kMaxTextureSide)
        throw BadPack(fmt::format("{}: {} x {} pixels is above {} x {}", where, w, h, PackLimits::kMaxTextureSide,
                                  PackLimits::kMaxTextureSide));
      data.pixels += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
      if (data.pixels > PackLimits::kMaxPixels)
        throw BadPack(fmt::format("{}: the pictures so far decode to {} pixels, above the {} a pack may hold", where,
                                  data.pixels, PackLimits::kMaxPixels));
      data.pictures.emplace_back(png.begin(), png.end());
    }
    const auto templates = c.Num<std::uint16_t>("template count");
    if (templates < PackLimits::kMinTemplates || templates > PackLimits::kMaxTemplates)
      throw BadPack(fmt::format("template count {} is outside {}..{}", templates, PackLimits::kMinTemplates,
                                PackLimits::kMaxTemplates));
    std::set<std::string> names;
    std::set<std::pair<std::uint16_t, std::uint32_t>> recipes; // distinct procedural textures
    for (std::size_t t = 0; t < templates; ++t) {
      PackTemplate tpl;
      tpl.name = c.Name(fmt::format("template {}", t));
      if (!names.insert(tpl.name).second)
        throw BadPack(fmt::format("template {}: the name \"{}\" is taken", t, tpl.name));
      const auto nodes = c.Num<std::uint16_t>(fmt::format("template {} node count", t));
      if (nodes < 1 || nodes > PackLimits::kMaxNodes)
        throw BadPack(fmt::format("template {}: node count {} is outside 1..{}", t, nodes, PackLimits::kMaxNodes));
      // Started afresh for each template, because parent indexes count from that template's own
      // root.
      std::vector<Composed> composed;
      data.totalNodes += nodes;
      if (data.totalNodes > PackLimits::kMaxTotalNodes)
        throw BadPack(fmt::format("template {}: {} nodes so far, above the {} a pack may hold", t, data.totalNodes,
                                  PackLimits::kMaxTotalNodes));
      for (int i = 0; i < nodes; ++i) {
        const std::string where = fmt::format("template {} node {}", t, i);
        tpl.nodes.push_back(ReadNode(c, where, i, data.pictures.size(), composed));
        const PackNode& n = tpl.nodes.back();
        // Recipes differ by texture or by seed: nodes with (2, 7), (2, 7) and (2, 8) count as two.
        // The limit is tested only when the insert added a new one.
        if (n.textureKind == PackTextureKind::Procedural && recipes.insert({n.texture, n.seed}).second &&
            recipes.size() > PackLimits::kMaxRecipes)
          throw BadPack(
              fmt::format("{}: more than {} procedural textures in one pack", where, PackLimits::kMaxRecipes));
      }
      data.templates.push_back(std::move(tpl));
    }
    if (c.left() != 0) throw BadPack(fmt::format("{} bytes follow the last template", c.left()));
    data.recipes = recipes.size();
    return data;
  } catch (const BadPack& e) {
    // Whatever was read so far is dropped with data. Other exceptions, such as running out of
    // memory, pass through to the caller, and error is left untouched on success.
    error = e.what();
    return std::nullopt;
  }
}

// The payload is built first because the header carries its checksum and size. Counts and enum
// values are cast to their field width without a test, so data has to keep within the limits Read
// applies.
std::vector<std::uint8_t> PackReader::Write(const PackData& data) {
  Out p;
  p.Num(static_cast<std::uint16_t>(data.pictures.size()));
  for (const auto& png : data.pictures) {
    p.Num(static_cast<std::uint32_t>(png.size()));
    p.bytes.insert(p.bytes.end(), png.begin(), png.end());
  }
  p.Num(static_cast<std::uint16_t>(data.templates.size()));
  for (const auto& t : data.templates) {
    p.Name(t.name);
    p.Num(static_cast<std::uint16_t>(t.nodes.size()));
    for (const auto& n : t.nodes) {
      p.Name(n.name);
      p.Num(static_cast<std::int16_t>(n.parent));
      p.Vec3(n.position);
      p.Vec3(n.rotation);
      p.Vec3(n.scale);
      p.Num(static_cast<std::uint8_t>(n.shape));
      p.Vec3(n.size);
      p.Num(n.color.r);
      p.Num(n.color.g);
      p.Num(n.color.b);
      p.Num(n.color.a);
      p.Num(static_cast<std::uint8_t>(n.textureKind));
      p.Num(n.texture);
      p.Num(n.seed);
      p.Num(static_cast<std::uint8_t>(n.collider ? 1 : 0));
    }
  }
  Out h;
  h.bytes.insert(h.bytes.end(), kMagic, kMagic + 4);
  h.Num(PackLimits::kFormatVersion);
  h.Num(Checksum(p.bytes));
  h.Num(static_cast<std::uint64_t>(p.bytes.size()));
  h.bytes.insert(h.bytes.end(), p.bytes.begin(), p.bytes.end());
  return h.bytes;
}

} // namespace sp::web
