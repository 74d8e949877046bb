// The particle kit's runtime: library batch, files of prototypes, emitters.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Platform/pfBlockPool.h"
#include "Platform/pfParticlesLibrary.h"
#include "particles/pfParticleFormat.h"

namespace pf::particles {

namespace {

constexpr int kQuadCapacity = 2048;
// Must describe the fields of Vertex in their order: 12 bytes of position, 4 of colour and 8 of
// texture coordinates, together the 24 asserted below.
constexpr std::uint32_t kVertexFlags = kVertexPosition | kVertexColor | kVertexTex1;
constexpr float kMaxSubStep = 1.0f / 30.0f;
constexpr std::uint32_t kMaxFileBytes = 16u * 1024u * 1024u;
constexpr int kBuiltinSize = 32;

struct Vertex {
  float x, y, z;
  std::uint32_t color;
  float u, v;
};
static_assert(sizeof(Vertex) == 24);

// Splitmix64 step: seeds and draws.
std::uint64_t mix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// One picture of an animation: its texture rectangle and its shape. A 64 by 32 picture has halfW
// 0.5 and halfH 0.25, so a particle of size 16 is drawn 16 wide and 8 high.
struct Frame {
  float left = 0, top = 0, right = 1, bottom = 1;
  float halfW = 0.5f, halfH = 0.5f;  // half extents relative to the larger side
};

// What a layer draws with, owned by its file.
struct Shape {
  iTexture* texture = nullptr;  // not owned: the file's built-in or the atlas's
  iAtlas* atlas = nullptr;
  // Never empty: it starts with one frame over the whole texture and is replaced only by a list
  // with entries. The frame arithmetic relies on it when it computes frames - 1.
  std::vector<Frame> frames{Frame{}};
};

// Life is kept as its inverse, so age * invLife gives the share of life used up and a particle
// dies when that reaches 1. The angle changes only in layers whose `rotates` is set.
struct Particle {
  float x, y, vx, vy;
  float age, invLife;
  float angle, spinExtra, sizeScale;
  std::uint32_t frame;
};

// One layer's running state in an emitter.
struct LayerState {
  std::vector<Particle> particles;
  float carry = 0.0f;  // fraction of a particle still to emit
  bool burstDone = false;
};

// Particle arrays and layer lists of emitters that ended, kept for the next
// emitters: a busy battle starts and ends hundreds of emitters a second, and
// each would grow its arrays again from nothing. At most kMaxKept arrays of
// at most kMaxKeptParticles particles are kept. Shared by the library and
// its emitters, so that an emitter outliving its library still has somewhere
// to give back to.
class ParticlePool {
 public:
  std::vector<Particle> take() {
    if (m_free.empty()) return {};
    std::vector<Particle> v = std::move(m_free.back());
    m_free.pop_back();
    return v;
  }
  void give(std::vector<Particle>&& v) {
    // An array that is refused is left untouched with the caller, which then has to free it;
    // giveLayers() does so with its swap.
    if (v.capacity() == 0 || v.capacity() > kMaxKeptParticles || m_free.size() >= kMaxKept) return;
    v.clear();
    m_free.push_back(std::move(v));
  }
  // `count` layers as a new emitter starts them: no particles, nothing
  // carried, the opening burst still to come.
  std::vector<LayerState> takeLayers(std::size_t count) {
    std::vector<LayerState> layers;
    if (!m_freeLayers.empty()) {
      layers = std::move(m_freeLayers.back());
      m_freeLayers.pop_back();
    }
    // The reused list may have had more or fewer layers than this emitter. Every entry is then
    // overwritten, so nothing of the earlier emitter shows through.
    layers.resize(count);
    for (LayerState& l : layers) l = LayerState{take(), 0.0f, false};
    return layers;
  }
  // The particle arrays go back as give() keeps them; the list is kept
  // empty of particles.
  void giveLayers(std::vector<LayerState>&& layers) {
    for (LayerState& l : layers) {
      give(std::move(l.particles));
      // give() may have declined the array, for example one with room for 5000 particles. Swapping
      // with an empty vector frees it, so that a kept list doesn't hold on to large arrays.
      std::vector<Particle>().swap(l.particles);
    }
    if (layers.capacity() != 0 && m_freeLayers.size() < kMaxKept)
      m_freeLayers.push_back(std::move(layers));
  }

 private:
  static constexpr std::size_t kMaxKept = 4096;
  static constexpr std::size_t kMaxKeptParticles = 4096;
  std::vector<std::vector<Particle>> m_free;
  std::vector<std::vector<LayerState>> m_freeLayers;
};

class LibraryImpl;

// Owns the prototypes and, in parallel vectors, the shapes they draw with. Emitters hold
// references into both, so the vectors must not change size after construction, and the file must
// stay alive while its emitters are advanced or drawn.
class FileImpl : public File {
 public:
  FileImpl(LibraryImpl& library, std::vector<EmitterDesc> prototypes)
      : m_library(library), m_prototypes(std::move(prototypes)) {
    // One default Shape per layer exists from the start, so emitters can be created before
    // createTextures(); they see the textures through their reference once those are filled in.
    for (const EmitterDesc& e : m_prototypes) m_shapes.emplace_back(e.layers.size());
  }
  // Goes through destroyTextures(), which flushes the library, so a file must be deleted before
  // its library.
  ~FileImpl() override { destroyTextures(); }
  void createTextures() override;
  void destroyTextures() override;
  int getEmitterCount() const override { return static_cast<int>(m_prototypes.size()); }
  // The pointer refers to the stored name and lasts as long as the file does.
  const char* getEmitterName(int index) const override {
    if (index < 0 || index >= getEmitterCount()) return nullptr;
    return m_prototypes[static_cast<std::size_t>(index)].name.c_str();
  }
  Emitter* createEmitter(const char* name) override;

