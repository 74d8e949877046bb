#include "Gfx/text/gfxFontCache.h"

#include "Engine/iFileManager.h"

const gfxFontCache::Entry* gfxFontCache::acquire(const std::string& fontName) {
  if (!s_entries) return nullptr;
  auto it = s_entries->find(fontName);
  if (it == s_entries->end()) return nullptr;
  ++it->second.refCount;
  return &it->second;
}

const gfxFontCache::Entry* gfxFontCache::add(const std::string& fontName,
                                             std::unique_ptr<gfxGlyphTable> glyphs,
                                             float lineHeight) {
  // A table already cached wins and the new one is freed, so pointers held by other users stay
  // valid.
  if (const Entry* existing = acquire(fontName)) return existing;
  if (!s_entries) s_entries = new std::map<std::string, Entry>();
  Entry& entry = (*s_entries)[fontName];
  entry.glyphs = std::move(glyphs);
  entry.lineHeight = lineHeight;
  entry.refCount = 1;
  return &entry;
}

void gfxFontCache::release(const std::string& fontName) {
  if (!s_entries) return;
  auto it = s_entries->find(fontName);
  if (it == s_entries->end()) return;
  // With the last reference the entry goes, and pointers to it or its glyphs become invalid.
  if (--it->second.refCount <= 0) s_entries->erase(it);
  if (s_entries->empty()) {
    delete s_entries;
    s_entries = nullptr;
  }
}

int gfxFontCache::getRefCount(const std::string& fontName) {
  if (!s_entries) return 0;
  auto it = s_entries->find(fontName);
  return it == s_entries->end() ? 0 : it->second.refCount;
}

std::size_t gfxFontCache::size() { return s_entries ? s_entries->size() : 0; }

void gfxFontCache::checkStandInOwner() {
  const unsigned long long owner = Engine::iFileManager::getInstanceSerial();
  if (owner == s_standInOwner) return;
  s_standIns.clear();
  s_standInOwner = owner;
}

const gfxFontCache::StandIn* gfxFontCache::findStandIn(const std::string& fontName) {
  checkStandInOwner();
  auto it = s_standIns.find(fontName);
  return it == s_standIns.end() ? nullptr : &it->second;
}

void gfxFontCache::setStandIn(const std::string& fontName, StandIn standIn) {
  checkStandInOwner();
  s_standIns[fontName] = std::move(standIn);
}
