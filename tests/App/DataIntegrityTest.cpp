// The bundled data set checked as the game reads it: every file that any XML
// in data/ names exists and loads through the engine's own loaders (file and
// resource managers, the texture loader on the recording device, the sound
// decoders, the font reader, the particle kit and its atlas loader); every
// text key a layout uses is in "sys/strings.xml"; every atlas picture lies
// inside its atlas and every name a layout uses for a picture leads to a
// texture; every bundled text can be drawn with every bundled font; the data
// stays within its size budget. Each problem names what is wrong and the
// file that names it.
//
// The walk is generic: attributes known to name files ("texture", "font",
// "click", ...) and any attribute or element text that looks like a file name
// are followed, so data added later is covered without touching this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/FileSeam.h"
#include "Engine/FontFile.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/SoundDecoders.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cTexture.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/cXML.h"
#include "Engine/iEngine.h"
#include "Gfx/particles/gfxParticleDevice.h"
#include "Gfx/particles/gfxParticleFile.h"
#include "Gui/particles/guiParticleAtlas.h"
#include "Platform/pfParticlesLibrary.h"
#include "Platform/pfWindow.h"
#include "RendererStage.h"
#include "TestSupport.h"
#include "config/ConfigTable.h"
#include "config/cConstants.h"
#include "config/cSettings.h"
#include "file/cFileManager.h"
#include "graphics/cGraphics.h"
#include "resource/cResourceManager.h"

namespace {

namespace fs = std::filesystem;
namespace kit = pf::particles;

// The budget of the whole data folder and of one music track.
constexpr std::uintmax_t kDataBudget = 40u * 1024 * 1024;
// Both budgets count bytes as stored on disk, and reaching one is already a fault: a track of
// exactly 3,145,728 bytes is reported.
constexpr std::uintmax_t kMusicBudget = 3u * 1024 * 1024;
// Sound effects are mono at a rate in this range; music may be stereo.
constexpr std::uint32_t kLowestRate = 22050;
// Both ends belong to the range, so 22050 and 44100 Hz pass.
constexpr std::uint32_t kHighestRate = 44100;

// Chooses which check a name gets. None means the name is not followed; Texture is treated apart
// from the rest, because a picture name need not be a file.
enum class Kind { None, Texture, Xml, Font, Sound, ParticleAtlas, Mesh, Animation };

// Attributes whose value is a file (or picture) name whatever it looks like.
const std::map<std::string, Kind> kFileAttributes = {
    {"texture", Kind::Texture}, {"texture1", Kind::Texture},    {"texture2", Kind::Texture},
    {"font", Kind::Font},       {"font1", Kind::Font},          {"font2", Kind::Font},
    {"click", Kind::Sound},     {"atlas", Kind::ParticleAtlas},
};

// Goes by the text after the last dot, in lower case: "pics/A.PNG" gives Texture. A dot in a
// folder name does no harm, since "a.b/readme" yields "b/readme", which is no known extension, so
// None.
Kind kindOfExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return Kind::None;
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  static const std::map<std::string, Kind> kinds = {
      {"png", Kind::Texture}, {"jpg", Kind::Texture},   {"jng", Kind::Texture},
      {"tga", Kind::Texture}, {"bmp", Kind::Texture},   {"dds", Kind::Texture},
      {"pvr", Kind::Texture}, {"xml", Kind::Xml},       {"font", Kind::Font},
      {"ogg", Kind::Sound},   {"wav", Kind::Sound},     {"atlas", Kind::ParticleAtlas},
      {"mesh", Kind::Mesh},   {"anim", Kind::Animation}};
  auto it = kinds.find(ext);
  return it == kinds.end() ? Kind::None : it->second;
}

// A relative file name: no blanks, no scheme, a known extension.
bool looksLikeFileName(const std::string& text) {
  // A leading dot is refused first, as ".png" would otherwise count as a texture with an empty
  // stem.
  if (text.empty() || text.front() == '.' || text.front() == '/') return false;
  for (unsigned char ch : text)
    if (!std::isalnum(ch) && ch != '_' && ch != '-' && ch != '.' && ch != '/') return false;
  // The extension decides last: "1.5" passes the character test above, but "5" is no known kind,
  // so numbers in attributes are not taken for files.
  return kindOfExtension(text) != Kind::None;
}