 private:
  iTexture* builtin(const std::string& shape);

  LibraryImpl& m_library;
  std::vector<EmitterDesc> m_prototypes;
  std::vector<std::vector<Shape>> m_shapes;  // per prototype, per layer
  std::map<std::string, iTexture*> m_builtins;
  bool m_texturesMade = false;
};

// Collects quads from all emitters into one vertex array and draws them in batches of one texture
// and blend mode. Emitters call reserve(), write vertices and commit with queued(). Outside a
// group the quads go straight to the queue; inside one they are held per picture and reordered
// where no overlap would show it, which saves draw calls.
class LibraryImpl : public Library {
 public:
  ~LibraryImpl() override { releaseDeviceObjects(); }
  int getQuadCapacity() const override { return kQuadCapacity; }
  void initialise(iDevice* device, iAtlasLoader* loader) override {
    // Drops the old buffer before the new device is stored. A null device is allowed: quads are
    // then still batched and counted, but drawQueued() draws nothing.
    releaseDeviceObjects();
    m_device = device;
    m_loader = loader;
    m_vertices.assign(static_cast<std::size_t>(kQuadCapacity) * 4, Vertex{});
    if (!m_device) return;
    iVertexBuffer* vb = nullptr;
    const std::int32_t code =
        m_device->createVertexBuffer(&vb, kQuadCapacity * 4, sizeof(Vertex), kVertexFlags);
    if (code < 0 || !vb) {
      delete vb;
      throw DeviceError("Can't create particle vertex buffer", code);
    }
    m_buffer = vb;
  }
  File* loadFile(iFileReader& reader) override {
    if (!reader.isOpen()) throw Error("the particle library file is not open");
    std::string text;
    char chunk[65536];
    for (;;) {
      const std::uint32_t n = reader.read(chunk, sizeof chunk);
      if (n == 0) break;
      // The first test refuses a reader that reports more bytes than the chunk can hold; the
      // second bounds the text before it grows.
      if (n > sizeof chunk || text.size() + n > kMaxFileBytes)
        throw Error("the particle library file is too large");
      text.append(chunk, n);
    }
    return new FileImpl(*this, readLibrary(text, m_sink));
  }
  void flush() override {
    // Held batches go first, as drawHeld() also empties the queue behind them. With none held it
    // returns at once, and drawQueued() handles an ordinary queue.
    drawHeld(m_heldCount);
    drawQueued();
  }
  void flushUnder(const Area& area) override {
    // Outside a group the queue is a single batch and goes out whatever the area is.
    if (!m_grouping) return drawQueued();
    // Held batches are drawn up to the last one the area touches.
    std::size_t checked = 0;
    // Searches from the top down. Everything up to the last touching batch is drawn, since the
    // batches below it must keep their place; those above it don't touch the area and can stay
    // held. `checked` runs on over all batches, so the whole question has one budget.
    for (std::size_t i = m_heldCount; i > 0; --i)
      if (touchesHeld(m_held[i - 1], area, checked)) return drawHeld(i);
  }
  void beginGroup() override {
    // Groups don't nest: a second call changes nothing, and the first endGroup() ends the group.
    if (m_grouping) return;
    // Quads queued before the group lie beneath it, so they have to be drawn before a held batch
    // can be.
    drawQueued();
    m_grouping = true;
  }
  void endGroup() override {
    if (!m_grouping) return;
    m_grouping = false;
    // The last picture is left in the queue undrawn, so quads that follow the group with the same
    // texture and blend can still join its batch.
    for (std::size_t i = 0; i < m_heldCount; ++i) queueHeld(m_held[i]);
    m_heldCount = 0;
  }
  void drawQueued() {
    if (m_queued == 0) return;
    const std::uint32_t n = m_queued;
    // Emptied before the device test, so that without a device or buffer the queue still drains
    // and later quads find room.
    m_queued = 0;
    m_stats.batches++;
    if (!m_device || !m_buffer) return;
    m_buffer->update(m_vertices.data(), 0, n * 4 * sizeof(Vertex));
    m_device->setRenderState(kStateAlphaBlend, 1);
    switch (m_blend) {
      case BlendKind::Normal:
        m_device->setBlendMode(kBlendSrcAlpha, kBlendInvSrcAlpha);
        break;
      case BlendKind::Additive:
        m_device->setBlendMode(kBlendSrcAlpha, kBlendOne);
        break;
      case BlendKind::Premultiplied:
        m_device->setBlendMode(kBlendOne, kBlendInvSrcAlpha);
        break;
    }
    m_device->setTexture(0, m_texture);
    m_device->renderQuads(m_buffer, 0, n);
    m_stats.quadsDrawn += n;
  }
  void releaseDeviceObjects() override {
    // Quads still waiting are thrown away, not drawn; call flush() first to see them. The device
    // pointer stays, but nothing is drawn again until initialise() makes a new buffer.
    m_queued = 0;
    m_heldCount = 0;
    m_grouping = false;
    delete m_buffer;
    m_buffer = nullptr;
  }
  void setOptions(const Options& options) override {
    m_options = options;
    // Restarts the seed series, so the same seed option and the same order of creating emitters
    // give each emitter the same random numbers again.
    m_serial = 0;
  }
  const Options& getOptions() const override { return m_options; }
  void setLogSink(std::function<void(const std::string&)> sink) override {
    m_sink = std::move(sink);
  }
  const Stats& getStats() const override { return m_stats; }

