/*
 * Builds, names and applies deliberate corruptions of data and user files. damagesOf lists the
 * corruptions possible for one file: some work on the stored bytes, others on the XML text inside,
 * which scan breaks into elements and values. applyDamage turns one listed damage and the stored
 * bytes into damaged bytes, or into no value when the file is to be deleted, and damagedFolder
 * spreads that over a whole folder with its companion files. XML offsets count in the text from
 * readable, so storedLike has to put the result back into the stored form. Random choices come
 * from the seed and the file name.
 */
#include "Damages.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <regex>
#include <set>

#include "file/cCryptFile.h"

namespace damage_sweep {

namespace {

using Crypt = Engine::cCryptFile;

// The size test comes first so that memcmp never reads past a file shorter than four bytes.
bool isSigned(const std::string& stored) {
  return stored.size() >= 4 && std::memcmp(stored.data(), Crypt::kSignature, 4) == 0;
}

// An XML document as the sweep sees it: its elements' extents, their
// attributes' values and the texts of elements without children.
struct Element {
  std::string name;
  std::size_t begin = 0, end = 0;  // the whole element, from '<' to past its end
  // Number of elements open around this one: 0 for the root, 1 for its direct children, which
  // damagesOf treats as the entries.
  int depth = 0;
};
// One replaceable stretch of the scanned text. Entities are not decoded, so text is exactly the
// length characters found at offset at, and a replacement there touches nothing else.
struct Value {
  std::string element, attribute;  // attribute "" for the element's text
  std::size_t at = 0, length = 0;
  std::string text;
};
struct Document {
  std::vector<Element> elements;
  std::vector<Value> values;
};

bool isNameChar(char c) {
  // The cast matters because isalnum is only defined for non-negative values, and plain char may
  // be signed.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
         c == ':';
}

bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

// A tolerant reader: stops at the first thing it does not understand.
Document scan(const std::string& text) {
  Document doc;
  struct Open {
    // An index rather than a pointer, because the elements vector can reallocate while this
    // element is still open.
    std::size_t element;
    std::size_t contentBegin;
    bool hasChildren;
  };
  std::vector<Open> open;
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string::npos) {
    if (text.compare(i, 4, "<!--") == 0) {
      // Comments are skipped whole, so markup inside them yields no elements or values.
      const std::size_t close = text.find("-->", i);
      if (close == std::string::npos) break;
      i = close + 3;
      continue;
    }
    if (text.compare(i, 2, "<?") == 0 || text.compare(i, 2, "<!") == 0) {
      const std::size_t close = text.find('>', i);
      if (close == std::string::npos) break;
      i = close + 1;
      continue;
    }
    if (text.compare(i, 2, "</") == 0) {
      const std::size_t close = text.find('>', i);
      if (close == std::string::npos || open.empty()) break;
      // The tag's name is not compared; a closing tag ends the innermost open element.
      const Open top = open.back();
      open.pop_back();
      Element& element = doc.elements[top.element];
      element.end = close + 1;
      if (!top.hasChildren) {
        const std::string inner = text.substr(top.contentBegin, i - top.contentBegin);
        // Text that still holds a '<' contains a comment or other skipped markup, so it is not
        // recorded as one plain value.
        if (!isBlank(inner) && inner.find('<') == std::string::npos) {
          const std::size_t lead = inner.find_first_not_of(" \t\r\n");
          const std::size_t last = inner.find_last_not_of(" \t\r\n");
          // Surrounding blanks stay outside the value, so replacing it keeps the layout. For "<a>
          // 12 </a>" the content begins at 3, lead is 1 and last is 2, giving offset 4 and length
          // 2.
          doc.values.push_back({element.name, "", top.contentBegin + lead, last - lead + 1,
                                inner.substr(lead, last - lead + 1)});
        }
      }
      i = close + 1;
      continue;
    }
    std::size_t p = i + 1;
    while (p < text.size() && isNameChar(text[p])) ++p;
    if (p == i + 1) break;
    // An end of 0 means not closed yet. It cannot clash with a real end, which lies past at least
    // the '<'. The depth is taken before the element itself is pushed onto open.
    Element element{text.substr(i + 1, p - i - 1), i, 0, int(open.size())};
    // Attributes up to '>' or "/>".
    bool closed = false, ok = true;
    // Leaves the loop in one of three ways: '>' opens an element, "/>" sets closed, and anything
    // malformed or cut short clears ok, which ends the whole scan.
    while (true) {
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
      if (p >= text.size()) {
        ok = false;
        break;
      }
      if (text[p] == '>') {
        ++p;
        break;
      }
      if (text.compare(p, 2, "/>") == 0) {
        p += 2;
        closed = true;
        break;
      }
      const std::size_t nameBegin = p;
      while (p < text.size() && isNameChar(text[p])) ++p;
      const std::string attribute = text.substr(nameBegin, p - nameBegin);
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
      if (attribute.empty() || p >= text.size() || text[p] != '=') {
        ok = false;
        break;
      }
      ++p;
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
      if (p >= text.size() || (text[p] != '"' && text[p] != '\'')) {
        ok = false;
        break;
      }
      const char quote = text[p++];
      const std::size_t close = text.find(quote, p);
      if (close == std::string::npos) {
        ok = false;
        break;
      }
      // Recorded as soon as it is read, so the attributes before a malformed spot are kept even
      // though their element is not.
      doc.values.push_back({element.name, attribute, p, close - p, text.substr(p, close - p)});
      p = close + 1;
    }
    if (!ok) break;
    // Must run before the new element is pushed below, while open.back() is still the parent.
    if (!open.empty()) open.back().hasChildren = true;
    doc.elements.push_back(element);
    if (closed)
      doc.elements.back().end = p;
    else
      open.push_back({doc.elements.size() - 1, p, false});
    i = p;
  }
  // Elements left open have no known end.
  doc.elements.erase(std::remove_if(doc.elements.begin(), doc.elements.end(),
                                    [](const Element& e) { return e.end == 0; }),
                     doc.elements.end());
  return doc;
}

bool isInteger(const std::string& text) {
  // Static, so the pattern is compiled only once. regex_match needs the whole text to fit, so "12
  // px" is no integer.
  static const std::regex kInteger("\\s*[-+]?[0-9]+\\s*");
  return std::regex_match(text, kInteger);
}

bool isNumber(const std::string& text) {
  // Accepts "5", "5.", ".5" and "-1.5e3"; a lone "." or an empty text fails.
  static const std::regex kNumber("\\s*[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?\\s*");
  return std::regex_match(text, kNumber);
}

// Attributes that name an entry or a position: an ID or an index.
bool isIdOrIndex(const std::string& attribute) {
  // A prefix must end in '_' or '-', so "item_id" and "slot" match, while "width" and "valid" do
  // not, although they contain "id".
  static const std::regex kId("(.*[_-])?(id|ID|Id|index|Index|idx|num|number|slot)",
                              std::regex::icase);
  return std::regex_match(attribute, kId);
}

std::string quoted(const std::string& text) {
  // Shortened to 24 characters to keep the damage's description readable; the damage itself does
  // not use this text.
  return "'" + (text.size() > 24 ? text.substr(0, 24) + "..." : text) + "'";
}

std::string placeOf(const Value& value) {
  return value.attribute.empty() ? "the text of <" + value.element + ">"
                                 : value.element + "/" + value.attribute;
}

}  // namespace