// The value starts as false, so text that the parser leaves unset counts as not localized.
bool isTrue(const std::wstring& text) {
  bool value = false;
  Engine::parseBoolW(value, text);
  return value;
}

// The window exists only to give the graphics a handle, so every message goes to the default
// handling.
pf::LResult windowProc(pf::WindowHandle w, unsigned m, pf::WParam wp, pf::LParam lp) {
  return pf::defWindowProc(w, m, wp, lp);
}

// The engine's services over one data folder, and the checks. `root` holds
// the folder "data".
class DataChecker {
 public:
  // Brings the services up in the order they need each other: files, then constants and settings,
  // the window, the graphics made from its record, the renderer, and last the particle device and
  // the atlas loader built on it. The user data folder is pointed at a temporary directory before
  // any service starts. The destructor undoes this order, so a service added here needs its place
  // there too.
  explicit DataChecker(const fs::path& root) : m_root(root) {
    ::setenv("XDG_DATA_HOME", (m_user.path() / "user").c_str(), 1);
    // The sink holds a pointer to this object, so the destructor has to replace it before m_log
    // goes away.
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    // Has to come before the window is registered and created, so that they are made on the
    // headless backend and need no display.
    pf::selectBackend(pf::Backend::Headless);
    m_files = std::make_unique<Engine::cFileManager>(root.wstring() + L"/", "pack");
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
    pf::WindowClass wc;
    wc.proc = windowProc;
    wc.name = L"data_check_window";
    pf::registerClass(wc);
    m_window = pf::createWindow(wc.name, L"data", pf::STYLE_CAPTION | pf::STYLE_SYSMENU);
    EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
    record.window = m_window;
    m_graphics = std::make_unique<Engine::cGraphics>(&record);
    // Nothing else fills m_resources, so mesh, animation and texture checks depend on this call
    // having run.
    test::startRenderer(m_resources, 256, 800, 600);
    m_particleDevice = std::make_unique<gfxParticleDevice>(m_graphics->getDevice(), 256);
    m_atlasLoader = std::make_unique<guiParticleAtlasLoader>(m_particleDevice.get());
  }

  // Takes the services down from the last made to the first. Particle atlases go back through the
  // loader that made them while it and its device still exist. The resets are written out, not
  // left to the members' own destruction, because the renderer has to stop between them and the
  // window, a plain handle, has to outlive the graphics.
  ~DataChecker() {
    for (kit::iAtlas* atlas : m_particleAtlases) m_atlasLoader->releaseAtlas(atlas);
    m_atlasLoader.reset();
    m_particleDevice.reset();
    test::stopRenderer(m_resources);
    m_graphics.reset();
    m_settings.reset();
    m_constants.reset();
    m_files.reset();
    if (m_window) pf::destroyWindow(m_window);
    pf::unregisterClass(L"data_check_window", nullptr);
    Engine::setDebugSink({});
  }

