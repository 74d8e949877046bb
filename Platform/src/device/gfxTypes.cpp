/*
 * Measures formats, primitives and vertices, converts colours to and from 0xAARRGGBB, compares
 * matrices and puts recorded calls into words. The functions share no state and work from their
 * arguments or object alone. The size functions return 0 for what they cannot measure, and
 * createTextureFromPixels relies on that to refuse a format.
 */
#include "Platform/device/gfxTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/device/gfxRecordingDevice.h"

namespace pf::gfx {

unsigned bytesPerPixel(Format format) {
  switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
      return 4;
    case Format::R5G6B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
      return 2;
    case Format::A8:
      return 1;
    case Format::Unknown:
      break;
  }
  return 0;
}

unsigned verticesForPrimitives(PrimitiveType type, unsigned count) {
  // Without this check an empty strip or fan would still ask for one or two vertices.
  if (count == 0) return 0;
  switch (type) {
    case PrimitiveType::PointList:
      return count;
    case PrimitiveType::LineList:
      return count * 2;
    case PrimitiveType::LineStrip:
      return count + 1;
    case PrimitiveType::TriangleList:
      return count * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
      return count + 2;
  }
  return 0;
}

// Adds up the parts the format flags name. XYZRHW with diffuse and one texture set gives 16 + 4 +
// 8 = 28, the size of the overlay font's TextVertex.
unsigned vertexSize(std::uint32_t f) {
  unsigned size = 0;
  switch (f & FVF_POSITION_MASK) {
    case FVF_XYZ:
      size = 12;
      break;
    case FVF_XYZRHW:
      size = 16;
      break;
    case FVF_XYZB1:
    case FVF_XYZB2:
    case FVF_XYZB3:
    case FVF_XYZB4:
    case FVF_XYZB5:
      // The blended position codes follow XYZRHW in steps of two, and each step adds one float:
      // XYZB1 takes 16 bytes and XYZB5 takes 32.
      size = 12 + 4 * (((f & FVF_POSITION_MASK) - FVF_XYZRHW) / 2);
      break;
    default:
      return 0;
  }
  if (f & FVF_NORMAL) size += 12;
  if (f & FVF_DIFFUSE) size += 4;
  if (f & FVF_SPECULAR) size += 4;
  const unsigned tex = (f & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT;
  if (tex > 8) return 0;
  // Each texture set is counted as two floats.
  size += tex * 8;
  return size;
}

// Compares bits, not values: 0.0 and -0.0 differ, while a NaN equals an identical NaN.
bool Matrix::operator==(const Matrix& o) const { return std::memcmp(m, o.m, sizeof m) == 0; }

std::uint32_t packColor(const ColorValue& c) {
  auto ch = [](float v) -> std::uint32_t {
    // Clamping keeps each channel within its byte, so it cannot spill into the next one. Adding
    // 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(v * 255.0f + 0.5f);
  };
  return (ch(c.a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Packing the result again gives the same argb, because packColor's rounding absorbs the small
// float error.
ColorValue unpackColor(std::uint32_t argb) {
  const float k = 1.0f / 255.0f;
  return ColorValue{((argb >> 16) & 0xFF) * k, ((argb >> 8) & 0xFF) * k, (argb & 0xFF) * k,
                    ((argb >> 24) & 0xFF) * k};
}

const char* callKindName(CallKind kind) {
  switch (kind) {
    case CallKind::Reset:
      return "Reset";
    case CallKind::Present:
      return "Present";
    case CallKind::BeginScene:
      return "BeginScene";
    case CallKind::EndScene:
      return "EndScene";
    case CallKind::Clear:
      return "Clear";
    case CallKind::SetViewport:
      return "SetViewport";
    case CallKind::CreateTexture:
      return "CreateTexture";
    case CallKind::CreateVertexBuffer:
      return "CreateVertexBuffer";
    case CallKind::CreateIndexBuffer:
      return "CreateIndexBuffer";
    case CallKind::CreateVertexShader:
      return "CreateVertexShader";
    case CallKind::DeleteVertexShader:
      return "DeleteVertexShader";
    case CallKind::SetVertexShaderConstant:
      return "SetVertexShaderConstant";
    case CallKind::SetRenderState:
      return "SetRenderState";
    case CallKind::SetTextureStageState:
      return "SetTextureStageState";
    case CallKind::SetTexture:
      return "SetTexture";
    case CallKind::SetTransform:
      return "SetTransform";
    case CallKind::SetLight:
      return "SetLight";
    case CallKind::LightEnable:
      return "LightEnable";
    case CallKind::SetMaterial:
      return "SetMaterial";
    case CallKind::SetVertexShader:
      return "SetVertexShader";
    case CallKind::SetStreamSource:
      return "SetStreamSource";
    case CallKind::SetIndices:
      return "SetIndices";
    case CallKind::DrawPrimitive:
      return "DrawPrimitive";
    case CallKind::DrawIndexedPrimitive:
      return "DrawIndexedPrimitive";
    case CallKind::DrawPrimitiveUP:
      return "DrawPrimitiveUP";
    case CallKind::DrawIndexedPrimitiveUP:
      return "DrawIndexedPrimitiveUP";
  }
  // Reached only by a value that is none of the cases above.
  return "?";
}

std::string Call::describe() const {
  // The longest name with five ten-digit numbers and the suffix stays under 100 characters, so
  // nothing is cut. A repeated call may read "SetTexture(0, 0, 0, 0, 0) unchanged".
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%s(%u, %u, %u, %u, %u)%s", callKindName(kind), a, b, c, d,
                e, changed ? "" : " unchanged");
  return buffer;
}

}  // namespace pf::gfx