std::string Damage::name() const {
  // A set folder takes precedence over the user flag. A finished name reads like "user a.xml +
  // b.xml emptied: cut at 25".
  std::string text = !folder.empty() ? folder + " user " : user ? "user " : "data ";
  text += file;
  for (const Companion& other : with) {
    text += " + " + other.file;
    text += other.how == Companion::kAlike           ? " alike"
            : other.how == Companion::kEmptied       ? " emptied"
            : other.how == Companion::kWithoutRecord ? " without the rewards' record"
            : other.how == Companion::kAdded         ? " added"
                                                     : " deleted";
  }
  if (!deletes.empty()) text += ", then '" + deletes + "' deleted";
  return text + ": " + what;
}

std::vector<std::string> Damage::files() const {
  // The damaged file comes first, then its companions, then the kept files; duplicates are not
  // removed.
  std::vector<std::string> out{file};
  for (const Companion& other : with) out.push_back(other.file);
  out.insert(out.end(), kept.begin(), kept.end());
  return out;
}

namespace {

// A profile file's stored bytes without its records of the rewards taken
// and its digest.
std::string withoutRewardsRecord(const std::string& stored) {
  // Works on the readable text, since the markers below would not be found in scrambled or
  // two-byte content.
  std::string text = readable(stored);
  // Each match is erased through its "/>", and the search resumes at the same offset because the
  // following text has moved up to it.
  for (const char* entry : {"<p n=\"collected_reward_", "<p n=\"profile_digest\""})
    for (std::size_t at = text.find(entry); at != std::string::npos; at = text.find(entry, at))
      text.erase(at, text.find("/>", at) + 2 - at);
  // The digest on the root, as this version writes it, goes too.
  if (const std::size_t at = text.find("<props "); at != std::string::npos)
    text.replace(at, text.find('>', at) + 1 - at, "<props>");
  return storedLike(stored, text);
}

}  // namespace

