// cEnemyBase: the base of every enemy unit. It loads the unit type's
// parameters, follows its mission path with a small sideways deviation,
// fires its cannons at towers, takes damage, burns, slows and freezes, and on
// death pays its reward once and plays its effects.
//
// The enemy manager owns the units and deletes one as soon as its update
// reports a final state (kDestroyed, kReachedBase, kLeft). A unit owns its
// animation, cannons, parts, smokes, countdowns, troop carrier and emitters.
// Calling order: factory, loadParams, setPath, optionally
// applyWaveModifiers, then update every simulation step and draw every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Battle/enemies/iTarget.h"
#include "Battle/sWaveModifiers.h"
#include "Engine/cVector2.h"
#include "Gfx/math/cMatrix.h"
#include "Gui/panels/cCountDown.h"

class cAnimParts;
class cCannon;
class cEmitter;
class cPath;
class cSmoke;
class cTroopCarrier;
class gfxAnimation2;
namespace Engine {
class iXML;
}

class cEnemyBase : public iTarget {
 public:
  // Unit kinds (getKind); searches use kAnyKind.
  static constexpr int kInfantry = 0;
  static constexpr int kTank = 1;
  static constexpr int kAircraft = 2;
  static constexpr int kMotorcycle = 3;
  static constexpr int kAnyKind = 4;
  // Internal unit ids (armour classes) run 0..kUnitIdCount-1.
  static constexpr int kUnitIdCount = 8;
  // Results of update.
  static constexpr int kAlive = 0;
  static constexpr int kDestroyed = 1;
  static constexpr int kReachedBase = 2;
  static constexpr int kLeft = 3;
  // Health fractions at which a vehicle starts to smoke and to burn.
  static constexpr float kSmokeFraction = 0.7f;
  static constexpr float kFireFraction = 0.4f;

  cEnemyBase(Engine::iXML* node, int unitId);
  virtual ~cEnemyBase();
  cEnemyBase(const cEnemyBase&) = delete;
  cEnemyBase& operator=(const cEnemyBase&) = delete;

  // iTarget
  int getHealthPercent() override;
  float getRadius() override { return m_radius; }
  const Engine::cVector2& getPosition() override { return m_position; }
  void takeDamage(const float& damage, const Engine::cVector2& hitPoint,
                  const int& damageKind) override;
  int getTargetType() override { return kGroundEnemy; }
  int getTargetId() override { return m_targetId; }

  virtual int update(float dt);
  virtual void draw();
  virtual void loadParams(std::uint32_t color);
  virtual void setPath(cPath* path, float progress);
  virtual void setPosition(const Engine::cVector2& position) { m_position = position; }
  virtual cPath* getPath() { return m_path; }
  virtual void applyWaveModifiers(const sWaveModifiers& modifiers);
  virtual bool isUnderBridge();
  virtual float getMaxHealth() { return m_maxHealth; }
  // The path point `ahead` samples further on (without the deviation); the
  // position itself for 0 or past the path. Valid until the next call.
  virtual const Engine::cVector2& getPathPositionAhead(float ahead);
  virtual int getKind() = 0;
  virtual const float& getAngle() { return m_angle; }
  virtual void setAngle(const float& angle) { m_angle = angle; }
  virtual bool canMove() { return !m_stopped; }
  virtual void initPathDeviation();
  // True when the end of the path was passed.
  virtual bool moveAlongPath(const float& dt);
  // True when every cannon lets the unit move.
  virtual bool updateCannons(const float& dt);
  virtual void updateAppearance(const float& dt);
  virtual cCannon* createCannon(Engine::iXML* node);
  virtual iTarget* findCannonTarget(const Engine::cVector2& from, const float& range,
                                    cCannon* cannon);

  // False from the unit's death on (a dead unit waiting for removal, or a
  // carrier wreck releasing its troops).
  bool isTargetable() const;
  bool isBoss() const { return m_isBoss; }
  void applySlow(float factor, float time);
  void applyDefense(float factor, float time);
  void applyDot(float interval, float damagePerSecond);
  void setColor(std::uint32_t color);
  void drawBody();
  // Samples left to the end of the path, truncated.
  std::uint32_t getRemainingPath() const;
  void setSpeed(float speed) { m_speed = speed; }
  void setKilledByStrike(bool killed) { m_killedByStrike = killed; }
  void setTargetId(int id) { m_targetId = id; }