  // Room for up to `want` quads drawn with (texture, blend); returns the
  // first vertex and how many quads fit. Commit with `queued`.
  Vertex* reserve(iTexture* texture, BlendKind blend, std::uint32_t want, std::uint32_t& got) {
    // Outside a group `got` may be less than `want`, so callers loop. The space is not taken until
    // queued() is called, and another reserve() before that would hand out the same vertices.
    if (!m_grouping) return reserveQueued(texture, blend, want, got);
    // Staged, then held quad by quad as `queued` sees where each lies.
    m_stagedTexture = texture;
    m_stagedBlend = blend;
    m_staged.resize(static_cast<std::size_t>(want) * 4);
    // Staging has no fixed capacity, so a group always grants the full request.
    got = want;
    return m_staged.data();
  }
  void queued(std::uint32_t quads) {
    if (m_grouping)
      hold(quads);
    else
      m_queued += quads;
    m_stats.quadsQueued += quads;
  }
  std::uint64_t nextSeed() {
    // The option fills the upper half and a running number the lower: seed 1 gives 0x100000001 for
    // the first emitter and 0x100000002 for the second. mix() then spreads these near neighbours
    // apart.
    std::uint64_t s = (static_cast<std::uint64_t>(m_options.seed) << 32) ^ ++m_serial;
    return mix(s);
  }
  iDevice* device() const { return m_device; }
  iAtlasLoader* loader() const { return m_loader; }
  const std::shared_ptr<ParticlePool>& pool() const { return m_pool; }
  void warn(const std::string& text) const {
    if (m_sink) m_sink(text);
  }

 private:
  // Held batches past this are drawn from the first on; quads checked for
  // cover at most per question, past which a quad counts as covered.
  static constexpr std::size_t kMaxHeldBatches = 64;
  static constexpr std::size_t kMaxCheckedBoxes = 4096;

  // Quads of one `queued` call held in one batch, with the box around them.
  struct Run {
    std::uint32_t first = 0, count = 0;
    Area box;
  };
  // The quads of one picture held while grouping, each with its box; kept
  // (emptied) between groups.
  struct Held {
    // The vectors run in step: boxes[i] belongs to the four vertices from 4 * i, and the runs
    // cover the boxes in order without gaps. A change to one needs the same change to the others.
    iTexture* texture = nullptr;
    BlendKind blend = BlendKind::Normal;
    Area bounds;
    std::vector<Vertex> vertices;
    std::vector<Area> boxes;
    std::vector<Run> runs;
    std::uint64_t lastCall = 0;  // the `queued` call that added the last run
  };

  static bool touches(const Area& a, const Area& b) {
    // Boxes that only share an edge count as touching, so a doubtful case keeps the drawing order.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
  }
  static Area boxOf(const Vertex* v) {
    Area box{v[0].x, v[0].y, v[0].x, v[0].y};
    for (int k = 1; k < 4; ++k) grow(box, Area{v[k].x, v[k].y, v[k].x, v[k].y});
    return box;
  }
  static void grow(Area& box, const Area& other) {
    box.left = std::min(box.left, other.left);
    box.top = std::min(box.top, other.top);
    box.right = std::max(box.right, other.right);
    box.bottom = std::max(box.bottom, other.bottom);
  }

  Vertex* reserveQueued(iTexture* texture, BlendKind blend, std::uint32_t want,
                        std::uint32_t& got) {
    // The queue has one texture and one blend mode, so a change of either sends out what is there
    // before the new picture is noted.
    if (m_queued > 0 && (texture != m_texture || blend != m_blend)) drawQueued();
    if (m_queued >= kQuadCapacity) drawQueued();
    if (m_vertices.empty())
      m_vertices.assign(static_cast<std::size_t>(kQuadCapacity) * 4, Vertex{});
    m_texture = texture;
    m_blend = blend;
    // The queue can't be full here, so any request gets at least one quad and the callers' loops
    // end. With 2000 queued and 100 wanted, 48 fit; the next call finds the buffer full, draws it
    // and grants the other 52.
    got = std::min<std::uint32_t>(want, kQuadCapacity - m_queued);
    return m_vertices.data() + static_cast<std::size_t>(m_queued) * 4;
  }

