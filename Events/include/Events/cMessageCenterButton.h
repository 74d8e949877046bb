// cMessageCenterButton: opens the message center and shows its counters: the
// new messages on a badge ("number" over "number_back"), all messages
// ("all_messages_count") and "action_image" while a gift or share offer
// waits. While new messages wait it swings its "button" and the all-messages
// counter for "shake_time" seconds after every "shake_cooldown" quiet
// seconds, "shakes_count" full swings of "max_shake_angle" degrees each
// side. A missing, zero or negative swing setting gives no swing.
//
// It reads the center through cMessageCenter::getInstance(); without a center, or when
// a child is missing from its layout, the button stays inert.
#pragma once

#include "Gui/union/guiUnion.h"

class cMessageCenterButton : public guiUnion {
 public:
  cMessageCenterButton(std::int32_t id, Engine::iXML* element);

  std::int32_t update(float elapsed) override;
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override;
  void refreshCounters();
  void shakeStep(float elapsed);

  float getAngle() const { return m_angle; }
  float getSpeed() const { return m_speed; }
  float getTimer() const { return m_timer; }
  bool isInert() const;

 private:
  void settle();

  int m_newCount = 0;
  float m_timer = 0.0f;
  float m_shakeTime = 1.5f;
  float m_shakeCooldown = 10.0f;
  float m_angle = 0.0f;
  // Degrees per second; 0 when the settings give no swing.
  float m_speed = 0.0f;
  float m_maxAngle = 0.0f;
  unsigned m_shakesCount = 0;
  bool m_hasChildren = false;
};
