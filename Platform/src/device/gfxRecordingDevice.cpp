// The recording backend: the shared device core with recording switched on and
// no backend behind it.
#include "Platform/device/gfxRecordingDevice.h"

#include "gfxDeviceBase.h"

namespace pf::gfx {

namespace {

class cRecordingDevice final : public DeviceBase {
 public:
  explicit cRecordingDevice(const PresentParams& params) : DeviceBase(params) {
    setRecording(true);
  }
};

}  // namespace

RecordingDevice* createRecordingDeviceForTests(const PresentParams& params) {
  return new cRecordingDevice(params);
}

Device* createRecordingDevice(const PresentParams& params) { return new cRecordingDevice(params); }

}  // namespace pf::gfx