  // Whether a quad of `held` touches the area; `checked` counts the boxes
  // looked at, and past kMaxCheckedBoxes the answer is yes.
  static bool touchesHeld(const Held& held, const Area& area, std::size_t& checked) {
    // Tests from coarse to fine: the batch, then each run, then single quads. A run's quads are
    // charged to the budget before they are looked at, so a big run is given up without scanning
    // part of it.
    if (!touches(held.bounds, area)) return false;
    for (const Run& run : held.runs) {
      if (++checked > kMaxCheckedBoxes) return true;
      if (!touches(run.box, area)) continue;
      checked += run.count;
      if (checked > kMaxCheckedBoxes) return true;
      for (std::uint32_t i = run.first; i < run.first + run.count; ++i)
        if (touches(held.boxes[i], area)) return true;
    }
    return false;
  }
  bool coversHeld(const Area& area, std::size_t first) const {
    // Looks only at batches from `first` on, which are drawn later than the one the caller wants
    // to add to. If one of them touches the area, adding to the earlier batch would put the new
    // quad beneath it.
    std::size_t checked = 0;
    for (std::size_t i = first; i < m_heldCount; ++i)
      if (touchesHeld(m_held[i], area, checked)) return true;
    return false;
  }

  // The staged quads into the held batches (see beginGroup). The run's box
  // answers for all its quads at once when it touches nothing; else each
  // quad is placed by its own box.
  void hold(std::uint32_t quads) {
    if (quads == 0) return;
    // Counted up before use, so the first call is number 1 and never equals the 0 that a new batch
    // has in lastCall.
    ++m_calls;
    m_stagedBoxes.resize(quads);
    Area runBox = boxOf(m_staged.data());
    for (std::uint32_t i = 0; i < quads; ++i) {
      m_stagedBoxes[i] = boxOf(m_staged.data() + static_cast<std::size_t>(i) * 4);
      grow(runBox, m_stagedBoxes[i]);
    }
    const std::size_t last = lastHeld();
    // With batches A, B held and new quads of A, they may join A if they don't touch B, as the
    // order then makes no visible difference. Otherwise the quads that do touch B need a new A
    // batch after it.
    if (last < m_heldCount && !coversHeld(runBox, last + 1)) return append(last, 0, quads);
    for (std::uint32_t i = 0; i < quads; ++i) {
      // Looked up again for every quad, because openHeld() may have added a batch or drawn the
      // first one, which shifts the indices. Taking the last batch of the picture also keeps its
      // quads in their own order.
      std::size_t at = lastHeld();
      if (at >= m_heldCount || coversHeld(m_stagedBoxes[i], at + 1)) at = openHeld();
      append(at, i, 1);
    }
  }
  // The last held batch of the staged picture; m_heldCount when none.
  std::size_t lastHeld() const {
    for (std::size_t i = m_heldCount; i > 0; --i)
      if (m_held[i - 1].texture == m_stagedTexture && m_held[i - 1].blend == m_stagedBlend)
        return i - 1;
    return m_heldCount;
  }
  // A new, empty batch of the staged picture at the end.
  std::size_t openHeld() {
    // At the limit the oldest batch is drawn to make room. It lies beneath all others, so drawing
    // it early doesn't change the picture.
    if (m_heldCount == kMaxHeldBatches) drawHeld(1);
    if (m_heldCount == m_held.size()) m_held.emplace_back();
    Held& held = m_held[m_heldCount++];
    held.texture = m_stagedTexture;
    held.blend = m_stagedBlend;
    // Slots are reused: clearing keeps their memory for the next batch. The old bounds are left,
    // and append() overwrites them with the first quads.
    held.vertices.clear();
    held.boxes.clear();
    held.runs.clear();
    held.lastCall = 0;
    return m_heldCount - 1;
  }
  // Staged quads [first, first + count) to the end of held batch `at`.
  void append(std::size_t at, std::uint32_t first, std::uint32_t count) {
    Held& held = m_held[at];
    const Vertex* v = m_staged.data() + static_cast<std::size_t>(first) * 4;
    const auto index = static_cast<std::uint32_t>(held.boxes.size());
    held.vertices.insert(held.vertices.end(), v, v + static_cast<std::size_t>(count) * 4);
    held.boxes.insert(held.boxes.end(), m_stagedBoxes.begin() + first,
                      m_stagedBoxes.begin() + first + count);
    Area box = m_stagedBoxes[first];
    for (std::uint32_t i = 1; i < count; ++i) grow(box, m_stagedBoxes[first + i]);
    // An index of 0 means the batch was empty, so its bounds still belong to an earlier use and
    // must be replaced, not grown.
    if (index == 0)
      held.bounds = box;
    else
      grow(held.bounds, box);
    // Quads of one call placed one by one extend that call's run.
    if (held.lastCall == m_calls && !held.runs.empty() &&
        held.runs.back().first + held.runs.back().count == index) {
      held.runs.back().count += count;
      grow(held.runs.back().box, box);
    } else {
      // Quads of another call get a run of their own, so each run box stays close around one
      // emitter layer and touchesHeld() can skip it quickly.
      held.runs.push_back(Run{index, count, box});
    }
    held.lastCall = m_calls;
  }

