// The score-server client. A request is a RequestTag handed to the transport
// as its context; the tag stays in m_pendingRequests until it was reported,
// and its completion (or its time limit, or a refused start) reports it once.
//
// A tag that timed out is reported at once but stays listed until the
// transport lets it go, so the late reply finds it and is dropped; the
// transport's own time-outs guarantee that it does.
//
// Reading a reply: anything outside the reply format counts as a failure of
// that request, except the elements of a "GetUsersScore" array that are not
// (string "user_id", 32-bit "score") objects, which are skipped.
#include "Social/tournament/cServerScore.h"

#include <algorithm>
#include <utility>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Widgets/XmlDocument.h"
#include "rapidjson/document.h"

namespace {

constexpr const char* kRequestNames[] = {"UpdateScore", "GetUsersScore", "GetTournamentId"};

int typeOfName(const std::string& name) {
  for (int type = 0; type < 3; ++type)
    if (name == kRequestNames[type]) return type;
  return cServerScore::Other;
}

}  // namespace

cServerScore::cServerScore() {
  m_transport = Engine::createHttpTransport();
  if (!m_transport)
    Engine::debugPrint("(EE) cServerScore: no HTTP transport; every request fails.");
  readConfiguration();
}

cServerScore::~cServerScore() {
  // Transfers in flight are dropped without a call.
  delete m_transport;
  m_transport = nullptr;
  for (RequestTag* tag : m_pendingRequests) delete tag;
  m_pendingRequests.clear();
}

void cServerScore::readConfiguration() {
  const XmlHandle document = adoptXml(openLayout(kConfigFile));
  if (!document) return;
  Engine::iXML* requests = nullptr;
  if (document->getChild("requests", requests)) {
    // Backwards, so that of two entries with one name the first one counts.
    for (int index = requests->getChildCount() - 1; index >= 0; --index) {
      Engine::iXML* entry = nullptr;
      if (!requests->getChildAt(index, entry, nullptr)) continue;
      std::string name, url;
      Engine::parseStringW(name, entry->getAttribute("name"));
      Engine::parseStringW(url, entry->getAttribute("url"));
      m_urls[typeOfName(name)] = url;
    }
  }
}

std::string cServerScore::getUrl(int type) const {
  const auto found = m_urls.find(type);
  return found == m_urls.end() ? std::string() : found->second;
}

std::size_t cServerScore::getPendingCount(int type) const {
  std::size_t count = 0;
  for (const RequestTag* tag : m_pendingRequests)
    if (tag->type == type) ++count;
  return count;
}

void cServerScore::updateScore(const std::string& userId, int score, void* userData) {
  send(UpdateScore, userData, {{"user_id", userId}, {"score", std::to_string(score)}});
}

void cServerScore::getUsersScore(const std::vector<std::string>& userIds,
                                 const int& tournamentShift, void* userData) {
  std::string joined;
  for (std::size_t i = 0; i < userIds.size(); ++i) {
    if (i) joined += ',';
    joined += userIds[i];
  }
  send(GetUsersScore, userData,
       {{"user_id", joined}, {"tournament_shift", std::to_string(tournamentShift)}});
}

void cServerScore::getTournamentId(void* userData) { send(GetTournamentId, userData, {}); }

void cServerScore::send(int type, void* userData, const Engine::HttpForm& form) {
  auto* tag = new RequestTag();
  tag->type = type;
  tag->m_userData = userData;
  tag->deadlineMs = Engine::getCurrentTimeMs() + kReplyTimeLimitMs;
  m_pendingRequests.push_back(tag);
  const std::string url = getUrl(type);
  tag->startFailed = !m_transport || url.empty() ||
                     !m_transport->postForm(url.c_str(), type, form, &onRequestComplete, tag);
}

