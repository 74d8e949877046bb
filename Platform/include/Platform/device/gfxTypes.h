// Value types and enumerations of the graphics device layer.
//
// Colours are packed 0xAARRGGBB. Matrices are 4x4 floats in rows with the
// row-vector convention (v' = v * M), so a translation sits in the last row.
// Screen coordinates grow right and down from the back buffer's top-left
// corner; pixel centres lie on whole coordinates, so a pre-transformed vertex
// at (x - 0.5, y - 0.5) hits the corner of pixel (x, y) exactly.
#pragma once

#include <cstdint>

#include "Platform/device/gfxLimits.h"

namespace pf::gfx {

// Result of a device call. Zero is success, failures are negative.
enum class Result : std::int32_t {
  Ok = 0,
  InvalidCall = -1,       // bad argument or call in the wrong state
  OutOfVideoMemory = -2,  // the backend could not allocate the object
  OutOfMemory = -3,       // host memory exhausted or size limit exceeded
  DeviceLost = -4,        // the device is lost and cannot be reset yet
  DeviceNotReset = -5,    // the device is lost and can be reset now
  NotAvailable = -6,      // the backend cannot do this (no GL context, unsupported format)
};
inline bool succeeded(Result r) { return static_cast<std::int32_t>(r) >= 0; }
inline bool failed(Result r) { return static_cast<std::int32_t>(r) < 0; }

// Pixel formats. Memory layout of one pixel, lowest address first, is given
// for each; 16-bit formats are little-endian words with the fields listed
// from the highest bit down.
enum class Format : std::uint32_t {
  Unknown = 0,
  A8R8G8B8,  // 4 bytes: B, G, R, A
  X8R8G8B8,  // 4 bytes: B, G, R, unused (samples as opaque)
  R5G6B5,    // 16-bit word: R5 G6 B5
  A1R5G5B5,  // 16-bit word: A1 R5 G5 B5
  A4R4G4B4,  // 16-bit word: A4 R4 G4 B4
  A8,        // 1 byte alpha; samples as white with that alpha
};
// Bytes per pixel of the format, 0 for Unknown.
unsigned bytesPerPixel(Format format);

// Depth-stencil formats of the automatic depth buffer.
enum class DepthFormat : std::uint32_t { None = 0, D24S8, D15S1, D16 };

// Where a resource lives. All pools survive a reset in both backends; the
// distinction is kept so callers can choose as they would on other devices.
enum class Pool : std::uint32_t { Default = 0, Managed, SystemMem };

// Usage bits of buffers and textures (hints only).
enum : std::uint32_t {
  USAGE_WRITEONLY = 0x0008,
  USAGE_DYNAMIC = 0x0200,
};

// Lock flags.
enum : std::uint32_t {
  LOCK_READONLY = 0x0010,
  LOCK_NOSYSLOCK = 0x0800,
  LOCK_NOOVERWRITE = 0x1000,
  LOCK_DISCARD = 0x2000,
};

enum class IndexFormat : std::uint32_t { Index16 = 0 };

// Primitive types (the numbers are those the engine's callers pass).
enum class PrimitiveType : std::uint32_t {
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};
// Vertices a draw of `count` primitives of the type uses.
unsigned verticesForPrimitives(PrimitiveType type, unsigned count);

// Vertex-format bits (a vertex format is an or of these; fields are stored in
// the order listed: position, blend weights, normal, diffuse, specular,
// texture coordinate sets). The values are the ones stored in mesh files.
enum : std::uint32_t {
  FVF_POSITION_MASK = 0x000E,
  FVF_XYZ = 0x0002,     // x, y, z floats
  FVF_XYZRHW = 0x0004,  // pre-transformed x, y (screen pixels), z (0..1), rhw
  FVF_XYZB1 = 0x0006,   // x, y, z and 1 blend value
  FVF_XYZB2 = 0x0008,
  FVF_XYZB3 = 0x000A,
  FVF_XYZB4 = 0x000C,
  FVF_XYZB5 = 0x000E,
  FVF_NORMAL = 0x0010,    // nx, ny, nz floats
  FVF_DIFFUSE = 0x0040,   // packed ARGB
  FVF_SPECULAR = 0x0080,  // packed ARGB
  FVF_TEXCOUNT_MASK = 0x0F00,
  FVF_TEXCOUNT_SHIFT = 8,
  FVF_TEX1 = 0x0100,  // one u, v pair
  FVF_TEX2 = 0x0200,
  FVF_TEX3 = 0x0300,
  FVF_TEX4 = 0x0400,
  FVF_LASTBETA_UBYTE4 = 0x1000,  // the last blend value holds four matrix indices (bytes)
};
// Size in bytes of one vertex of the format; 0 when the format is invalid.
unsigned vertexSize(std::uint32_t vertexFormat);

// Clear flags.
enum : std::uint32_t {
  CLEAR_TARGET = 0x1,
  CLEAR_ZBUFFER = 0x2,
  CLEAR_STENCIL = 0x4,
};

// Render states. Values of each state are listed beside it.
enum class RenderState : std::uint32_t {
  ZEnable,                   // bool
  FillMode,                  // Fill
  ShadeMode,                 // Shade
  ZWriteEnable,              // bool
  AlphaTestEnable,           // bool
  SrcBlend,                  // Blend
  DestBlend,                 // Blend
  CullMode,                  // Cull
  ZFunc,                     // Cmp
  AlphaRef,                  // 0..255
  AlphaFunc,                 // Cmp
  DitherEnable,              // bool
  AlphaBlendEnable,          // bool
  FogEnable,                 // bool (fog is not drawn; the value is kept)
  SpecularEnable,            // bool
  StencilEnable,             // bool
  StencilFail,               // StencilOp
  StencilZFail,              // StencilOp
  StencilPass,               // StencilOp
  StencilFunc,               // Cmp
  StencilRef,                // 0..255
  StencilMask,               // bit mask
  StencilWriteMask,          // bit mask
  TextureFactor,             // packed ARGB
  Lighting,                  // bool
  Ambient,                   // packed ARGB
  ColorVertex,               // bool: lit vertices take their diffuse colour from the vertex
  NormalizeNormals,          // bool
  VertexBlend,               // VertexBlend
  IndexedVertexBlendEnable,  // bool
  ColorWriteEnable,          // COLORWRITE_* bits
  BlendOp,                   // BlendOp
  Count
};

enum class Fill : std::uint32_t { Point = 1, Wireframe = 2, Solid = 3 };
enum class Shade : std::uint32_t { Flat = 1, Gouraud = 2 };
// Blend factors (the numbers are those the engine's callers store).
enum class Blend : std::uint32_t {
  Zero = 1,
  One = 2,
  SrcColor = 3,
  InvSrcColor = 4,
  SrcAlpha = 5,
  InvSrcAlpha = 6,
  DestAlpha = 7,
  InvDestAlpha = 8,
  DestColor = 9,
  InvDestColor = 10,
  SrcAlphaSat = 11,
};
enum class BlendOp : std::uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };
// Culling by winding as seen on screen (y down).
enum class Cull : std::uint32_t { None = 1, Clockwise = 2, CounterClockwise = 3 };
// Comparison functions (the numbers are those the engine's callers pass).
enum class Cmp : std::uint32_t {
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8,
};
enum class StencilOp : std::uint32_t {
  Keep = 1,
  Zero = 2,
  Replace = 3,
  IncrSat = 4,
  DecrSat = 5,
  Invert = 6,
  Incr = 7,
  Decr = 8,
};
// Vertex blending: how many weights a blended vertex uses (one more matrix than weights).
enum class VertexBlend : std::uint32_t { Disable = 0, Weights1 = 1, Weights2 = 2, Weights3 = 3 };
enum : std::uint32_t {
  COLORWRITE_RED = 0x1,
  COLORWRITE_GREEN = 0x2,
  COLORWRITE_BLUE = 0x4,
  COLORWRITE_ALPHA = 0x8,
};