  // A held batch into the queue: a batch goes out when the picture changes
  // or the buffer is full; the last one stays queued.
  void queueHeld(Held& held) {
    const auto quads = static_cast<std::uint32_t>(held.boxes.size());
    // Copies in as many pieces as the buffer needs: 5000 quads into an empty queue go as 2048,
    // 2048 and 904, with the last piece left waiting.
    for (std::uint32_t done = 0; done < quads;) {
      std::uint32_t got = 0;
      Vertex* v = reserveQueued(held.texture, held.blend, quads - done, got);
      std::copy_n(held.vertices.data() + static_cast<std::size_t>(done) * 4,
                  static_cast<std::size_t>(got) * 4, v);
      m_queued += got;
      done += got;
    }
  }
  // The first `count` held batches drawn now, in order; the rest move up.
  void drawHeld(std::size_t count) {
    if (count == 0) return;
    for (std::size_t i = 0; i < count; ++i) queueHeld(m_held[i]);
    drawQueued();
    // Moves the drawn batches behind those still in use instead of erasing them, so their vectors
    // can be reused. With five in use and two drawn, the order becomes 2, 3, 4, 0, 1 and the count
    // 3.
    std::rotate(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(count),
                m_held.begin() + static_cast<std::ptrdiff_t>(m_heldCount));
    m_heldCount -= count;
  }

  iDevice* m_device = nullptr;
  iAtlasLoader* m_loader = nullptr;
  iVertexBuffer* m_buffer = nullptr;
  std::vector<Vertex> m_vertices;
  bool m_grouping = false;
  std::vector<Held> m_held;  // the first m_heldCount are in use, in drawing order
  std::size_t m_heldCount = 0;
  std::vector<Vertex> m_staged;  // quads rendered in a group, before holding
  std::vector<Area> m_stagedBoxes;
  iTexture* m_stagedTexture = nullptr;
  BlendKind m_stagedBlend = BlendKind::Normal;
  std::uint64_t m_calls = 0;  // `queued` calls in groups so far
  std::uint32_t m_queued = 0;
  iTexture* m_texture = nullptr;
  BlendKind m_blend = BlendKind::Normal;
  Options m_options;
  std::uint64_t m_serial = 0;
  std::function<void(const std::string&)> m_sink;
  Stats m_stats;
  std::shared_ptr<ParticlePool> m_pool = std::make_shared<ParticlePool>();
};

// Simulates and draws one running copy of a prototype. prepare() and move() advance it in small
// steps, and the render calls only read the particles and write quads to the library. The
// description and shapes are shared references; the layer states, the clock and the random state
// are its own.
class EmitterImpl final : public Emitter {
 public:
  EmitterImpl(LibraryImpl& library, const EmitterDesc& desc, const std::vector<Shape>& shapes)
      : m_library(library), m_desc(desc), m_shapes(shapes), m_pool(library.pool()) {
    m_layers = m_pool->takeLayers(desc.layers.size());
    m_rng = library.nextSeed();
  }
  // Touches only the pool, which the emitter shares ownership of, and neither the library nor the
  // file.
  ~EmitterImpl() override { m_pool->giveLayers(std::move(m_layers)); }

  // Ended emitters' storage serves the next ones.
  static void* operator new(std::size_t size) { return BlockPool<EmitterImpl>::allocate(size); }
  static void operator delete(void* p, std::size_t size) {
    BlockPool<EmitterImpl>::release(p, size);
  }

  // Rewinds the clock and lets the opening burst fire again. Position and random state carry on,
  // so a replay starts where the emitter is and differs in detail from the first run.
  void restart() override {
    m_time = 0.0f;
    for (LayerState& l : m_layers) {
      l.particles.clear();
      l.carry = 0.0f;
      l.burstDone = false;
    }
  }
  void prepare(float time, float step, float x, float y, float z, bool emit) override {
    // Stays in force for later move() calls, so an emitter stopped here goes on ageing its
    // particles without adding new ones.
    m_emit = emit;
    advance(step, x, y);
  }
  void move(float time, float step) override { advance(step, m_x, m_y); }
  // Takes the x and y parts of a matrix of three rows of four. It is applied when drawing, so it
  // moves particles that already exist, whereas the offset and direction set below affect only
  // particles born afterwards.
  void setTransform(const float m[12]) override {
    m_a = m[0], m_b = m[1], m_tx = m[3];
    m_c = m[4], m_d = m[5], m_ty = m[7];
  }
  void setOffset(float x, float y, float) override { m_offX = x, m_offY = y; }
  void setDirection(float angle) override { m_direction = angle; }
  bool hasLiveParticles() const override { return liveParticleCount() > 0; }
  std::uint32_t liveParticleCount() const override {
    std::size_t n = 0;
    for (const LayerState& l : m_layers) n += l.particles.size();
    return static_cast<std::uint32_t>(n);
  }
  void renderAll() override {
    for (std::size_t i = 0; i < m_layers.size(); ++i)
      renderLayer(i, static_cast<std::uint32_t>(m_layers[i].particles.size()));
  }
  void renderPart(int limit, int) override {
    if (limit <= 0) return;
    const std::uint32_t total = liveParticleCount();
    // Past this line the limit is below the total, so the total can't be 0 in the division and
    // each layer with particles gets a share smaller than its size.
    if (static_cast<std::uint32_t>(limit) >= total) return renderAll();
    std::uint32_t left = static_cast<std::uint32_t>(limit);
    std::vector<std::uint32_t>& share = m_share;
    share.assign(m_layers.size(), 0);
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
      // Shares are proportional and rounded down, in 64 bits so the product can't overflow. With
      // limit 10 and layers of 30, 10 and 5 particles they are 6, 2 and 1.
      share[i] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(limit) *
                                            m_layers[i].particles.size() / total);
      left -= share[i];
    }
    // Rounding loses less than one quad per layer, so a single pass hands out the rest; in the
    // example above the first layer gets 7.
    for (std::size_t i = 0; i < m_layers.size() && left > 0; ++i) {
      if (share[i] < m_layers[i].particles.size()) share[i]++, left--;
    }
    for (std::size_t i = 0; i < m_layers.size(); ++i) renderLayer(i, share[i]);
  }

