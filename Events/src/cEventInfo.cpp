#include "Events/cEventInfo.h"

#include <charconv>

#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Events/CollectedRewards.h"
#include "Events/cEventManager.h"

cEventInfo::cEventInfo(int eventType, const std::string& uniqueName)
    : m_eventType(eventType), m_uniqueName(uniqueName) {}

cEventInfo::cEventInfo(Engine::iXML* node) {
  if (!node) return;
  Engine::parseInt(m_eventType, node->getAttributeUtf8("event_type"));
  Engine::parseUInt(m_id, node->getAttributeUtf8("id"));
  int old = 0;
  m_isOld = Engine::parseInt(old, node->getAttributeUtf8("is_old")) != 0;
  // Every stored event carries "is_done": without a value read from it, the
  // event may have been taken, and a taken reward is never offered again.
  const std::string_view doneText = node->getAttributeUtf8("is_done");
  int done = 0;
  const auto [end, error] =
      std::from_chars(doneText.data(), doneText.data() + doneText.size(), done);
  if (doneText.empty() || error != std::errc() || end != doneText.data() + doneText.size() ||
      (done != 0 && done != 1)) {
    m_readFault =
        doneText.empty() ? "no 'is_done'" : "'is_done' is \"" + std::string(doneText) + "\"";
    done = 1;
  }
  m_isDone = done != 0;
  // The whole name, blanks included: a name cut at its first blank would come
  // back as another event.
  m_uniqueName = std::string(node->getAttributeUtf8("unique_name"));
}

void cEventInfo::save(Engine::cXML* node) const {
  if (!node) return;
  node->setAttribute("id", std::to_wstring(m_id));
  node->setAttribute("event_type", std::to_wstring(m_eventType));
  node->setAttribute("is_old", m_isOld ? L"1" : L"0");
  node->setAttribute("is_done", m_isDone ? L"1" : L"0");
  node->setAttribute("unique_name", Engine::utf8StringToWide(m_uniqueName));
}

void cEventInfo::complete() {
  if (m_isDone) return;
  m_isDone = true;
  // Recorded before the reward is paid: paying saves the profile, so the
  // record and the balance reach the disk together.
  if (paysOnce()) recordRewardCollected(m_uniqueName);
  if (cEventManager* events = getEventManager()) events->postEvent(this, 2);
}

void cEventInfo::reset() {
  m_isDone = false;
  m_isOld = false;
  if (cEventManager* events = getEventManager()) events->postEvent(this, 0);
}

Engine::iXML* cEventInfo::findConfigNode(const std::string& place) const {
  const char* file = nullptr;
  const char* list = nullptr;
  if (place == "free_page") {
    file = "bank/free_page.xml";
    list = "free_actions";
  } else if (place == "message") {
    file = "message_center/message_center.xml";
    list = "messages";
  } else {
    return nullptr;
  }
  cEventManager* events = getEventManager();
  Engine::iXML* document = events ? events->getConfigDocument(file) : nullptr;
  Engine::iXML* items = nullptr;
  Engine::iXML* item = nullptr;
  if (!document || !document->getChild(list, items) || !items) return nullptr;
  if (m_uniqueName.empty() || !items->getChild(m_uniqueName, item)) return nullptr;
  return item;
}

Engine::iXML* cEventInfo::findMessageLayout(const std::string& name) {
  cEventManager* events = getEventManager();
  Engine::iXML* document =
      events ? events->getConfigDocument("message_center/message_center.xml") : nullptr;
  Engine::iXML* items = nullptr;
  Engine::iXML* item = nullptr;
  if (!document || !document->getChild("messages", items) || !items) return nullptr;
  if (name.empty() || !items->getChild(name, item)) return nullptr;
  return item;
}