// Texture-stage states.
enum class StageState : std::uint32_t {
  ColorOp,        // TexOp
  ColorArg1,      // TexArg
  ColorArg2,      // TexArg
  AlphaOp,        // TexOp
  AlphaArg1,      // TexArg
  AlphaArg2,      // TexArg
  TexCoordIndex,  // index of the vertex's texture coordinate set
  AddressU,       // Address
  AddressV,       // Address
  MagFilter,      // Filter
  MinFilter,      // Filter
  MipFilter,      // Filter (None: no mipmaps)
  MaxAnisotropy,  // 1..16
  Count
};

// Texture-stage operations. Disable on a colour op switches off this stage
// and every later one.
enum class TexOp : std::uint32_t {
  Disable = 1,
  SelectArg1 = 2,
  SelectArg2 = 3,
  Modulate = 4,
  Modulate2x = 5,
  Modulate4x = 6,
  Add = 7,
  AddSigned = 8,
  Subtract = 10,
  BlendDiffuseAlpha = 12,
  BlendTextureAlpha = 13,
};
// Texture-stage arguments: one source, optionally or-ed with modifiers.
enum : std::uint32_t {
  TA_DIFFUSE = 0x0,
  TA_CURRENT = 0x1,  // result of the previous stage (diffuse for stage 0)
  TA_TEXTURE = 0x2,
  TA_TFACTOR = 0x3,
  TA_SELECTMASK = 0xF,
  TA_COMPLEMENT = 0x10,      // 1 - value
  TA_ALPHAREPLICATE = 0x20,  // alpha copied into the colour channels
};
enum class Filter : std::uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 };
enum class Address : std::uint32_t { Wrap = 1, Mirror = 2, Clamp = 3 };