  // Every check over the whole folder; the problems found, one line each.
  std::vector<std::string> run() {
    // Has to precede the walk, which looks up each localized key in this table; with the table
    // still empty, every key used would be reported.
    Engine::config::loadTranslations("sys/strings.xml", m_translations);
    std::vector<std::string> files;
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(m_root / "data")) {
      if (!entry.is_regular_file()) continue;
      total += entry.file_size();
      // Names are kept relative to data/ with forward slashes, the form in which XML files write
      // them, so a file found here and the same file named by a layout share one entry in
      // m_checked.
      files.push_back(fs::relative(entry.path(), m_root / "data").generic_string());
    }
    // Directory order is unspecified. Sorting makes reports repeatable, and as each name is
    // checked only once, it also settles which of several files is given as the one that names a
    // missing file.
    std::sort(files.begin(), files.end());
    if (total >= kDataBudget)
      problem("data/ holds " + std::to_string(total) + " bytes, over the budget of " +
              std::to_string(kDataBudget));
    // Every file of a known kind loads, named or not; XML files are walked.
    for (const std::string& file : files) check(kindOfExtension(file), file, file, file);
    // These passes come after the walk because the text check needs the fonts and fixed texts it
    // has collected. The atlas check reuses the textures already loaded, so their faults are not
    // reported again.
    checkAtlases();
    checkTextsAgainstFonts();
    return m_problems;
  }

  const std::string& log() const { return m_log; }

 private:
  void problem(const std::string& text) { m_problems.push_back(text); }

  // Checks one named file (or picture) once per name; `shown` is the name as
  // written, `from` the file that names it.
  void check(Kind kind, const std::string& name, const std::string& shown,
             const std::string& from) {
    // Textures leave before the existence test, since a picture name may stand for a part of an
    // atlas or a substitution and have no file of its own.
    if (kind == Kind::Texture) return checkTexture(name, from);
    if (kind == Kind::None) return;
    // The name is recorded before its content is followed. This also ends the recursion when XML
    // files name each other or themselves.
    if (!m_checked.insert(name).second) return;
    if (!m_files->fileExists(name)) {
      problem("missing '" + shown + "' named by " + from);
      return;
    }
    std::vector<unsigned char> bytes;
    if (!Engine::fileSeam::readWholeFile(name, bytes)) {
      problem("'" + name + "' (named by " + from + ") cannot be read");
      return;
    }
    // The bytes read above go to the parsers that work on memory. Particle atlases, meshes and
    // animations are loaded again by name through their own loaders, so for them the read only
    // proves the file readable.
    switch (kind) {
      case Kind::Xml:
        return checkXml(name, bytes);
      case Kind::Font:
        return checkFont(name, bytes, from);
      case Kind::Sound:
        return checkSound(name, bytes, from);
      case Kind::ParticleAtlas:
        return checkParticleAtlas(name, from);
      case Kind::Mesh:
        if (!m_resources->getMesh(name))
          problem("mesh '" + name + "' (named by " + from + ") does not load");
        return;
      case Kind::Animation:
        if (!m_resources->getAnimation(name))
          problem("animation '" + name + "' (named by " + from + ") does not load");
        return;
      default:
        return;
    }
  }

  // A picture name as a layout writes it: the layout table's substitution,
  // then the resource manager's own chain (substitution, atlas picture), must
  // end at an image file that decodes; a substitution rectangle must lie
  // inside that image.
  void checkTexture(const std::string& written, const std::string& from) {
    // Picture names have their own set, apart from m_checked, because they follow a different path
    // and are keyed by the name as written, before any substitution.
    if (!m_checkedTextures.insert(written).second) return;
    std::string name = written;
    cTextureSubstitutions* table = getTextureSubstitutions();
    // The table changes the string in place, so it works on a copy; the written name is still
    // needed for the messages and for the rectangle lookup below.
    table->substituteTexture(name);
    const std::set<std::string> files = m_resources->resolveTextureFiles({name});
    if (files.empty()) {
      problem("'" + written + "' named by " + from + " leads to no texture file");
      return;
    }
    for (const std::string& file : files) {
      Engine::cTexture* texture = loadTexture(file, written, from);
      // Every resolved file is loaded, but only a name with an entry in the layout table has a
      // rectangle to compare.
      if (!texture || !table->hasEntry(written)) continue;
      cRect rect;
      rect.isEmpty = true;
      table->substituteRect(written, rect);
      // The table's rectangle carries a width and height in right and bottom, not far edges. With
      // "4,4,20,4" on a 16x16 image, 4 + 20 = 24 exceeds 16 and the entry is reported.
      checkRectInside(rect.left, rect.top, rect.right, rect.bottom, texture,
                      "the rectangle of '" + written + "' in textures.xml");
    }
  }

  Engine::cTexture* loadTexture(const std::string& file, const std::string& written,
                                const std::string& from) {
    // A null entry is a known failure: it is returned without a second report, and callers then
    // skip their rectangle checks.
    auto known = m_textures.find(file);
    if (known != m_textures.end()) return known->second;
    Engine::cTexture* texture = nullptr;
    if (!m_files->fileExists(file)) {
      problem("missing '" + file + "'" + (file != written ? " (for '" + written + "')" : "") +
              " named by " + from);
    } else {
      texture = m_resources->getTexture(file);
      if (!texture || !texture->getTexture() || texture->getImageWidth() == 0) {
        problem("texture '" + file + "' (named by " + from + ") does not load");
        texture = nullptr;
      }
    }
    // Failures are stored as well, which is what keeps a bad file to a single report however many
    // pictures lead to it.
    m_textures[file] = texture;
    return texture;
  }

  // Takes a corner and a size, and needs a texture that is not null. A rectangle may touch the far
  // edges: 8,8 with size 8x8 fits a 16x16 image, while 8,8 with 16x4 does not, as 8 + 16 = 24.
  // Empty or negative sizes fail too. The message shows whole numbers, with fractions cut off.
  void checkRectInside(float x, float y, float w, float h, Engine::cTexture* texture,
                       const std::string& what) {
    const float iw = float(texture->getImageWidth()), ih = float(texture->getImageHeight());
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > iw || y + h > ih)
      problem(what + " (" + std::to_string(int(x)) + "," + std::to_string(int(y)) + " " +
              std::to_string(int(w)) + "x" + std::to_string(int(h)) + ") is not inside its " +
              std::to_string(int(iw)) + "x" + std::to_string(int(ih)) + " texture");
  }

  // A file that does not parse gives one problem and none of its names are followed.
  void checkXml(const std::string& name, const std::vector<unsigned char>& bytes) {
    Engine::cXML doc(static_cast<XML_ParserStruct*>(nullptr));
    std::string error;
    if (!doc.loadFromBuffer(bytes.data(), bytes.size(), error)) {
      problem("'" + name + "' does not parse: " + error);
      return;
    }
    walk(doc, name);
    // Emitter elements at the top level mark a particle library. It is then loaded a second time
    // through the kit, which checks more than the names the walk can see.
    if (doc.countChildren("emitter") > 0) checkParticleLibrary(name);
  }

  // Follows every attribute and element text that names a file, and checks
  // the text keys of localised texts.
  void walk(Engine::iXML& node, const std::string& from) {
    // Attributes come first, then the element's own text, then its children, depth first; `from`
    // stays the same for the whole document.
    const auto& attributes = node.getAttributes();
    for (const auto& [key, value] : attributes) {
      const std::string text = Engine::wideToUtf8(value);
      std::string word;
      Engine::parseStringW(word, value);  // loaders take the first word
      auto known = kFileAttributes.find(key);
      // For a known attribute the first word is the name and the attribute sets the kind, even if
      // the extension is missing or unknown. For others the whole value must look like a file
      // name, so a value with a blank in it is not followed.
      if (known != kFileAttributes.end() && !word.empty()) {
        check(known->second, word, word, from);
      } else if (looksLikeFileName(text)) {
        check(kindOfExtension(text), text, text, from);
      }
    }
    // A localized string is a key and must have a translation; an empty key is let through. Any
    // other string is shown as it stands, so it is kept for the font check, with the first file
    // that uses it.
    auto stringAttr = attributes.find("string");
    if (stringAttr != attributes.end()) {
      auto localized = attributes.find("localized");
      if (localized != attributes.end() && isTrue(localized->second)) {
        if (!stringAttr->second.empty() && m_translations.count(stringAttr->second) == 0)
          problem("text key '" + Engine::wideToUtf8(stringAttr->second) + "' used by " + from +
                  " is not in sys/strings.xml");
      } else {
        m_texts.emplace(stringAttr->second, from);
      }
    }
    const int count = node.getChildCount();
    // Only an element without children has its text examined, as in <Path>pics/grey.png</Path>.
    if (count == 0) {
      const std::string text = Engine::wideToUtf8(node.getWString());
      if (looksLikeFileName(text)) check(kindOfExtension(text), text, text, from);
    }
    for (int i = 0; i < count; ++i) {
      Engine::iXML* child = nullptr;
      if (node.getChildAt(i, child, nullptr) && child) walk(*child, from);
    }
  }

  void checkFont(const std::string& name, const std::vector<unsigned char>& bytes,
                 const std::string& from) {
    Engine::FontFileData font;
    // A font that parses but holds no glyphs counts as not loading.
    if (Engine::parseFontFile(bytes.data(), bytes.size(), font) != Engine::FontFileStatus::Ok ||
        font.glyphs.empty()) {
      problem("font '" + name + "' (named by " + from + ") does not load");
      return;
    }
    // The entry is made only for a font that loaded. A broken font therefore gets its one report
    // here and is not reported again for every text. Glyph codes are 16 bits wide, so a character
    // above U+FFFF can never be found in this set.
    std::set<char32_t>& codes = m_fontCodes[name];
    Engine::forEachGlyphCode(font,
                             [&codes](std::uint16_t code, std::size_t) { codes.insert(code); });
  }

  void checkSound(const std::string& name, const std::vector<unsigned char>& bytes,
                  const std::string& from) {
    Engine::cPcmData pcm;
    // Sound that decodes to nothing is treated like sound that does not decode.
    if (!Engine::loadSoundData(pcm, bytes.data(), bytes.size()) || pcm.size == 0) {
      problem("sound '" + name + "' (named by " + from + ") does not decode");
      return;
    }
    // Searching backwards from position 0 makes this a test for the prefix alone. Music is held to
    // its stored size, not the decoded one, and returns before the mono and rate rules for
    // effects.
    if (name.rfind("music/", 0) == 0) {
      if (bytes.size() >= kMusicBudget) problem("music '" + name + "' is over 3 MB");
      return;
    }
    if (pcm.channels != 1 || pcm.rate < kLowestRate || pcm.rate > kHighestRate)
      problem("sound '" + name + "' is " + std::to_string(pcm.channels) + " channels at " +
              std::to_string(pcm.rate) + " Hz; effects are mono at 22050 to 44100 Hz");
  }

  void checkParticleAtlas(const std::string& name, const std::string& from) {
    kit::iAtlas* atlas = m_atlasLoader->loadAtlas(name.c_str(), nullptr);
    if (!atlas) {
      problem("particle atlas '" + name + "' (named by " + from + ") does not load");
      return;
    }
    // Kept until the destructor, which hands each atlas back to the loader.
    m_particleAtlases.push_back(atlas);
  }

  // A particle library loads through the kit, its pictures too, and gives
  // an emitter of each prototype.
  void checkParticleLibrary(const std::string& name) {
    // The kit reports failure by throwing. Catching here turns that into one problem for this
    // library and lets the run go on with the remaining files.
    try {
      std::unique_ptr<kit::Library> library(
          kit::createLibrary(kit::kInterfaceVersion, kit::kOptionColorTexVertices));
      // The device and the atlas loader have to be set before a file is loaded and its textures
      // are made.
      library->initialise(m_particleDevice.get(), m_atlasLoader.get());
      gfxParticleFile file(name.c_str());
      std::unique_ptr<kit::File> loaded(library->loadFile(file));
      loaded->createTextures();
      for (int i = 0; i < loaded->getEmitterCount(); ++i) {
        // Each emitter is dropped at the end of its turn. The loaded file goes before the library,
        // because locals are destroyed in reverse order of declaration.
        std::unique_ptr<kit::Emitter> emitter(loaded->createEmitter(loaded->getEmitterName(i)));
        if (!emitter)
          problem("particle library '" + name + "': emitter " + std::to_string(i) +
                  " cannot be made");
      }
      loaded->destroyTextures();
    } catch (const kit::Error& e) {
      problem("particle library '" + name + "' does not load: " + e.what());
    }
  }

  // Every atlas picture lies inside its atlas, and no name is defined twice.
  void checkAtlases() {
    // Atlases are optional: a folder without this index has nothing to check.
    if (!m_files->fileExists("atlases.xml")) return;
    std::vector<unsigned char> bytes;
    Engine::cXML index(static_cast<XML_ParserStruct*>(nullptr));
    std::string error;
    if (!Engine::fileSeam::readWholeFile("atlases.xml", bytes) ||
        !index.loadFromBuffer(bytes.data(), bytes.size(), error))
      return;  // reported by the walk
    // Maps each picture name to the map file that first defined it. It spans all atlases, so a
    // name repeated in a different map is found as well.
    std::map<std::string, std::string> owner;
    for (int i = 0; i < index.getChildCount(); ++i) {
      Engine::iXML* atlas = nullptr;
      if (!index.getChildAt(i, atlas, nullptr) || !atlas) continue;
      std::string path, map;
      atlas->getChildString("Path", path);
      atlas->getChildString("Map", map);
      // The image comes from the cache if the walk has already loaded it; without a usable image
      // there are no bounds to test, and the whole atlas is skipped below.
      Engine::cTexture* texture = loadTexture(path, path, "atlases.xml");
      Engine::cXML pictures(static_cast<XML_ParserStruct*>(nullptr));
      bytes.clear();
      if (!texture || !Engine::fileSeam::readWholeFile(map, bytes) ||
          !pictures.loadFromBuffer(bytes.data(), bytes.size(), error))
        continue;
      for (int k = 0; k < pictures.getChildCount(); ++k) {
        Engine::iXML* picture = nullptr;
        if (!pictures.getChildAt(k, picture, nullptr) || !picture) continue;
        std::string name;
        Engine::cVector2 pos, size;
        picture->getChildString("Name", name);
        picture->getChildVector2("Pos", pos);
        picture->getChildVector2("Size", size);
        // A failed emplace leaves the first owner in place, so the message can name it. The
        // repeated picture still has its rectangle checked.
        if (!owner.emplace(name, map).second)
          problem("atlas picture '" + name + "' of " + map + " is already defined by " +
                  owner[name]);
        checkRectInside(pos.x, pos.y, size.x, size.y, texture,
                        "atlas picture '" + name + "' of " + map);
      }
    }
  }

  // Every character of every bundled text (translations and fixed layout
  // texts) has a glyph in every bundled font.
  void checkTextsAgainstFonts() {
    // Works on a copy, so that translations can join the fixed texts. When both hold the same
    // text, emplace keeps the layout file as its source.
    std::map<std::wstring, std::string> texts = m_texts;
    for (const auto& [key, translation] : m_translations)
      texts.emplace(translation, "sys/strings.xml");
    for (const auto& [font, codes] : m_fontCodes) {
      for (const auto& [text, from] : texts) {
        for (wchar_t ch : text) {
          // Blanks, line breaks, tabs and the no-break space draw nothing, so a font may lack
          // them.
          if (ch == L' ' || ch == L'\n' || ch == L'\t' || ch == 0xA0) continue;
          if (codes.count(char32_t(ch))) continue;
          char code[16];
          std::snprintf(code, sizeof code, "U+%04X", unsigned(ch));
          problem(std::string("character ") + code + " of '" + Engine::wideToUtf8(text) + "' (" +
                  from + ") has no glyph in " + font);
          // One missing character is enough: each pair of text and font gives at most one problem,
          // naming the first character without a glyph.
          break;
        }
      }
    }
  }

  fs::path m_root;
  test::TempDir m_user;
  std::string m_log;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cConstants> m_constants;
  std::unique_ptr<Engine::cSettings> m_settings;
  // A plain handle with no cleanup of its own; the destructor destroys it.
  pf::WindowHandle m_window = nullptr;
  std::unique_ptr<Engine::cGraphics> m_graphics;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::unique_ptr<gfxParticleDevice> m_particleDevice;
  std::unique_ptr<guiParticleAtlasLoader> m_atlasLoader;
  std::vector<kit::iAtlas*> m_particleAtlases;

  std::map<std::wstring, std::wstring> m_translations;
  std::map<std::wstring, std::string> m_texts;  // fixed texts -> the file that shows them
  // Font file name to the character codes it has glyphs for.
  std::map<std::string, std::set<char32_t>> m_fontCodes;
  // Image file to its texture, null when loading failed. The pointers come from the resource
  // manager and are never deleted here.
  std::map<std::string, Engine::cTexture*> m_textures;
  std::set<std::string> m_checked;
  std::set<std::string> m_checkedTextures;
  std::vector<std::string> m_problems;
};

