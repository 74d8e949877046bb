#include "logic/profile/ListMending.h"

#include <algorithm>

#include "Engine/TextUtils.h"
#include "Engine/cXML.h"

namespace Engine::profileList {

namespace {

constexpr std::uint32_t kLastId = 0xFFFFFFFFu;

// The mending's working state: who owns which file, and the names placed.
class Mending {
 public:
  Mending(const std::vector<Entry>& entries, const std::set<std::uint32_t>& onDisk,
          const Evidence& evidence, StoredList& list)
      : m_entries(entries), m_onDisk(onDisk), m_evidence(evidence), m_list(list) {
    for (const Entry& entry : entries) {
      if (!m_firstId.count(entry.name)) {
        m_order.push_back(entry.name);
        m_firstId[entry.name] = entry.id;
      }
      if (!entry.id || !onDisk.count(*entry.id)) continue;
      auto& claimants = m_claims[*entry.id];
      if (std::find(claimants.begin(), claimants.end(), entry.name) == claimants.end())
        claimants.push_back(entry.name);
    }
  }

  std::size_t run() {
    m_list.headers.clear();
    giveFilesByOwner();
    giveClaimedFiles();
    giveFilesByEvidence();
    giveFilesByRecords();
    pairTheOneLeft();
    nameTheRest();
    keepNamesWithoutFiles();
    chooseCurrentUser();
    std::size_t changed = 0;
    for (const auto& [id, name] : m_owner) {
      auto claims = m_claims.find(id);
      if (claims == m_claims.end() || claims->second != std::vector<std::string>{name}) ++changed;
    }
    return changed;
  }

  std::vector<Guess> takeGuesses() { return std::move(m_guesses); }

 private:
  void place(std::uint32_t id, const std::string& name) {
    m_owner[id] = name;
    m_list.headers[name] = id;
  }
  bool placed(const std::string& name) const { return m_list.headers.count(name) > 0; }
  bool listed(const std::string& name) const { return m_firstId.count(name) > 0; }

  // A file goes to the owner it records, whatever the texts say: also to an
  // owner the list has lost (the name that claimed it is listed anew).
  void giveFilesByOwner() {
    for (const auto& [id, owner] : m_evidence.owners)
      if (m_onDisk.count(id) && !owner.empty() && !placed(owner)) place(id, owner);
  }

  // A file the list gives to one name is that name's; a file two names
  // claim goes to the one the evidence names for it, else to the first
  // claimant in list order that holds no file yet (a name listed twice
  // keeps its first ID that has a file).
  void giveClaimedFiles() {
    for (const auto& [id, claimants] : m_claims) {
      if (m_owner.count(id)) continue;  // its recorded owner has it
      auto known = m_evidence.names.find(id);
      if (known == m_evidence.names.end() || placed(known->second)) continue;
      if (std::find(claimants.begin(), claimants.end(), known->second) != claimants.end())
        place(id, known->second);
    }
    for (const Entry& entry : m_entries)
      if (entry.id && m_onDisk.count(*entry.id) && !m_owner.count(*entry.id) &&
          !placed(entry.name)) {
        place(*entry.id, entry.name);
        if (m_claims[*entry.id].size() > 1) m_guesses.push_back({entry.name, *entry.id});
      }
  }

  // A file left without an entry goes to the name the evidence gives it,
  // when that name holds no file yet.
  void giveFilesByEvidence() {
    for (const auto& [id, name] : m_evidence.names)
      if (m_onDisk.count(id) && !m_owner.count(id) && !name.empty() && !placed(name))
        place(id, name);
  }

  // A file still without an entry goes to a name its copies record (a guess
  // an earlier mending left in it, say), when that name holds no file yet:
  // the player keeps his name, and the file's record stays what it was.
  void giveFilesByRecords() {
    for (const auto& [id, names] : m_evidence.recorded) {
      if (!m_onDisk.count(id) || m_owner.count(id)) continue;
      for (const std::string& name : names)
        if (!name.empty() && !placed(name)) {
          place(id, name);
          break;
        }
    }
  }

  // One file and one listed name left over: the name's ID was damaged.
  void pairTheOneLeft() {
    std::vector<std::uint32_t> files;
    for (std::uint32_t id : m_onDisk)
      if (!m_owner.count(id)) files.push_back(id);
    std::vector<std::string> names;
    for (const std::string& name : m_order)
      if (!placed(name)) names.push_back(name);
    if (files.size() == 1 && names.size() == 1) {
      place(files.front(), names.front());
      m_guesses.push_back({names.front(), files.front()});
    }
  }

  // Any file still without an entry is offered under a name of its own.
  void nameTheRest() {
    for (std::uint32_t id : m_onDisk) {
      if (m_owner.count(id)) continue;
      std::string name;
      for (int n = 1; name.empty() || placed(name) || listed(name); ++n)
        name = "Profile " + std::to_string(id) + (n > 1 ? " (" + std::to_string(n) + ")" : "");
      place(id, name);
    }
  }