// Transform slots.
enum class TransformState : std::uint32_t {
  View = 2,
  Projection = 3,
  Texture0 = 16,  // texture stages 0..3: 16..19 (kept, not applied)
  World = 256,    // world matrix 0; world matrix i is worldMatrix(i)
};
constexpr TransformState worldMatrix(unsigned i) { return static_cast<TransformState>(256u + i); }

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  static Matrix identity() { return Matrix{}; }
  bool operator==(const Matrix& o) const;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
};

// Colour with float channels (lights and materials).
struct ColorValue {
  float r = 0, g = 0, b = 0, a = 0;
};

struct Viewport {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;  // pixels of the back buffer
  float minZ = 0.0f, maxZ = 1.0f;
};

enum class LightType : std::uint32_t { None = 0, Point = 1, Spot = 2, Directional = 3 };

// A light in world space. Direction is the way the light travels.
struct Light {
  LightType type = LightType::Point;
  ColorValue diffuse, specular, ambient;
  Vector3 position, direction;
  float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
  float theta = 0, phi = 0;  // spot cone angles in radians (inner, outer)
};

struct Material {
  ColorValue diffuse, ambient, specular, emissive;
  float power = 0;
};

enum class PresentInterval : std::uint32_t {
  Default = 0,    // waits for the display's refresh where the system allows
  Immediate = 1,  // no wait
};

// Presentation of the back buffer.
struct PresentParams {
  std::uint32_t backBufferWidth = 800;
  std::uint32_t backBufferHeight = 600;
  Format backBufferFormat = Format::X8R8G8B8;
  bool windowed = true;  // false: the window covers the desktop
  bool enableAutoDepthStencil = true;
  DepthFormat autoDepthStencilFormat = DepthFormat::D24S8;
  PresentInterval interval = PresentInterval::Default;
  // The OpenGL device only: a frame whose drawing is exactly that of the
  // picture the window shows (same states, textures and their contents,
  // vertices, and a picture that drawing it again leaves as it is) is neither
  // drawn nor presented again; the window and the back buffer keep showing it.
  bool skipUnchanged = false;
};

struct DisplayMode {
  std::uint32_t width = 0, height = 0, refreshRate = 0;
  Format format = Format::X8R8G8B8;
};

struct LockedRect {
  std::int32_t pitch = 0;  // bytes from one row to the next
  void* bits = nullptr;
};

struct SurfaceDesc {
  Format format = Format::Unknown;
  Pool pool = Pool::Managed;
  std::uint32_t usage = 0;
  std::uint32_t width = 0, height = 0;
};

// What the device can do.
struct Caps {
  unsigned maxTextureWidth = 0, maxTextureHeight = 0;
  unsigned maxActiveLights = 0;
  unsigned maxTextureStages = 0;
  unsigned maxAnisotropy = 1;
  bool powerOfTwoOnly = false;  // textures of any size are accepted
};

// Counters kept by every device (tests and benchmarks read them).
struct DeviceStats {
  std::uint64_t stateCalls = 0;         // render/stage-state, texture and transform calls made
  std::uint64_t stateWrites = 0;        // of those, the ones that changed a value
  std::uint64_t backendStateCalls = 0;  // state calls the backend made (GL state writes)
  std::uint64_t drawCalls = 0;          // draw calls that drew something
  std::uint64_t primitives = 0;         // primitives drawn
  std::uint64_t presents = 0;
  std::uint64_t presentsSkipped = 0;  // of those, the ones that showed the shown frame again
  std::uint64_t backendErrors = 0;  // errors the backend detected (GL errors)
  // Where the last present put the back buffer in the window's drawable
  // (pixels, y down; empty without a window).
  Rect presentArea;
};

// Packs float channels (saturated to 0..1) into 0xAARRGGBB.
std::uint32_t packColor(const ColorValue& c);
ColorValue unpackColor(std::uint32_t argb);

}  // namespace pf::gfx
