/*
 * Turns the XML text of a particle library into emitter descriptions with ready-made lookup
 * tables. readLibrary walks the parsed tree and makes a Reader for an emitter or layer element;
 * the Reader writes attributes into fields that already hold their defaults, so a missing or
 * malformed attribute leaves the default in place. Once a layer's attributes are read, buildTables
 * samples its life curves into fixed arrays, so the simulation can index them instead of searching
 * keys. An unusable document or emitter name throws Error, while a bad attribute value only warns.
 */
#include "particles/pfParticleFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Platform/pfParticles.h"

namespace pf::particles {

namespace {

constexpr float kDegrees = 0.0174532924f;
constexpr std::size_t kMaxKeys = 32;
constexpr std::uint32_t kMaxParticlesPerLayer = 100000;
constexpr std::uint32_t kMaxBurst = 100000;

// Reads the attributes of one element. Each read goes through get(), which also records the name,
// and checkUnknown() later compares those names with what the element really has. It keeps
// references to the element and the warning sink, so both must outlive it.
class Reader {
 public:
  Reader(const XmlElement& e, const Warn& warn, const std::string& where)
      : m_e(e), m_warn(warn), m_where(where) {}

  void warn(const std::string& what) const {
    if (m_warn)
      m_warn("(WW) particle library line " + std::to_string(m_e.line) + " (" + m_where +
             "): " + what);
  }
  const std::string* get(const char* name) {
    m_known.push_back(name);
    return m_e.find(name);
  }
  // The whole text must be one finite number, with spaces allowed around it: " 12 " passes, "12px"
  // and "" fail. from_chars ignores the locale but accepts "inf" and "nan", hence the isfinite
  // test. `out` changes only on success.
  static bool number(const std::string& text, float& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && *b == ' ') ++b;
    float v = 0.0f;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p == b || !std::isfinite(v)) return false;
    while (p < e && *p == ' ') ++p;
    if (p != e) return false;
    out = v;
    return true;
  }
  // A number within [lo, hi]; anything else warns and keeps `out`.
  void real(const char* name, float& out, float lo, float hi, float scale = 1.0f) {
    const std::string* text = get(name);
    if (!text) return;
    float v = 0.0f;
    if (!number(*text, v)) return warn(std::string(name) + ": not a number: \"" + *text + "\"");
    if (v < lo || v > hi) {
      warn(std::string(name) + ": " + *text + " is out of range, clamped");
      v = std::clamp(v, lo, hi);
    }
    // The limits apply to the value as written in the file, before scaling, so angles are checked
    // in degrees and stored in radians. A default left in `out` is never scaled and must already
    // be in the stored unit.
    out = v * scale;
  }
  // Goes through real() starting from the current value, so a missing or bad attribute gives the
  // old count back. Fractions are cut off: "2.7" becomes 2. A float holds whole numbers exactly up
  // to 16777216, well above the limits used here.
  void count(const char* name, std::uint32_t& out, std::uint32_t lo, std::uint32_t hi) {
    float v = static_cast<float>(out);
    real(name, v, static_cast<float>(lo), static_cast<float>(hi));
    out = static_cast<std::uint32_t>(v);
  }
  // Read as a number from 0 to 1, where anything but 0 is true; words such as "true" only warn and
  // keep the old value.
  void flag(const char* name, bool& out) {
    float v = out ? 1.0f : 0.0f;
    real(name, v, 0.0f, 1.0f);
    out = v != 0.0f;
  }
  void word(const char* name, std::string& out) {
    if (const std::string* text = get(name)) out = *text;
  }
  // Keys "t:v t:v ..." with t ascending in 0..1, or one value.
  void curve(const char* name, Curve& out, float lo, float hi, float scale = 1.0f) {
    const std::string* text = get(name);
    if (!text) return;
    // Built aside and moved into `out` only when every key has passed, so one bad key leaves the
    // previous curve whole. The cleared vectors drop the key that Curve's constructor puts in.
    Curve c;
    c.t.clear();
    c.v.clear();
    std::vector<std::string> keys = split(*text);
    if (keys.empty() || keys.size() > kMaxKeys) return warn(std::string(name) + ": bad curve");
    for (const std::string& key : keys) {
      float t = 0.0f, v = 0.0f;
      const std::size_t colon = key.find(':');
      // A lone value without a colon keeps t = 0 and makes a constant curve: "20" is 20
      // everywhere, while "0:10 0.5:20 1:0" gives 15 at 0.25.
      if (colon == std::string::npos && keys.size() == 1) {
        if (!number(key, v)) return warn(std::string(name) + ": bad value \"" + key + "\"");
      } else if (colon == std::string::npos || !number(key.substr(0, colon), t) ||
                 !number(key.substr(colon + 1), v)) {
        return warn(std::string(name) + ": bad key \"" + key + "\"");
      }
      // Equal times are allowed and make a jump: with "0:1 0.5:1 0.5:0 1:0" the curve is 1 up to
      // and including 0.5, and 0 right after it.
      if (t < 0.0f || t > 1.0f || (!c.t.empty() && t < c.t.back()))
        return warn(std::string(name) + ": key times must rise from 0 to 1");
      if (v < lo || v > hi) {
        warn(std::string(name) + ": value " + key + " out of range, clamped");
        v = std::clamp(v, lo, hi);
      }
      c.t.push_back(t);
      c.v.push_back(v * scale);
    }
    out = std::move(c);
  }
  void colors(const char* name, ColorCurve& out) {
    const std::string* text = get(name);
    if (!text) return;
    ColorCurve c;
    std::vector<std::string> keys = split(*text);
    if (keys.empty() || keys.size() > kMaxKeys) return warn(std::string(name) + ": bad curve");
    for (const std::string& key : keys) {
      float t = 0.0f;
      std::string hex = key;
      const std::size_t colon = key.find(':');
      if (colon != std::string::npos) {
        if (!number(key.substr(0, colon), t)) return warn(std::string(name) + ": bad key " + key);
        hex = key.substr(colon + 1);
      }
      unsigned rgb = 0;
      auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), rgb, 16);
      // Exactly six hex digits: the length test refuses short forms and the end pointer test
      // refuses stray characters. "FF8000" becomes r 1.0, g about 0.502, b 0.
      if (hex.size() != 6 || ec != std::errc() || p != hex.data() + hex.size())
        return warn(std::string(name) + ": colour \"" + hex + "\" is not RRGGBB");
      if (t < 0.0f || t > 1.0f || (!c.t.empty() && t < c.t.back()))
        return warn(std::string(name) + ": key times must rise from 0 to 1");
      c.t.push_back(t);
      c.r.push_back(((rgb >> 16) & 0xFF) / 255.0f);
      c.g.push_back(((rgb >> 8) & 0xFF) / 255.0f);
      c.b.push_back((rgb & 0xFF) / 255.0f);
    }
    out = std::move(c);
  }
  // Call this after the last read of the element, since a name not yet asked for through get()
  // would be reported as unknown.
  void checkUnknown() const {
    for (const auto& a : m_e.attributes)
      if (std::find(m_known.begin(), m_known.end(), a.first) == m_known.end())
        warn("unknown attribute \"" + a.first + "\" ignored");
  }

 private:
  // Runs of blanks count as one separator and leave no empty pieces, so a blank text gives an
  // empty list, which the callers refuse as a bad curve.
  static std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
      const std::size_t start = i;
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\n') ++i;
      if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
  }

  const XmlElement& m_e;
  const Warn& m_warn;
  std::string m_where;
  std::vector<std::string> m_known;
};