std::map<std::string, std::string> damagedFolder(const Damage& damage,
                                                 std::map<std::string, std::string> user) {
  // Keeps empty and absent apart: an empty string leaves the file in the map with no content,
  // while nullopt removes its entry.
  auto put = [&](const std::string& name, const std::optional<std::string>& bytes) {
    if (bytes)
      user[name] = *bytes;
    else
      user.erase(name);
  };
  const auto it = user.find(damage.file);
  // A file missing from the folder is damaged as if it were empty. The result is kept in bytes
  // because an alike companion receives the same outcome, deletion included.
  const std::optional<std::string> bytes =
      applyDamage(damage, it == user.end() ? std::string() : it->second);
  put(damage.file, bytes);
  for (const Companion& other : damage.with) {
    // Looked up afresh for each companion, since the earlier puts may have changed or erased
    // entries.
    const auto it = user.find(other.file);
    switch (other.how) {
      case Companion::kAlike:
        put(other.file, bytes);
        break;
      case Companion::kEmptied:
        put(other.file, std::string());
        break;
      case Companion::kDeleted:
        put(other.file, std::nullopt);
        break;
      case Companion::kWithoutRecord:
        // A companion that is not in the folder stays absent; there is nothing to strip.
        if (it != user.end()) put(other.file, withoutRewardsRecord(it->second));
        break;
      case Companion::kAdded:
        put(other.file, other.bytes);
        break;
    }
  }
  return user;
}

namespace {

std::string unscrambled(const std::string& stored) {
  if (!isSigned(stored)) return stored;
  std::string text = stored.substr(4);
  // The key position counts from the first byte after the signature, and storedLike must count the
  // same way. XOR undoes itself, so the same step serves both directions.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] ^= char(Crypt::kScrambleKey[i % 4]);
  return text;
}

// UTF-16 (little-endian, with its mark) whose every character is one byte.
bool isNarrowUtf16(const std::string& text) {
  if (text.size() < 2 || text.size() % 2 != 0 || text[0] != '\xFF' || text[1] != '\xFE')
    return false;
  // High bytes sit at the odd offsets after the mark. A single non-zero one rules the text out,
  // because dropping it in readable could not be reversed.
  for (std::size_t i = 3; i < text.size(); i += 2)
    if (text[i] != 0) return false;
  return true;
}

}  // namespace

std::string readable(const std::string& stored) {
  const std::string text = unscrambled(stored);
  // Text with wider characters is returned with its bytes as they are, so offsets then count
  // bytes, not characters.
  if (!isNarrowUtf16(text)) return text;
  std::string narrow;
  for (std::size_t i = 2; i < text.size(); i += 2) narrow.push_back(text[i]);
  return narrow;
}

// Inverse of readable: stored only supplies the form, readableText the content. Widening comes
// before scrambling, the reverse of the reading order. With a signed, two-byte original, "A"
// becomes FF FE 41 00, then four scrambled bytes behind the four of the signature, eight in all.
std::string storedLike(const std::string& stored, const std::string& readableText) {
  std::string text = readableText;
  if (isNarrowUtf16(unscrambled(stored))) {
    text = "\xFF\xFE";
    for (char c : readableText) {
      text.push_back(c);
      text.push_back('\0');
    }
  }
  if (!isSigned(stored)) return text;
  std::string out(reinterpret_cast<const char*>(Crypt::kSignature), 4);
  for (std::size_t i = 0; i < text.size(); ++i)
    out.push_back(char(text[i] ^ char(Crypt::kScrambleKey[i % 4])));
  return out;
}

