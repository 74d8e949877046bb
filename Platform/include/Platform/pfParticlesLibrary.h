// The particle kit: libraries of named emitters, emitters that spawn, move and
// draw particles, and one batch of particle quads per library.
//
// Promises: a library file (format in Platform/src/particles/FORMAT.md) is
// read through an iFileReader into a File of emitter prototypes; each File
// creates emitters by prototype name. Emitters advance only in prepare/move,
// by the step they are given, and draw only into their library's batch; the
// batch reaches the device when the texture or blend changes, when it is full,
// and on Library::flush or flushUnder. Given the same seed and the same
// calls, a library produces the same particles (see Options). A File must
// outlive its emitters and a Library its Files. Single-threaded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Platform/pfParticles.h"

namespace pf::particles {

class Emitter {
 public:
  virtual ~Emitter() = default;
  // Drops every live particle; emission starts again from time 0.
  virtual void restart() = 0;
  // Advances by `step` seconds to `time`, with the emission point moving to
  // (x, y, z) over the step; particles are emitted only when `emit` is set.
  virtual void prepare(float time, float step, float x, float y, float z, bool emit) = 0;
  // As prepare at the last prepared point with the last emit flag.
  virtual void move(float time, float step) = 0;
  // 3 x 4 matrix, row by row (r00 r01 r02 t0 r10 ...): maps the emitter's
  // space, live particles included, to the screen.
  virtual void setTransform(const float matrix[12]) = 0;
  // Added to the emission point.
  virtual void setOffset(float x, float y, float z) = 0;
  // Radians added to every layer's emission direction.
  virtual void setDirection(float angle) = 0;
  virtual bool hasLiveParticles() const = 0;
  virtual std::uint32_t liveParticleCount() const = 0;
  // Every live particle into the library's batch.
  virtual void renderAll() = 0;
  // At most `limit` particles, shared among the layers in proportion to
  // their live counts; 0 draws none.
  virtual void renderPart(int limit, int flags) = 0;
};

class File {
 public:
  virtual ~File() = default;
  // Textures of every layer through the device and the atlas loader; again
  // after destroyTextures. Without a device nothing is created.
  virtual void createTextures() = 0;
  virtual void destroyTextures() = 0;
  virtual int getEmitterCount() const = 0;
  // Null past the end.
  virtual const char* getEmitterName(int index) const = 0;
  // A new emitter of that prototype (the caller deletes it); null for an
  // unknown name.
  virtual Emitter* createEmitter(const char* name) = 0;
};

struct Options {
  // Seeds every emitter's generator (with the emitter's creation number).
  std::uint32_t seed = 1;
  // No device needed; particle lives are exactly their "life" (no random
  // variation), so an emitter's particles are gone exactly at duration + life.
  bool headless = false;
};

// An axis-aligned rectangle; a point lies in it with its edges included.
struct Area {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

struct Stats {
  std::uint64_t quadsQueued = 0;
  std::uint64_t quadsDrawn = 0;  // reached the device
  std::uint64_t batches = 0;     // renderQuads calls
};

class Library {
 public:
  virtual ~Library() = default;
  // Particle quads one batch holds.
  virtual int getQuadCapacity() const = 0;
  // Creates the batch's vertex buffer through the device (DeviceError when it
  // cannot be made). A null device (headless) draws nothing.
  virtual void initialise(iDevice* device, iAtlasLoader* loader) = 0;
  // Reads a whole library; throws Error with a text naming the fault (and its
  // line) when the file cannot be used. Problems the reader can repair (an
  // unknown attribute, a value out of range) go to the log sink instead.
  virtual File* loadFile(iFileReader& reader) = 0;
  // Draws the queued particle quads now; in a group, every held quad as well
  // (the group goes on, holding what comes after).
  virtual void flush() = 0;
  // Something else is about to be drawn over `area` (in the space of the
  // quads' vertices). Outside a group, as flush. In a group, only the held
  // quads that must lie under it are drawn now: every held batch up to the
  // last one with a quad touching the area. The rest stay held: they touch
  // nothing drawn after them, so drawing them later changes no pixel.
  virtual void flushUnder(const Area& area) = 0;
  // Between these two, rendered quads are held back and merged by picture:
  // a quad joins the last held batch of its texture and blend when it
  // touches none of the quads held after that batch, else it opens a new
  // batch at the end. Together with flushUnder this keeps the picture the
  // one that drawing everything in the order it came would give, in as few
  // draws as that allows. endGroup queues the held batches in order (each
  // but the last is drawn then, the last stays queued as usual). Groups do
  // not nest: a second begin is ignored.
  virtual void beginGroup() = 0;
  virtual void endGroup() = 0;
  // Drops the vertex buffer; initialise makes it again.
  virtual void releaseDeviceObjects() = 0;
  virtual void setOptions(const Options& options) = 0;
  virtual const Options& getOptions() const = 0;
  // Warnings about files, one line each ("(WW) ..."). Empty: dropped.
  virtual void setLogSink(std::function<void(const std::string&)> sink) = 0;
  virtual const Stats& getStats() const = 0;
};

// Throws Error when `version` is not kInterfaceVersion or the option is not
// kOptionColorTexVertices.
Library* createLibrary(std::uint32_t version, int option);

}  // namespace pf::particles
