// Parsing a 1 MB layout-like document into cXML and reading every attribute
// through the value parsers, beside expat's own parse of the same bytes (which
// only counts the attributes).
#include <benchmark/benchmark.h>
#include <expat.h>

#include <string>

#include "BenchMain.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"

namespace {

// Times four benchmarks over one shared text, which is built on the first call and reused, so
// their byte rates compare directly. Each benchmark fetches the text before its timing loop,
// keeping the building out of the measured time. Every iteration then makes and destroys its own
// parser or document, so both costs count. The two reading benchmarks share one template and
// differ only in a compile-time flag.
const std::string& document() {
  static const std::string text = [] {
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<units>\n";
    // Size, not a unit count, ends the loop; it is tested before each append, so the text ends
    // slightly above 1,048,576 bytes.
    for (int i = 0; s.size() < (1 << 20); ++i) {
      // Remainders vary the values but bound them: unit 100 gets speed 3.25, health 200, color
      // FF80C020 and damage 0.5. The color's tail stays within 10 to 99, so it always has eight
      // digits.
      s += "  <unit id=\"" + std::to_string(i) + "\" name=\"tank_" + std::to_string(i) +
           "\" speed=\"" + std::to_string(i % 97) + ".25\" health=\"" +
           std::to_string(100 + i % 900) + "\" color=\"FF80C0" + std::to_string(10 + i % 90) +
           "\" pos=\"" + std::to_string(i % 800) + "," + std::to_string(i % 600) +
           "\" rect=\"0 0 64 32\" armored=\"" + std::to_string(i % 2) +
           "\">\n    <weapon damage=\"" + std::to_string(i % 50) +
           ".5\" range=\"120\"/>\n  </unit>\n";
    }
    s += "</units>\n";
    return s;
  }();
  return text;
}

void onStart(void* data, const char*, const char** attributes) {
  auto* count = static_cast<long*>(data);
  // Expat passes names and values alternately, ended by a null pointer, so stepping by two counts
  // pairs: eight for a unit, two for its weapon.
  for (const char** a = attributes; *a; a += 2) ++*count;
}
void onEnd(void*, const char*) {}

void BM_ExpatRaw(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    long attributes = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    // Must come before the parse, because onStart increments through this pointer.
    XML_SetUserData(parser, &attributes);
    XML_SetElementHandler(parser, onStart, onEnd);
    // The final 1 marks this buffer as the last, so expat also checks that the document is
    // complete.
    XML_Parse(parser, text.data(), int(text.size()), 1);
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(attributes);
  }
  // Widened before multiplying: 2,048 iterations of this text already exceed a 32-bit signed
  // integer.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ExpatRaw)->Unit(benchmark::kMillisecond);

void BM_CxmlParse(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    Engine::cXML doc(text.data(), text.size());
    benchmark::DoNotOptimize(doc.getChildCount());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_CxmlParse)->Unit(benchmark::kMillisecond);

// Every attribute read as a layout reader reads it: narrow readers take the
// UTF-8 text the document keeps (no wide text is made), the wide readers
// take wide text (each value converted on its first read).
template <bool Wide>
void readAll(benchmark::State& state) {
  using namespace Engine;
  const std::string& text = document();
  for (auto _ : state) {
    // A fresh document per iteration makes the wide run pay for its conversions again.
    cXML doc(text.data(), text.size());
    double sum = 0;
    for (int i = 0; i < doc.getChildCount(); ++i) {
      iXML* unit = nullptr;
      doc.getChildAt(i, unit, nullptr);
      int id = 0, health = 0;
      float speed = 0;
      bool armored = false;
      DXColor color;
      cPoint pos;
      cRect rect;
      std::string name;
      float damage = 0, range = 0;
      iXML* weapon = nullptr;
      // Looked up before the branch so both variants bear the same cost; without a weapon, damage
      // and range stay 0.
      const bool hasWeapon = unit->getChild("weapon", weapon);
      if constexpr (Wide) {
        parseIntW(id, unit->getAttribute("id"));
        parseStringW(name, unit->getAttribute("name"));
        parseFloatW(speed, unit->getAttribute("speed"));
        parseIntW(health, unit->getAttribute("health"));
        parseColorW(color, unit->getAttribute("color"));
        parsePointW(pos, unit->getAttribute("pos"));
        parseRectW(rect, unit->getAttribute("rect"));
        parseBoolW(armored, unit->getAttribute("armored"));
        if (hasWeapon) {
          parseFloatW(damage, weapon->getAttribute("damage"));
          parseFloatW(range, weapon->getAttribute("range"));
        }
      } else {
        parseInt(id, unit->getAttributeUtf8("id"));
        parseString(name, unit->getAttributeUtf8("name"));
        parseFloat(speed, unit->getAttributeUtf8("speed"));
        parseInt(health, unit->getAttributeUtf8("health"));
        parseColor(color, unit->getAttributeUtf8("color"));
        parsePoint(pos, unit->getAttributeUtf8("pos"));
        parseRect(rect, unit->getAttributeUtf8("rect"));
        parseBool(armored, unit->getAttributeUtf8("armored"));
        if (hasWeapon) {
          parseFloat(damage, weapon->getAttributeUtf8("damage"));
          parseFloat(range, weapon->getAttributeUtf8("range"));
        }
      }
      // Folding part of each parsed value into one sum keeps the compiler from discarding the
      // reads as unused.
      sum += id + health + speed + color.r + pos.x + rect.right + armored + damage + range +
             double(name.size());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_CxmlParseAndReadAll(benchmark::State& state) { readAll<false>(state); }
BENCHMARK(BM_CxmlParseAndReadAll)->Unit(benchmark::kMillisecond);

void BM_CxmlParseAndReadAllWide(benchmark::State& state) { readAll<true>(state); }
BENCHMARK(BM_CxmlParseAndReadAllWide)->Unit(benchmark::kMillisecond);

}  // namespace

GAME_BENCHMARK_MAIN()