// Needs at least one key and as many values as times. Before the first key and after the last the
// end values hold; in between, the first key at or after x closes the segment to interpolate.
float sampleChannel(const std::vector<float>& t, const std::vector<float>& v, float x) {
  if (x <= t.front()) return v.front();
  for (std::size_t i = 1; i < t.size(); ++i) {
    if (x <= t[i]) {
      const float span = t[i] - t[i - 1];
      const float f = span > 0.0f ? (x - t[i - 1]) / span : 1.0f;
      return v[i - 1] + (v[i] - v[i - 1]) * f;
    }
  }
  return v.back();
}

// Rounds to the nearest of 256 levels: 0.5 gives 128, and values outside 0..1 are clamped first so
// they can't spill into the neighbouring byte of the packed colour.
std::uint32_t channel(float v) {
  return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Runs after all attributes are read, since the tables are plain copies: a curve changed later
// would not reach them.
void buildTables(LayerDesc& layer) {
  // A layer without a colour attribute has no keys, which sampleChannel can't take, so it gets one
  // white key.
  if (layer.color.t.empty()) {
    layer.color.t = {0.0f};
    layer.color.r = layer.color.g = layer.color.b = {1.0f};
  }
  bool spins = layer.angleVar > 0.0f || layer.spinVar > 0.0f;
  for (int i = 0; i < kLifeSteps; ++i) {
    // Samples the middle of each step, so entry 0 stands for x = 0.0078 and entry 63 for 0.992.
    // The default fade therefore starts at alpha 253 rather than 255.
    const float x = (i + 0.5f) / kLifeSteps;
    layer.sizeTable[i] = layer.size.at(x);
    layer.spinTable[i] = layer.spin.at(x);
    spins = spins || layer.spinTable[i] != 0.0f;
    float a = std::clamp(layer.alpha.at(x), 0.0f, 1.0f);
    float r = sampleChannel(layer.color.t, layer.color.r, x);
    float g = sampleChannel(layer.color.t, layer.color.g, x);
    float b = sampleChannel(layer.color.t, layer.color.b, x);
    // Premultiplied blending adds the source colour as it is, so alpha has to be in the colour
    // already: white at alpha 0.5 becomes 0x80808080.
    if (layer.blend == BlendKind::Premultiplied) r *= a, g *= a, b *= a;
    layer.colorTable[i] = channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
  }
  // Lets the simulation and drawing skip angles altogether, so everything that can turn a particle
  // has to count here: the spin table, spin variation and start angle.
  layer.rotates = spins;
}

LayerDesc readLayer(const XmlElement& e, const Warn& warn, const std::string& emitter) {
  LayerDesc layer;
  layer.line = e.line;
  // In a library file a layer fades from opaque to clear unless told otherwise, unlike the
  // constant alpha of a plain LayerDesc.
  layer.alpha = Curve();
  layer.alpha.t = {0.0f, 1.0f};
  layer.alpha.v = {1.0f, 0.0f};
  Reader r(e, warn, "emitter " + emitter);
  r.count("max", layer.maxParticles, 1, kMaxParticlesPerLayer);
  std::string blend = "normal";
  r.word("blend", blend);
  if (blend == "additive")
    layer.blend = BlendKind::Additive;
  else if (blend == "premultiplied")
    layer.blend = BlendKind::Premultiplied;
  else if (blend != "normal")
    r.warn("blend \"" + blend + "\" unknown, normal used");
  r.word("shape", layer.shape);
  if (layer.shape != "dot" && layer.shape != "square") {
    r.warn("shape \"" + layer.shape + "\" unknown, dot used");
    layer.shape = "dot";
  }
  r.word("atlas", layer.atlas);
  r.word("image", layer.image);
  // One name without the other can't find a picture, so both are cleared; later code then needs to
  // test only the atlas name.
  if (layer.atlas.empty() != layer.image.empty()) {
    r.warn("atlas and image go together; the built-in shape is used");
    layer.atlas.clear();
    layer.image.clear();
  }
  r.flag("animate", layer.animate);
  r.count("burst", layer.burst, 0, kMaxBurst);
  r.curve("rate", layer.rate, 0.0f, 1e6f);
  r.curve("life", layer.life, 0.01f, 600.0f);
  r.real("life_var", layer.lifeVar, 0.0f, 600.0f);
  r.curve("speed", layer.speed, -1e5f, 1e5f);
  r.real("speed_var", layer.speedVar, 0.0f, 1e5f);
  r.real("direction", layer.direction, -3600.0f, 3600.0f, kDegrees);
  r.curve("spread", layer.spread, 0.0f, 360.0f, kDegrees);
  r.curve("size", layer.size, 0.0f, 4096.0f);
  r.real("size_var", layer.sizeVar, 0.0f, 1.0f);
  r.colors("color", layer.color);
  r.curve("alpha", layer.alpha, 0.0f, 1.0f);
  r.curve("spin", layer.spin, -1e5f, 1e5f, kDegrees);
  r.real("spin_var", layer.spinVar, 0.0f, 1e5f, kDegrees);
  r.real("angle_var", layer.angleVar, 0.0f, 360.0f, kDegrees);
  // Both parts must parse and stay within a million either way before either is stored, so gravity
  // is never half set. "0, 98" works because number() skips the space.
  if (const std::string* g = r.get("gravity")) {
    const std::size_t comma = g->find(',');
    float x = 0.0f, y = 0.0f;
    if (comma == std::string::npos || !Reader::number(g->substr(0, comma), x) ||
        !Reader::number(g->substr(comma + 1), y) || std::fabs(x) > 1e6f || std::fabs(y) > 1e6f)
      r.warn("gravity \"" + *g + "\" is not \"x,y\"");
    else
      layer.gravityX = x, layer.gravityY = y;
  }
  r.checkUnknown();
  buildTables(layer);
  return layer;
}

}  // namespace