void cServerScore::update() {
  if (m_transport) m_transport->poll();
  // Requests that could not start, or whose answer is overdue. A listener
  // may send (append) while this runs: walk a copy.
  const std::int64_t now = Engine::getCurrentTimeMs();
  const std::vector<RequestTag*> pending = m_pendingRequests;
  for (RequestTag* tag : pending) {
    if (std::find(m_pendingRequests.begin(), m_pendingRequests.end(), tag) ==
        m_pendingRequests.end())
      continue;
    if (tag->startFailed) {
      onRequestFailed(tag);
      release(tag);
    } else if (!tag->reported && now >= tag->deadlineMs) {
      tag->reported = true;
      onRequestFailed(tag);
    }
  }
}

void cServerScore::onRequestComplete(Engine::HttpRequest*, std::vector<char>* reply,
                                     void* context) {
  cServerScore* client = getInstance();
  auto* tag = static_cast<RequestTag*>(context);
  if (client && tag && reply) client->complete(tag, *reply);
}

void cServerScore::complete(RequestTag* tag, std::vector<char>& reply) {
  if (!tag->reported) {
    tag->reported = true;
    rapidjson::Document document;
    if (Engine::isJsonReplyOk(reply, document)) {
      onReply(tag, document);
    } else {
      onRequestFailed(tag);
    }
  }
  release(tag);
}

void cServerScore::onReply(RequestTag* tag, const rapidjson::Document& document) {
  switch (tag->type) {
    case UpdateScore: {
      bool success = false;
      if (document.IsObject()) {
        const auto rs = document.FindMember("rs");
        success = rs != document.MemberEnd() && rs->value.IsInt() && rs->value.GetInt() == 1;
      }
      m_onUpdateScore.emit(success, tag->m_userData);
      break;
    }
    case GetUsersScore: {
      std::vector<tournamentScoreEntry> scores;
      if (document.IsArray()) {
        for (const auto& element : document.GetArray()) {
          if (!element.IsObject()) continue;
          const auto id = element.FindMember("user_id");
          const auto score = element.FindMember("score");
          if (id == element.MemberEnd() || !id->value.IsString()) continue;
          if (score == element.MemberEnd() || !score->value.IsInt()) continue;
          scores.push_back({std::string(id->value.GetString(), id->value.GetStringLength()),
                            score->value.GetInt()});
        }
      }
      m_onGetUsersScore.emit(true, scores, tag->m_userData);
      break;
    }
    case GetTournamentId: {
      if (!document.IsObject()) return onRequestFailed(tag);
      const auto id = document.FindMember("tournament_id");
      const auto seconds = document.FindMember("seconds_to_finish");
      if (id == document.MemberEnd() || seconds == document.MemberEnd() ||
          !seconds->value.IsNumber())
        return onRequestFailed(tag);
      std::string text;
      if (id->value.IsString()) {
        text.assign(id->value.GetString(), id->value.GetStringLength());
      } else if (id->value.IsInt()) {
        text = std::to_string(id->value.GetInt());
      } else {
        return onRequestFailed(tag);
      }
      m_tournamentId = text;
      m_secondsToFinish = static_cast<float>(seconds->value.GetDouble());
      m_onGetTournamentId.emit(true, tournamentInfo(m_tournamentId, m_secondsToFinish),
                               tag->m_userData);
      break;
    }
    default:
      break;
  }
}

void cServerScore::onRequestFailed(RequestTag* tag) {
  switch (tag->type) {
    case UpdateScore:
      m_onUpdateScore.emit(false, tag->m_userData);
      break;
    case GetUsersScore:
      m_onGetUsersScore.emit(false, std::vector<tournamentScoreEntry>(), tag->m_userData);
      break;
    case GetTournamentId:
      m_onGetTournamentId.emit(false, tournamentInfo(std::string(), 0.0f), tag->m_userData);
      break;
    default:
      break;
  }
}

void cServerScore::release(RequestTag* tag) {
  const auto found = std::find(m_pendingRequests.begin(), m_pendingRequests.end(), tag);
  if (found != m_pendingRequests.end()) m_pendingRequests.erase(found);
  delete tag;
}