 private:
  // The top 24 bits of the draw divided by 2 to the 24th: from 0 up to but not including 1, and
  // each value is exact in a float.
  float unit() { return static_cast<float>(mix(m_rng) >> 40) * (1.0f / 16777216.0f); }
  float signedUnit() { return unit() * 2.0f - 1.0f; }

  void advance(float step, float x, float y) {
    // A new emitter starts where it is first placed, not at the origin: its
    // opening particles must not trail in from (0, 0).
    if (!m_placed) {
      m_x = x, m_y = y;
      m_placed = true;
    }
    // Written as a negation so that a NaN step also ends here. Without elapsed time the emitter
    // just jumps to the new place and leaves no trail.
    if (!(step > 0.0f)) {
      m_x = x, m_y = y;
      return;
    }
    // Long frames are cut up so that motion and emission hardly depend on the frame rate: a step
    // of 0.05 gives 2 sub-steps of 0.025. The cap limits the work after a very long pause.
    const int n = std::min(100000, static_cast<int>(std::ceil(step / kMaxSubStep)));
    const float dt = step / static_cast<float>(n);
    const float x0 = m_x, y0 = m_y;
    for (int i = 1; i <= n; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(n);
      // Each sub-step covers its own part of the way, so a fast emitter leaves an even trail and
      // not a clump at the end.
      subStep(dt, m_x, m_y, x0 + (x - x0) * f, y0 + (y - y0) * f);
      m_x = x0 + (x - x0) * f;
      m_y = y0 + (y - y0) * f;
    }
    // Sets the exact target, so rounding in the interpolation can't build up.
    m_x = x, m_y = y;
  }

  void subStep(float dt, float fromX, float fromY, float toX, float toY) {
    const bool emitting = m_emit && (m_desc.loop || m_time < m_desc.duration);
    // Where the emitter's own curves are read, from 0 to 1. At time 5 with duration 2 a looping
    // emitter is at 0.5, while one that doesn't loop stays at 1.
    const float phase = m_desc.loop ? std::fmod(m_time, m_desc.duration) / m_desc.duration
                                    : std::min(m_time / m_desc.duration, 1.0f);
    for (std::size_t li = 0; li < m_layers.size(); ++li) {
      const LayerDesc& d = m_desc.layers[li];
      LayerState& s = m_layers[li];
      // Move and age.
      auto& ps = s.particles;
      const float gx = d.gravityX * dt, gy = d.gravityY * dt;
      for (std::size_t i = 0; i < ps.size();) {
        Particle& p = ps[i];
        p.age += dt;
        const float t = p.age * p.invLife;
        if (t >= 1.0f) {
          // The last particle fills the gap, which is cheap but changes the drawing order. The
          // index stays put, because the moved particle hasn't been updated in this step yet.
          p = ps.back();
          ps.pop_back();
          continue;
        }
        // Velocity changes before position, so the new speed already counts for this step.
        p.vx += gx;
        p.vy += gy;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        if (d.rotates) {
          const int k = std::min(static_cast<int>(t * kLifeSteps), kLifeSteps - 1);
          p.angle += (d.spinTable[k] + p.spinExtra) * dt;
        }
        ++i;
      }
      // Comes after the ageing loop, so particles already out live to their end when emission
      // stops.
      if (!emitting) continue;
      std::uint32_t count = 0;
      if (!s.burstDone) {
        // Marked as done even if the layer has no room for all of it. The burst comes once per
        // start, also for a looping emitter, until restart() clears the mark.
        s.burstDone = true;
        count += d.burst;
      }
      // Keeps the fraction for the next step, so low rates still emit: rate 50 over 0.025 seconds
      // adds 1.25, which gives 1 particle now and leaves 0.25.
      s.carry += d.rate.at(phase) * dt;
      const float whole = std::floor(s.carry);
      s.carry -= whole;
      count += static_cast<std::uint32_t>(std::min(whole, 1e6f));
      const std::uint32_t room =
          d.maxParticles > ps.size() ? d.maxParticles - static_cast<std::uint32_t>(ps.size()) : 0;
      // Particles over the layer's maximum are dropped and not made up for later, as their whole
      // part has already left `carry`.
      count = std::min(count, room);
      if (count == 0) continue;
      const float life = d.life.at(phase), speed = d.speed.at(phase), spread = d.spread.at(phase);
      const bool headless = m_library.getOptions().headless;
      const std::uint32_t frames = static_cast<std::uint32_t>(m_shapes[li].frames.size());
      for (std::uint32_t k = 0; k < count; ++k) {
        // Spreads the new particles along the way of this sub-step, with the last one at its end:
        // four particles sit at a quarter, half, three quarters and the full distance.
        const float f = static_cast<float>(k + 1) / static_cast<float>(count);
        Particle p{};
        p.x = fromX + (toX - fromX) * f + m_offX;
        p.y = fromY + (toY - fromY) * f + m_offY;
        // Spread is the full opening angle, so a spread of 90 degrees reaches 45 to either side of
        // the direction.
        const float dir = d.direction + m_direction + signedUnit() * 0.5f * spread;
        const float v = speed + signedUnit() * d.speedVar;
        p.vx = std::cos(dir) * v;
        p.vy = std::sin(dir) * v;
        float l = life;
        // Headless emitters use the plain life curve. The random draw is skipped too, so their
        // later random numbers differ from those of a drawn emitter with the same seed.
        if (!headless) l += signedUnit() * d.lifeVar;
        // A variation larger than the life itself could give zero or less; the floor keeps the
        // inverse positive and finite.
        p.invLife = 1.0f / std::max(l, 0.01f);
        p.angle = unit() * d.angleVar;
        p.spinExtra = signedUnit() * d.spinVar;
        p.sizeScale = 1.0f + signedUnit() * d.sizeVar;
        // A still layer picks one picture at random for the particle's whole life. An animated one
        // leaves this at 0, since renderLayer() works the picture out from the age.
        p.frame = (!d.animate && frames > 1)
                      ? std::min(static_cast<std::uint32_t>(unit() * frames), frames - 1)
                      : 0;
        ps.push_back(p);
      }
    }
    // Advanced after all layers, so each of them sees the same phase in a sub-step.
    m_time += dt;
  }