float Curve::at(float x) const { return sampleChannel(t, v, x); }

std::vector<EmitterDesc> readLibrary(const std::string& text, const Warn& warn) {
  std::unique_ptr<XmlElement> root = parseXml(text);
  if (root->name != "particles")
    throw Error("line " + std::to_string(root->line) +
                ": the document element must be <particles>");
  // A missing version is accepted; a version that is present must be exactly "1".
  if (const std::string* v = root->find("version"); v && *v != "1")
    throw Error("version \"" + *v + "\" is not supported");
  std::vector<EmitterDesc> out;
  for (const auto& child : root->children) {
    if (child->name != "emitter") {
      if (warn)
        warn("(WW) particle library line " + std::to_string(child->line) + ": <" + child->name +
             "> ignored");
      continue;
    }
    EmitterDesc desc;
    desc.line = child->line;
    Reader r(*child, warn, "emitter");
    r.word("name", desc.name);
    if (desc.name.empty())
      throw Error("line " + std::to_string(child->line) + ": an emitter has no name");
    // Emitters are looked up by name later, so a second one of the same name could never be
    // reached.
    for (const EmitterDesc& other : out)
      if (other.name == desc.name)
        throw Error("line " + std::to_string(child->line) + ": emitter \"" + desc.name +
                    "\" is defined twice");
    r.real("duration", desc.duration, 0.01f, 3600.0f);
    r.flag("loop", desc.loop);
    r.checkUnknown();
    for (const auto& layer : child->children) {
      if (layer->name == "layer")
        desc.layers.push_back(readLayer(*layer, warn, desc.name));
      else if (warn)
        warn("(WW) particle library line " + std::to_string(layer->line) + ": <" + layer->name +
             "> ignored");
    }
    if (desc.layers.empty()) r.warn("emitter has no layer and draws nothing");
    out.push_back(std::move(desc));
  }
  if (out.empty()) throw Error("the library holds no emitter");
  return out;
}

}  // namespace pf::particles
