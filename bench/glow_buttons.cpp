// 500 toolkit buttons drawn each frame with their glows off, against the same
// draws without any glow bracket, in one run on the recording device (the
// cost measured is the renderer's and the widgets', not a GPU's). An off glow
// neither flushes nor touches the device, so the counter "off_over_bare"
// (time with the off brackets over time without) should stay at or below
// 1.05. Counters also give the draw calls per frame of each, which must match.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "Engine/cXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButton.h"
#include "Platform/device/gfxRecordingDevice.h"

namespace {

constexpr int kButtons = 500;

// The toolkit button's drawing with the glow bracket left out: the floor the
// bracketed draw is measured against.
class BareButton : public guiButton {
 public:
  using guiButton::guiButton;
  void drawBare() {
    if (!m_current) return;
    const Engine::cVector2 p = *m_current->getPosition() + m_origin;
    m_current->drawTransformed(p, getValue(), 1.0f, 1.0f);
    const Engine::cVector2 q = anchoredVisualPosition();
    if (m_emitter && m_current != m_disabled) {
      m_emitter->setTranslation(q + m_particleDelta);
      m_emitter->draw(-1);
    }
    drawOverVisual(q);
    drawCaptions(q);
  }
};

std::string buttonLayout(int i) {
  const int x = (i % 25) * 40, y = (i / 25) * 32;
  return "<b><button><out rect=\"0,0,36,28\" position=\"" + std::to_string(x) + "," +
         std::to_string(y) + "\"/></button></b>";
}

int drawCalls(pf::gfx::RecordingDevice& device) {
  int n = 0;
  for (const pf::gfx::Call& call : device.calls())
    if (call.kind == pf::gfx::CallKind::DrawIndexedPrimitiveUP) ++n;
  return n;
}

void BM_GlowOffAgainstNoBracket(benchmark::State& state) {
  std::unique_ptr<pf::gfx::RecordingDevice> device(
      pf::gfx::createRecordingDeviceForTests(pf::gfx::PresentParams{}));
  auto* renderer = new gfxRenderer(device.get());
  renderer->init(4096, 1024, 768);
  std::vector<std::unique_ptr<Engine::cXML>> docs;
  std::vector<std::unique_ptr<BareButton>> buttons;
  for (int i = 0; i < kButtons; ++i) {
    const std::string text = buttonLayout(i);
    docs.push_back(std::make_unique<Engine::cXML>(text.data(), text.size()));
    buttons.push_back(std::make_unique<BareButton>(i + 1, docs.back().get()));
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration withOff{}, bare{};
  int callsWithOff = 0, callsBare = 0;
  for (auto _ : state) {
    // Alternating the order cancels warm-cache advantages of either side.
    for (int pass = 0; pass < 2; ++pass) {
      const bool offFirst = pass == 0;
      for (int side = 0; side < 2; ++side) {
        const bool off = (side == 0) == offFirst;
        device->clearCalls();
        const Clock::time_point start = Clock::now();
        renderer->beginFrame();
        for (auto& button : buttons) {
          if (off)
            button->draw();
          else
            button->drawBare();
        }
        renderer->endFrame();
        (off ? withOff : bare) += Clock::now() - start;
        (off ? callsWithOff : callsBare) = drawCalls(*device);
      }
    }
  }
  state.counters["off_over_bare"] =
      bare.count() > 0 ? double(withOff.count()) / double(bare.count()) : 0.0;
  state.counters["draw_calls_off"] = callsWithOff;
  state.counters["draw_calls_bare"] = callsBare;
  buttons.clear();
  gfxRenderer::destroyInstance();
}
BENCHMARK(BM_GlowOffAgainstNoBracket)->Unit(benchmark::kMicrosecond);

}  // namespace

GAME_BENCHMARK_MAIN()