  int getUnitId() const { return m_unitId; }
  // Where its health bar goes, from its position ("health_delta").
  const Engine::cVector2& getHealthBarOffset() const { return m_healthBarOffset; }
  float getHealth() const { return m_health; }
  float getPathProgress() const { return m_pathProgress; }
  float getSpeed() const { return m_speed; }
  float getBaseSpeed() const { return m_baseSpeed; }
  std::uint32_t getMoney() const { return m_money; }
  bool isWithoutDamage() const { return m_withoutDamage; }
  const Engine::cVector2& getDeviation() const { return m_deviation; }
  float getFreezeFactor() const { return m_freezeFactor; }
  float getSlowFactor() const { return m_slow->getRemaining() > 0.0f ? m_slowValue : 1.0f; }
  float getDefenseFactor() const {
    return m_defense->getRemaining() > 0.0f ? m_defenseValue : 1.0f;
  }
  float getDotDamage() const { return m_dotDamage; }
  bool isFrozen() const { return m_frozen; }
  bool isBurning() const { return m_fireEmitter != nullptr || m_burning; }
  bool isSmoking() const { return m_smokeEmitter != nullptr || m_smoking; }
  std::uint32_t getColor() const { return m_color; }
  std::uint32_t getCurrentColor() const { return m_currentColor; }
  const std::vector<cCannon*>& getCannons() const { return m_cannons; }
  const std::vector<cSmoke*>& getSmokes() const { return m_smokes; }
  const std::vector<cAnimParts*>& getAnimParts() const { return m_animParts; }
  cTroopCarrier* getTroopCarrier() const { return m_troopCarrier.get(); }
  const cMatrix& getMatrix() const { return m_matrix; }
  Engine::iXML* getNode() const { return m_node; }

  // The per-type counters behind "shoot_period", and the record of the unit
  // values already reported as refused or clamped (each is reported once a
  // type), cleared with the manager.
  static void resetEnemyShootCounters();

 protected:
  // The battle's freeze factor: the share of its speed a frozen unit keeps
  // (0.3 outside a battle).
  static float battleFreezeFactor();
  // Burning and fire/smoke effects at the position.
  void startFire();
  void die(int damageKind);
  void playDeathSounds();

  std::vector<cAnimParts*> m_animParts;
  std::vector<cSmoke*> m_smokes;
  cMatrix m_matrix;
  float m_pathProgress = 0.0f;
  cPath* m_path = nullptr;
  float m_freezeFactor = 1.0f;
  std::unique_ptr<cCountDown> m_slow;
  float m_slowValue = 1.0f;
  std::unique_ptr<cTroopCarrier> m_troopCarrier;
  bool m_frozen = false;
  std::uint32_t m_color = 0xFFFFFFFFu;
  std::uint32_t m_currentColor = 0xFFFFFFFFu;
  std::uint32_t m_freezeColor = 0;
  std::vector<cCannon*> m_cannons;
  cEmitter* m_fireEmitter = nullptr;
  cEmitter* m_smokeEmitter = nullptr;
  // Set when the effect was wanted, also where the particle manager refused it.
  bool m_burning = false;
  bool m_smoking = false;
  Engine::iXML* m_node;
  std::uint32_t m_money = 1;
  float m_maxHealth = 1.0f;
  float m_radius = 1.0f;
  float m_trackDelta = 10.0f;
  std::string m_trackName;
  std::string m_wreckName;
  std::string m_partsName;
  bool m_stopped = false;
  Engine::cVector2 m_position;
  std::unique_ptr<cCountDown> m_defense;
  float m_defenseValue = 1.0f;
  float m_dotInterval = 5.0f;
  float m_dotDamage = 0.0f;
  float m_dotElapsed = 0.0f;
  bool m_killedByStrike = false;
  float m_baseSpeed = 30.0f;
  float m_speed = 1.0f;
  int m_unitId;
  bool m_withoutDamage = false;
  std::unique_ptr<gfxAnimation2> m_animation;
  Engine::cVector2 m_healthBarOffset;
  float m_health = 1.0f;
  Engine::cVector2 m_deviation;
  float m_angle = 0.0f;
  float m_lastTrackProgress = 0.0f;
  bool m_isBoss = false;
  int m_targetId = -1;
};

// The factory: by the node's "kind" a trooper, tank, aircraft or motorcycle;
// null for a null node or another kind.
cEnemyBase* createEnemyUnit(Engine::iXML* node, const int& unitId);
