#include "cResourceUpdater.h"

#include "App/ModeMachine.h"
#include "App/iLoadingProgress.h"
#include "Engine/iResource.h"
#include "Engine/iResourceManager.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Widgets/cToolTip.h"

namespace {

// The particle effects make their device textures again, and the tool tip
// refreshes its own, early in the reload: in the frame after this many resources came back (so a
// reload of this many or fewer leaves them alone).
constexpr unsigned kReloadedBeforeEffects = 2;

}  // namespace

cResourceUpdater::cResourceUpdater() : m_progressBar(App::getLoadingProgressBar()) {
  if (m_progressBar) {
    m_progressBar->show(true);
    // The bar's own pictures first, so that it shows from the first frame.
    m_progressBar->reloadResources();
  }
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance()) {
    m_pending.clear();
    resources->getResourceNames(m_pending);
  }
  if (m_progressBar) m_progressBar->setProgress(0.0f);
  m_total = unsigned(m_pending.size());
}

cResourceUpdater::~cResourceUpdater() { m_pending.clear(); }

bool cResourceUpdater::update() {
  if (m_total - unsigned(m_pending.size()) == kReloadedBeforeEffects) {
    if (cExplodingManager* effects = getExplodingManager()) effects->reloadTextures();
    if (cToolTip* tips = cToolTip::getInstance()) tips->refreshResources();
  }
  if (!m_pending.empty()) {
    const auto first = m_pending.begin();
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    // A name whose resource went meanwhile is skipped; it still counts.
    if (Engine::iResource* resource = resources ? resources->findResource(*first) : nullptr)
      resource->load();
    m_pending.erase(first);
    if (m_progressBar) m_progressBar->setProgress(1.0f - float(m_pending.size()) / float(m_total));
  }
  return m_pending.empty();
}

void cResourceUpdater::draw() {
  if (m_progressBar) m_progressBar->draw();
}
