/*
 * Turns a handful of progress values into one line of text and back, and stores that line in save
 * files behind a four-byte length. toString(), fromString() and isRecordText() must agree on the
 * field order. The branch chosen at a depth is one character of m_path, handled by getBranch() and
 * setBranch().
 */
#include "Progress/cHeroTowerProperties.h"

#include <cstdio>
#include <locale>
#include <sstream>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/iFile.h"

cHeroTowerProperties::cHeroTowerProperties(int type, float experience, int depth, int sublevel)
    : m_type(type), m_experience(experience), m_depth(depth), m_sublevel(sublevel) {}

std::string cHeroTowerProperties::toString() const {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << m_type << ' ' << m_experience << ' ' << m_depth << ' ' << m_sublevel << ' '
      << (m_flag ? 1 : 0) << ' ' << m_world << ' ' << m_path;
  return out.str();
}

void cHeroTowerProperties::fromString(const char* text) {
  if (!text) return;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  int type = 0;
  in >> type;
  m_type = type;
  // Each later field is read into a temporary and stored only when the read
  // succeeded: a failed stream leaves the field as it was.
  auto next = [&in](auto& field) {
    // get() skips the one separator. At the end of the text it fails the stream, so "3 1.5" sets
    // type and experience and leaves the rest alone.
    in.get();
    auto value = field;
    if (in >> value) field = value;
  };
  next(m_experience);
  next(m_depth);
  next(m_sublevel);
  in.get();
  int flag = 0;
  if (in >> flag) {
    // Any other flag fails the stream, so the world and path after it are not stored either.
    if (flag == 0 || flag == 1)
      m_flag = flag == 1;
    else
      in.setstate(std::ios::failbit);
  }
  next(m_world);
  std::string path;
  if (in >> path) m_path = path;
}

// Tests the text without touching an object. The path is not asked for, since an empty one leaves
// nothing after the world number.
bool cHeroTowerProperties::isRecordText(const char* text) {
  if (!text) return false;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  int type = 0, depth = 0, sublevel = 0, flag = 0, world = 0;
  float experience = 0.0f;
  if (!(in >> type >> experience >> depth >> sublevel >> flag >> world)) return false;
  return flag == 0 || flag == 1;
}

void cHeroTowerProperties::save(Engine::iFile* file) {
  if (!file) return;
  const std::string text = toString();
  const std::uint32_t length = static_cast<std::uint32_t>(text.size());
  // Lowest byte first, whatever the machine's own order: a length of 300 becomes 44, 1, 0, 0.
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
      static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
  file->write(bytes, 4);
  file->write(text.data(), length);
}

void cHeroTowerProperties::restore(Engine::iFile* file) { restoreChecked(file); }

// On false the fields are untouched, as fromString() runs last. A null file counts as success.
bool cHeroTowerProperties::restoreChecked(Engine::iFile* file) {
  if (!file) return true;
  unsigned char bytes[4] = {};
  if (file->read(bytes, 4) != 4) {
    Engine::debugPrint("(WW) cHeroTowerProperties: save record cut short");
    return false;
  }
  const std::uint32_t length =
      bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  // The length is outside input: never allocate or read more than a record
  // can hold, nor more than the file still has.
  if (length > kMaxRecordText) {
    Engine::debugPrint("(WW) cHeroTowerProperties: save record length %u refused", length);
    return false;
  }
  // The extra zero byte ends the string for fromString().
  std::vector<char> text(length + 1, '\0');
  if (file->read(text.data(), length) != length) {
    Engine::debugPrint("(WW) cHeroTowerProperties: save record length %u beyond the file", length);
    return false;
  }
  fromString(text.data());
  return true;
}

int cHeroTowerProperties::getBranch(unsigned depth) const {
  if (depth >= m_path.size()) return -1;
  const int branch = m_path[depth] - '0';
  return branch < 0 ? -1 : branch;
}

// Pads with '/', the character just before '0', which getBranch() reads as -1. On an empty path
// setBranch(2, 1) gives "//1".
void cHeroTowerProperties::setBranch(unsigned depth, int branch) {
  while (m_path.size() <= depth) m_path += '/';
  m_path[depth] = static_cast<char>('0' + branch);
}