  void renderLayer(std::size_t li, std::uint32_t limit) {
    const LayerDesc& d = m_desc.layers[li];
    const Shape& shape = m_shapes[li];
    const auto& ps = m_layers[li].particles;
    limit = std::min<std::uint32_t>(limit, static_cast<std::uint32_t>(ps.size()));
    const std::uint32_t frames = static_cast<std::uint32_t>(shape.frames.size());
    std::uint32_t done = 0;
    // Repeats because reserve() may grant only part of the quads when the buffer fills up.
    while (done < limit) {
      std::uint32_t got = 0;
      Vertex* v = m_library.reserve(shape.texture, d.blend, limit - done, got);
      for (std::uint32_t i = 0; i < got; ++i, v += 4) {
        const Particle& p = ps[done + i];
        const int k = std::min(static_cast<int>(p.age * p.invLife * kLifeSteps), kLifeSteps - 1);
        const std::uint32_t fi =
            d.animate ? std::min(static_cast<std::uint32_t>(k) * frames / kLifeSteps, frames - 1)
                      : p.frame;
        const Frame& fr = shape.frames[fi];
        const float size = d.sizeTable[k] * p.sizeScale;
        const float hw = size * fr.halfW, hh = size * fr.halfH;
        // Half the width and half the height as two vectors from the centre. Without rotation they
        // lie along the axes; below, both are turned by the same angle and stay at right angles.
        float ux = hw, uy = 0.0f, vx = 0.0f, vy = hh;
        if (d.rotates) {
          const float c = std::cos(p.angle), s = std::sin(p.angle);
          ux = hw * c, uy = hw * s, vx = -hh * s, vy = hh * c;
        }
        // Into screen space: the transform's linear part and translation.
        const float cx = m_a * p.x + m_b * p.y + m_tx, cy = m_c * p.x + m_d * p.y + m_ty;
        // Only the linear part here: these are directions, and the translation is already in the
        // centre.
        const float Ux = m_a * ux + m_b * uy, Uy = m_c * ux + m_d * uy;
        const float Vx = m_a * vx + m_b * vy, Vy = m_c * vx + m_d * vy;
        const std::uint32_t color = d.colorTable[k];
        // The corners go round the quad from left top by right top and right bottom to left
        // bottom, each paired with the matching corner of the frame's texture rectangle.
        v[0] = {cx - Ux - Vx, cy - Uy - Vy, 0.0f, color, fr.left, fr.top};
        v[1] = {cx + Ux - Vx, cy + Uy - Vy, 0.0f, color, fr.right, fr.top};
        v[2] = {cx + Ux + Vx, cy + Uy + Vy, 0.0f, color, fr.right, fr.bottom};
        v[3] = {cx - Ux + Vx, cy - Uy + Vy, 0.0f, color, fr.left, fr.bottom};
      }
      // Commits before the next reserve(), which would otherwise return the same space and
      // overwrite these quads.
      m_library.queued(got);
      done += got;
    }
  }

  LibraryImpl& m_library;
  const EmitterDesc& m_desc;
  const std::vector<Shape>& m_shapes;
  std::vector<LayerState> m_layers;
  std::shared_ptr<ParticlePool> m_pool;
  std::vector<std::uint32_t> m_share;  // renderPart's shares, kept between calls
  std::uint64_t m_rng = 0;
  float m_time = 0.0f;
  float m_x = 0.0f, m_y = 0.0f;
  bool m_placed = false;
  bool m_emit = true;
  float m_offX = 0.0f, m_offY = 0.0f;
  float m_direction = 0.0f;
  float m_a = 1, m_b = 0, m_tx = 0, m_c = 0, m_d = 1, m_ty = 0;
};