std::vector<Damage> damagesOf(const std::string& file, bool user, const std::string& stored,
                              unsigned seed) {
  std::vector<Damage> out;
  auto add = [&](Damage::Kind kind, std::size_t at, std::size_t length, std::string value,
                 std::string what) {
    Damage damage;
    damage.file = file;
    damage.user = user;
    damage.kind = kind;
    damage.at = at;
    damage.length = length;
    damage.value = std::move(value);
    damage.what = std::move(what);
    out.push_back(std::move(damage));
  };
  // Mixing in the file name gives files different choices under one seed. All picks below draw
  // from this one generator in turn, so adding or moving a draw changes the later picks for the
  // same seed.
  std::seed_seq seq{seed, unsigned(std::hash<std::string>()(file))};
  std::mt19937 random(seq);
  const std::size_t size = stored.size();

  // The bytes as stored.
  std::set<std::size_t> cuts;
  // Size 100 gives cuts at 25, 50, 75 and 97. Small sizes produce repeats and zeros: for size 2
  // the candidates are 0, 1, 1 and 0, and the set and the range test leave only 1.
  for (std::size_t at : {size / 4, size / 2, size * 3 / 4, size >= 3 ? size - 3 : 0})
    if (at > 0 && at < size) cuts.insert(at);
  for (std::size_t at : cuts) add(Damage::kCut, at, 0, "", "cut at " + std::to_string(at));
  for (int n = 0; n < 2 && size >= 2; ++n) {
    std::size_t at = 0;
    for (int tries = 0; tries < 64; ++tries) {
      // The upper bound of size - 2 keeps the neighbour at + 1 inside the file.
      at = std::uniform_int_distribution<std::size_t>(0, size - 2)(random);
      // Looks for two differing neighbours, as swapping equal bytes changes nothing. The limit on
      // tries ends the search when the bytes are all alike.
      if (stored[at] != stored[at + 1]) break;
    }
    add(Damage::kSwap, at, 2, "",
        "bytes " + std::to_string(at) + " and " + std::to_string(at + 1) + " swapped");
  }
  // Here length is the number of leading bytes removed: 16 for a file of 100 bytes, 10 for one of
  // 20, so at least half always remains.
  if (size > 1) add(Damage::kHeaderCut, 0, std::min<std::size_t>(16, size / 2), "", "header cut");
  add(Damage::kEmpty, 0, 0, "", "emptied");
  add(Damage::kDelete, 0, 0, "", "deleted");

  // The XML inside.
  const std::string text = readable(stored);
  const bool xml = file.ends_with(".xml") || file.ends_with(".xml.backup");
  // Files of other types get only the byte damages above.
  if (!xml) return out;
  const Document doc = scan(text);
  // The pointers stay valid because doc is const and outlives them. The root is left out, so a
  // duplicate always lands inside it.
  std::vector<const Element*> inner;
  for (const Element& element : doc.elements)
    if (element.depth > 0) inner.push_back(&element);
  std::shuffle(inner.begin(), inner.end(), random);
  // Taking the first two after the shuffle picks two different elements without drawing again.
  for (std::size_t n = 0; n < std::min<std::size_t>(2, inner.size()); ++n)
    add(Damage::kDuplicate, inner[n]->begin, inner[n]->end - inner[n]->begin, "",
        "<" + inner[n]->name + "> at " + std::to_string(inner[n]->begin) + " duplicated");

  // Two entries of a user file swapped in place: two children of the root
  // that differ, chosen by the seed.
  if (user) {
    std::vector<const Element*> entries;
    for (const Element& element : doc.elements)
      if (element.depth == 1) entries.push_back(&element);
    std::shuffle(entries.begin(), entries.end(), random);
    // Takes the first entry that has a differing partner later in the shuffled order, then stops,
    // so a file gets at most one reorder. Entries are compared by their full text, since swapping
    // identical ones would change nothing.
    for (std::size_t a = 0; a < entries.size(); ++a) {
      const Element* first = entries[a];
      const Element* second = nullptr;
      for (std::size_t b = a + 1; b < entries.size() && !second; ++b)
        if (text.compare(entries[b]->begin, entries[b]->end - entries[b]->begin, text, first->begin,
                         first->end - first->begin) != 0)
          second = entries[b];
      if (!second) continue;
      // applyDamage relies on the first range lying before the second; the shuffle does not
      // preserve file order.
      if (second->begin < first->begin) std::swap(first, second);
      Damage damage;
      damage.file = file;
      damage.user = user;
      damage.kind = Damage::kReorder;
      damage.at = first->begin;
      damage.length = first->end - first->begin;
      damage.otherAt = second->begin;
      damage.otherLength = second->end - second->begin;
      damage.what = "<" + first->name + "> at " + std::to_string(first->begin) + " and <" +
                    second->name + "> at " + std::to_string(second->begin) + " swapped in place";
      out.push_back(std::move(damage));
      break;
    }
  }

  // Values: a user file's every one; in a bundled file one occurrence of
  // each attribute name (and of each element's text), chosen by the seed.
  std::map<std::string, std::vector<const Value*>> byPlace;
  // A user file groups by element and attribute, a bundled one by attribute name across elements.
  // The '<' before an element's name keeps its text apart from an attribute of the same name, as
  // '<' cannot occur in a name.
  for (const Value& value : doc.values)
    byPlace[user                      ? placeOf(value)
            : value.attribute.empty() ? "<" + value.element
                                      : value.attribute]
        .push_back(&value);
  for (const auto& [key, values] : byPlace) {
    // Only the targets are narrowed down for a bundled file; values still holds the whole group,
    // from which other and highest IDs are taken below.
    std::vector<const Value*> chosen = values;
    if (!user)
      chosen = {values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)]};
    for (const Value* value : chosen) {
      const std::string where =
          placeOf(*value) + " " + quoted(value->text) + " at " + std::to_string(value->at);
      auto replace = [&](const std::string& by, const std::string& how) {
        // A replacement equal to the present value would leave the file undamaged, so it is not
        // listed.
        if (by != value->text) add(Damage::kValue, value->at, value->length, by, where + " " + how);
      };
      replace("abc", "given text");
      if (isNumber(value->text)) {
        replace("-1", "made negative");
        replace("99999999999", "made huge");
      }
      if (!value->attribute.empty() && isIdOrIndex(value->attribute) && isInteger(value->text)) {
        // With 3, 7 and 5 in the group, the value 7 may become 3 or 5, and also 8, one past the
        // highest. The start at 0 means a group holding only negative numbers yields 1.
        long long highest = 0;
        std::vector<std::string> others;
        for (const Value* other : values) {
          if (isInteger(other->text)) highest = std::max(highest, std::stoll(other->text));
          if (other->text != value->text) others.push_back(other->text);
        }
        if (!others.empty())
          replace(others[std::uniform_int_distribution<std::size_t>(0, others.size() - 1)(random)],
                  "given another entry's value");
        replace(std::to_string(highest + 1), "one past the end");
      }
    }
  }
  return out;
}

