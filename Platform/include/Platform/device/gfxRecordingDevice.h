// The recording device: no window, no pixels.
//
// Textures and buffers live in memory exactly as on the OpenGL device (lock,
// unlock and read-back work), and every call made on the device is appended to
// a list that tests inspect: state writes (with whether the value changed),
// bindings, clears, scenes, presents and draws (with a copy of the vertices and
// indices a draw from memory was given). Device loss can be simulated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/device/gfxDevice.h"

namespace pf::gfx {

enum class CallKind : std::uint32_t {
  Reset,
  Present,
  BeginScene,
  EndScene,
  Clear,
  SetViewport,
  CreateTexture,
  CreateVertexBuffer,
  CreateIndexBuffer,
  CreateVertexShader,
  DeleteVertexShader,
  SetVertexShaderConstant,
  SetRenderState,
  SetTextureStageState,
  SetTexture,
  SetTransform,
  SetLight,
  LightEnable,
  SetMaterial,
  SetVertexShader,
  SetStreamSource,
  SetIndices,
  DrawPrimitive,
  DrawIndexedPrimitive,
  DrawPrimitiveUP,
  DrawIndexedPrimitiveUP,
};
const char* callKindName(CallKind kind);

// One recorded call. Field use by kind:
//  SetRenderState: a state, b value.  SetTextureStageState: a stage, b state, c value.
//  SetTexture: a stage, object the texture.  SetTransform: a state, matrix.
//  SetVertexShader: a handle.  SetStreamSource: a stream, b stride, object the buffer.
//  SetIndices: a base vertex index, object the buffer.  LightEnable: a index, b 0/1.
//  SetLight: a index.  SetVertexShaderConstant: a register, b count.
//  Clear: a flags, b colour, c stencil, d rectangle count, z depth.
//  SetViewport: a x, b y, c width, d height.  Create*: a width or bytes, b height or
//  format, c levels, object the new resource.
//  Draws: a primitive type, b primitive count, c start vertex or start index,
//  d min index, e vertex count; object the texture of stage 0 at the time and
//  shader the vertex shader; vertices/indices hold the memory a draw from memory
//  was given (e vertices, 3 per triangle-list primitive and so on).
// `changed` is true when a state call changed the device's value.
struct Call {
  CallKind kind = CallKind::Present;
  std::uint32_t a = 0, b = 0, c = 0, d = 0, e = 0;
  float z = 0.0f;
  const void* object = nullptr;
  std::uint32_t shader = 0;
  bool changed = false;
  Matrix matrix;
  std::vector<std::uint8_t> vertices;
  std::vector<std::uint16_t> indices;

  std::string describe() const;
};

class RecordingDevice : public Device {
 public:
  // Every call made so far, in order.
  virtual const std::vector<Call>& calls() const = 0;
  virtual void clearCalls() = 0;
  virtual std::size_t count(CallKind kind) const = 0;
  // Whether calls are appended to the list (on from creation). Off, the
  // device only keeps its state, resources and counters (stats), as the
  // OpenGL device does: benchmarks time drawing without the copies.
  virtual void setRecording(bool on) = 0;
  // Loses the device: present answers DeviceLost and testCooperativeLevel
  // DeviceLost, or DeviceNotReset when `resettable`. A reset ends the loss.
  virtual void simulateLoss(bool resettable) = 0;
  // The next n resets fail with DeviceLost.
  virtual void failNextResets(unsigned n) = 0;
};

// The recording device; delete it as any device.
RecordingDevice* createRecordingDeviceForTests(const PresentParams& params);

}  // namespace pf::gfx