  // A listed name that holds no file keeps its ID while nothing else holds
  // it: a new profile before its first save. Else it is listed anew, under
  // an ID above every entry and every file.
  void keepNamesWithoutFiles() {
    std::set<std::uint32_t> used;
    for (const auto& [name, id] : m_list.headers) used.insert(id);
    std::vector<std::string> anew;
    for (const std::string& name : m_order) {
      if (placed(name)) continue;
      const std::optional<std::uint32_t> id = m_firstId[name];
      if (id && !m_onDisk.count(*id) && !used.count(*id)) {
        m_list.headers[name] = *id;
        used.insert(*id);
      } else {
        anew.push_back(name);
      }
    }
    raiseNextId();
    for (const std::string& name : anew) {
      if (!used.insert(m_list.nextId).second) break;  // every ID is taken
      m_list.headers[name] = m_list.nextId;
      if (m_list.nextId < kLastId) ++m_list.nextId;
    }
  }

  // A next ID above every entry and every file, so no new profile takes the
  // ID of a file already there. An ID the mending dropped does not count.
  void raiseNextId() {
    const auto above = [this](std::uint32_t id) {
      if (id >= m_list.nextId && id < kLastId) m_list.nextId = id + 1;
    };
    for (const auto& [name, id] : m_list.headers) above(id);
    if (!m_onDisk.empty()) above(*m_onDisk.rbegin());
  }

  void chooseCurrentUser() {
    for (const std::string& name : m_evidence.currentUsers)
      if (placed(name)) {
        m_list.currentUser = name;
        return;
      }
    m_list.currentUser.clear();
    for (const auto& [name, id] : m_list.headers)
      if (m_onDisk.count(id)) {
        m_list.currentUser = name;
        return;
      }
    if (!m_list.headers.empty()) m_list.currentUser = m_list.headers.begin()->first;
  }

  const std::vector<Entry>& m_entries;
  const std::set<std::uint32_t>& m_onDisk;
  const Evidence& m_evidence;
  StoredList& m_list;
  std::vector<std::string> m_order;  // listed names, first appearance first
  std::map<std::string, std::optional<std::uint32_t>> m_firstId;
  std::map<std::uint32_t, std::vector<std::string>> m_claims;  // file -> names listing it
  std::map<std::uint32_t, std::string> m_owner;                // file -> its one entry
  std::vector<Guess> m_guesses;  // players put on a file nothing told was theirs
};

}  // namespace

void Evidence::add(const std::vector<Entry>& entries, const std::string& currentUser) {
  std::map<std::uint32_t, std::set<std::string>> namesOf;
  std::map<std::string, std::set<std::uint32_t>> idsOf;
  for (const Entry& entry : entries)
    if (entry.id && !entry.name.empty()) {
      namesOf[*entry.id].insert(entry.name);
      idsOf[entry.name].insert(*entry.id);
    }
  for (const auto& [id, given] : namesOf)
    if (given.size() == 1 && idsOf[*given.begin()].size() == 1) names.emplace(id, *given.begin());
  if (!currentUser.empty()) currentUsers.push_back(currentUser);
}

void salvageText(const std::string& bytes, std::vector<Entry>& entries, std::string& currentUser) {
  const std::string open = "<Profile";
  for (std::size_t pos = bytes.find(open); pos != std::string::npos;
       pos = bytes.find(open, pos + 1)) {
    const std::size_t end = bytes.find('>', pos);
    if (end == std::string::npos) break;
    std::string tag = bytes.substr(pos, end - pos + 1);
    const bool isList = tag.size() > open.size() && tag[open.size()] == 's';
    if (isList)
      tag += "</Profiles>";
    else if (tag.size() < 2 || tag[tag.size() - 2] != '/')
      tag += "</Profile>";
    cXML doc(static_cast<XML_ParserStruct*>(nullptr));
    std::string error;
    if (!doc.parseText(tag.data(), tag.size(), error)) continue;
    if (isList) {
      if (currentUser.empty()) currentUser = wideToUtf8(doc.getAttribute("CurrentUser"));
      continue;
    }
    std::uint32_t id = 0;
    const std::string name = wideToUtf8(doc.getAttribute("Name"));
    if (!name.empty() && readId(doc.getAttribute("ID"), id)) entries.push_back({name, id});
  }
}

std::size_t mend(const std::vector<Entry>& entries, const std::set<std::uint32_t>& onDisk,
                 const Evidence& evidence, StoredList& list, std::vector<Guess>* guesses) {
  Mending mending(entries, onDisk, evidence, list);
  const std::size_t changed = mending.run();
  if (guesses) {
    *guesses = mending.takeGuesses();
    std::sort(guesses->begin(), guesses->end(),
              [](const Guess& a, const Guess& b) { return a.id < b.id; });
  }
  return changed;
}

}  // namespace Engine::profileList