std::string lines(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += "  " + p + "\n";
  return out;
}

TEST(DataIntegrity, BundledDataLoadsAsTheGameReadsIt) {
  DataChecker checker(test::sourceDir());
  const std::vector<std::string> problems = checker.run();
  // The message lists every problem, so one run shows all that needs mending and not just the
  // first fault.
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems in data/:\n" << lines(problems);
}

// The checker itself: a small data folder with one fault of each kind, each
// reported with the name at fault and the file that names it.
TEST(DataIntegrity, ReportsEachFaultWithTheFileThatNamesIt) {
  // The folder mixes sound entries with faulty ones, so the test shows both that each fault is
  // found and that good data stays quiet.
  test::TempDir root;
  const fs::path data = root.path() / "data";
  const std::string picture =
      test::readFile(test::sourceDir() + "/tests/fixtures/graphics/grey_16x16.png");
  const std::string sound = test::readFile(test::sourceDir() + "/data/sounds/click.ogg");
  const std::string stereo =
      test::readFile(test::sourceDir() + "/tests/fixtures/decode/ogg_stereo_1s.ogg");
  // An unreadable fixture would add faults of its own and confuse the comparison, so the test
  // stops here.
  ASSERT_FALSE(picture.empty());
  ASSERT_FALSE(sound.empty());
  test::writeFile(data / "sys/constants.xml", "<c><game app_directory=\"DataCheck\"/></c>");
  test::writeFile(data / "sys/settings.xml", "<main/>");
  // The translation ends in U+2605, given as its three UTF-8 bytes, which the small font has no
  // glyph for.
  test::writeFile(data / "sys/strings.xml",
                  "<S><s><text>ok</text><translation>Ok \xE2\x98\x85</translation></s></S>");
  test::writeFile(data / "pics/grey.png", picture);
  test::writeFile(data / "sounds/click.ogg", sound);
  test::writeFile(data / "sounds/wide.ogg", stereo);
  test::writeFile(data / "fonts/small.font",
                  test::readFile(test::sourceDir() + "/data/fonts/small.font"));
  test::writeFile(data / "atlases.xml",
                  "<A><a><Path>pics/grey.png</Path><Map>pics/map.xml</Map></a></A>");
  // On the 16x16 image the first picture fits, while the second reaches 8 + 16 = 24 across.
  test::writeFile(data / "pics/map.xml",
                  "<M><i><Name>pics/inside.png</Name><Pos>0,0</Pos><Size>8,8</Size></i>"
                  "<i><Name>pics/outside.png</Name><Pos>8,8</Pos><Size>16,4</Size></i></M>");
  // A substitution whose target exists but whose rectangle runs past it, so only the rectangle is
  // at fault.
  test::writeFile(
      data / "textures.xml",
      "<T><t name=\"pics/sub.png\" texture1=\"pics/grey.png\" rect1=\"4,4,20,4\"/></T>");
  // The music element's "path" is not among the known attributes, so its missing file is found
  // only because the value looks like a file name. The button's click sound and the "ok" key are
  // good and must not be reported.
  test::writeFile(data / "gui/screen.xml",
                  "<screen>"
                  "<image texture=\"pics/inside.png\" rect=\"0,0,8,8\"/>"
                  "<image texture=\"pics/sub.png\" rect=\"0,0,8,8\"/>"
                  "<image texture=\"pics/nowhere.png\"/>"
                  "<text font=\"fonts/small.font\" localized=\"1\" string=\"ok\"/>"
                  "<text font=\"fonts/large.font\" localized=\"1\" string=\"no.such.key\"/>"
                  "<button><sounds click=\"sounds/click.ogg\"/></button>"
                  "<music path=\"music/none.ogg\"/>"
                  "</screen>");
  // The image element is never closed, which makes the document malformed.
  test::writeFile(data / "gui/broken.xml", "<screen><image></screen>");

  std::vector<std::string> problems;
  {
    // The inner scope shuts the services down before the results are compared; the problems are
    // copied out as strings and outlive the checker.
    DataChecker checker(root.path());
    problems = checker.run();
  }
  const std::vector<std::string> expected = {
      "missing 'pics/nowhere.png' named by gui/screen.xml",
      "missing 'fonts/large.font' named by gui/screen.xml",
      "missing 'music/none.ogg' named by gui/screen.xml",
      "text key 'no.such.key' used by gui/screen.xml is not in sys/strings.xml",
      "'gui/broken.xml' does not parse",
      "the rectangle of 'pics/sub.png' in textures.xml (4,4 20x4) is not inside its 16x16 texture",
      "atlas picture 'pics/outside.png' of pics/map.xml (8,8 16x4) is not inside its 16x16 texture",
      "sound 'sounds/wide.ogg' is 2 channels",
      "character U+2605 of 'Ok \xE2\x98\x85' (sys/strings.xml) has no glyph in fonts/small.font",
  };
  for (const std::string& text : expected) {
    // Matches by fragment, because some messages go on with details such as the parser's own error
    // text. The order of the problems does not matter.
    const bool found = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
      return p.find(text) != std::string::npos;
    });
    EXPECT_TRUE(found) << "not reported: " << text << "\nreported:\n" << lines(problems);
  }
  // Finding all nine fragments would not show extra reports. The equal count does, such as a fault
  // reported twice or a good entry flagged.
  EXPECT_EQ(problems.size(), expected.size()) << lines(problems);
}

}  // namespace