// The damage must fit the bytes it is applied to: its offsets are only meaningful for content laid
// out like the content damagesOf saw. The input is not modified.
std::optional<std::string> applyDamage(const Damage& damage, const std::string& stored) {
  switch (damage.kind) {
    case Damage::kCut:
      return stored.substr(0, damage.at);
    case Damage::kSwap: {
      std::string bytes = stored;
      std::swap(bytes[damage.at], bytes[damage.at + 1]);
      return bytes;
    }
    case Damage::kHeaderCut:
      return stored.substr(damage.length);
    case Damage::kEmpty:
      return std::string();
    case Damage::kDelete:
      return std::nullopt;
    case Damage::kDuplicate: {
      std::string text = readable(stored);
      // The copy goes in directly behind the original, as its next sibling.
      text.insert(damage.at + damage.length, text.substr(damage.at, damage.length));
      return storedLike(stored, text);
    }
    case Damage::kValue: {
      std::string text = readable(stored);
      text.replace(damage.at, damage.length, damage.value);
      return storedLike(stored, text);
    }
    case Damage::kReorder: {
      // Rebuilds the text as head, second entry, the part between, first entry, tail. Lengths may
      // differ, which is why the pieces are joined anew. With at 0, otherAt 2 and both lengths 1,
      // "AxB" becomes "BxA".
      const std::string text = readable(stored);
      const std::size_t firstEnd = damage.at + damage.length;
      const std::string swapped =
          text.substr(0, damage.at) + text.substr(damage.otherAt, damage.otherLength) +
          text.substr(firstEnd, damage.otherAt - firstEnd) + text.substr(damage.at, damage.length) +
          text.substr(damage.otherAt + damage.otherLength);
      return storedLike(stored, swapped);
    }
  }
  return stored;
}

}  // namespace damage_sweep