// Makes each shape once per file and shares it between layers. Needs a device, which
// createTextures() has checked. A failed texture is remembered as null too, so the warning comes
// once per shape until the textures are destroyed.
iTexture* FileImpl::builtin(const std::string& shape) {
  auto it = m_builtins.find(shape);
  if (it != m_builtins.end()) return it->second;
  std::vector<std::uint8_t> pixels(kBuiltinSize * kBuiltinSize * 4);
  for (int y = 0; y < kBuiltinSize; ++y)
    for (int x = 0; x < kBuiltinSize; ++x) {
      float a = 1.0f;
      if (shape == "dot") {
        const float dx = (x + 0.5f) / kBuiltinSize * 2.0f - 1.0f;
        const float dy = (y + 0.5f) / kBuiltinSize * 2.0f - 1.0f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // Fades from the centre to nothing at the edge, smoothed so that neither end shows a
        // crease: at a quarter of the radius 0.75 becomes about 0.84, and half way it stays 0.5.
        // Other shapes keep alpha 1 all over.
        a = std::clamp(1.0f - r, 0.0f, 1.0f);
        a = a * a * (3.0f - 2.0f * a);
      }
      std::uint8_t* p = &pixels[static_cast<std::size_t>(y * kBuiltinSize + x) * 4];
      // White, so that the vertex colour alone decides the tint.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
  Bitmap bitmap{pixels.data(), kBuiltinSize, kBuiltinSize, 0};
  iTexture* texture = nullptr;
  if (m_library.device()->createTexture(&texture, bitmap) < 0) {
    m_library.warn("(WW) particle texture \"" + shape + "\" could not be created");
    delete texture;
    texture = nullptr;
  }
  m_builtins[shape] = texture;
  return texture;
}

void FileImpl::createTextures() {
  // Does nothing when the textures exist already. Without a device the mark isn't set, so a later
  // call can still make them.
  if (m_texturesMade || !m_library.device()) return;
  m_texturesMade = true;
  for (std::size_t e = 0; e < m_prototypes.size(); ++e)
    for (std::size_t l = 0; l < m_prototypes[e].layers.size(); ++l) {
      const LayerDesc& d = m_prototypes[e].layers[l];
      Shape& s = m_shapes[e][l];
      s = Shape{};
      iAtlasLoader* loader = m_library.loader();
      if (!d.atlas.empty() && loader) {
        s.atlas = loader->loadAtlas(d.atlas.c_str(), d.image.c_str());
        const int count = s.atlas ? s.atlas->getFrameCount(d.image.c_str()) : 0;
        std::vector<Frame> frames;
        for (int i = 0; i < count && i < 4096; ++i) {
          Frame f;
          int w = 0, h = 0;
          iTexture* t =
              s.atlas->getFrame(d.image.c_str(), i, &w, &h, &f.left, &f.top, &f.right, &f.bottom);
          if (!t) break;
          s.texture = t;
          // Scales by the longer side, so `size` is the length of that side and the proportions
          // are kept. The lower limit of 1 keeps an empty frame from dividing by zero.
          const float m = static_cast<float>(std::max(std::max(w, h), 1));
          f.halfW = 0.5f * std::max(w, 1) / m;
          f.halfH = 0.5f * std::max(h, 1) / m;
          frames.push_back(f);
        }
        if (!frames.empty()) {
          s.frames = std::move(frames);
          continue;
        }
        // An atlas that could not be read at all was said by its loader.
        if (s.atlas)
          m_library.warn("(WW) particle image \"" + d.image + "\" not found in atlas \"" +
                         d.atlas + "\"; the built-in shape is used");
        // Each loaded atlas is released exactly once: here when it gave no frames, otherwise in
        // destroyTextures() through the Shape that keeps it.
        if (s.atlas) loader->releaseAtlas(s.atlas);
        s = Shape{};
      }
      s.texture = builtin(d.shape);
    }
}

void FileImpl::destroyTextures() {
  m_library.flush();  // the batch may hold quads of these textures
  for (auto& shapes : m_shapes)
    for (Shape& s : shapes) {
      if (s.atlas && m_library.loader()) m_library.loader()->releaseAtlas(s.atlas);
      // Emitters refer to these Shapes, so resetting them also takes the old texture pointers away
      // from emitters that are still running.
      s = Shape{};
    }
  // Built-in textures are deleted through the map and not through the shapes, as several layers
  // may share one.
  for (auto& b : m_builtins) delete b.second;
  m_builtins.clear();
  m_texturesMade = false;
}

Emitter* FileImpl::createEmitter(const char* name) {
  if (!name) return nullptr;
  // Callers mostly pass the name this file handed out (getEmitterName).
  for (std::size_t i = 0; i < m_prototypes.size(); ++i)
    if (m_prototypes[i].name.c_str() == name || m_prototypes[i].name == name)
      return new EmitterImpl(m_library, m_prototypes[i], m_shapes[i]);
  return nullptr;
}

}  // namespace

Library* createLibrary(std::uint32_t version, int option) {
  // Refuses a caller built against another interface version before any object is made.
  if (version != kInterfaceVersion) throw Error("particle kit interface version mismatch");
  if (option != kOptionColorTexVertices) throw Error("particle kit option not supported");
  return new LibraryImpl();
}

}  // namespace pf::particles
