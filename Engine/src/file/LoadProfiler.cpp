/*
 * Keeps one program-wide set of load timings and resource counts, and a table of names for device
 * error codes, and writes them to the debug log. The accessors hand out references, so other code
 * updates the figures in place and printLoadProfile shows whatever they hold at that moment. Error
 * names have to be registered before a failure is reported, or the report says "Unknown". Nothing
 * here takes a lock.
 */
#include "Engine/LoadProfiler.h"

#include <map>

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"

namespace Engine {

namespace {
LoadProfile g_profile;
LoadProfileTables g_tables;
std::map<std::int32_t, std::string> g_deviceErrorNames;
}  // namespace

LoadProfile& loadProfiler() { return g_profile; }
LoadProfileTables& loadProfileTables() { return g_tables; }

// Assigns into the same object, so references from loadProfiler() stay valid. The tables and the
// error names are kept.
void resetLoadProfile() { g_profile = LoadProfile{}; }

void printLoadProfile() {
  const LoadProfile& p = g_profile;
  const LoadProfileTables& t = g_tables;
  debugPrint("(II) Profiler info:");
  // The casts make each argument match %lu whatever integer type the field has.
  debugPrint("(II) Open - T: %lu ms C: %lu", (unsigned long)p.openTime, (unsigned long)p.openCount);
  debugPrint("(II) Read - T: %lu ms C: %lu S: %lu", (unsigned long)p.readTime,
             (unsigned long)p.readCount, (unsigned long)p.readSize);
  debugPrint("(II) XML - T: %lu ms C: %lu", (unsigned long)p.xmlTime, (unsigned long)p.xmlCount);
  debugPrint("(II) getResource - T: %lu ms C: %lu", (unsigned long)p.textureTime,
             (unsigned long)p.textureCount);
  debugPrint("(II) new FileManager - T: %lu ms", (unsigned long)p.fileManagerTime);
  debugPrint("(II) load MainMenu - T: %lu ms", (unsigned long)p.mainMenuTime);
  debugPrint("(II) load Map - T: %lu ms", (unsigned long)p.mapTime);
  debugPrint("(II) load GameLevel - T: %lu ms", (unsigned long)p.gameLevelTime);
  debugPrint("(II) Resource - r: %d, rn: %d, gr: %d", t.resources, t.resourceNames,
             t.createdResources);
  debugPrint("(II) UI - e: %d, ae: %d, d: %d, ad: %d, t: %d", t.updateViews, t.absoluteViews,
             t.updateRemovals, t.absoluteRemovals, t.discardedViews);
  // A negative count is taken as 0, since the cast would turn it into a huge number; 25 views
  // print 1000.
  debugPrint("(II) Sizeof views: %lu",
             40ul * (unsigned long)(t.updateViews < 0 ? 0 : t.updateViews));
}

std::string getDirect3DErrorName(std::int32_t code) {
  // Answered before the lookup, so a name registered for code 0 is never returned.
  if (code == 0) return "S_OK";
  auto it = g_deviceErrorNames.find(code);
  return it == g_deviceErrorNames.end() ? std::string("Unknown") : it->second;
}

void setDeviceErrorName(std::int32_t code, const std::string& name) {
  // A second name for the same code replaces the first.
  g_deviceErrorNames[code] = name;
}

void reportDirect3DError(std::int32_t code, const std::string& call) {
  std::string text = "Direct3D function call failed\n" + call + "\n" + getDirect3DErrorName(code);
  // The text goes in as an argument, so a percent sign in it is not read as a format.
  debugPrint("(EE) %s", text.c_str());
  // Replaces the error text held there before; the function then returns normally and leaves the
  // reaction to its caller.
  getErrorText() = text;
}

}  // namespace Engine
