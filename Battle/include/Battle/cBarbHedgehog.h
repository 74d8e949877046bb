// cBarbHedgehog: a hedgehog wrapped in barbed wire. Vehicles push it like a
// hedgehog; infantry standing in it is hurt and slowed as by barbed wire.
// Its area is the rotated rectangle of its sprite.
#pragma once

#include "Battle/cBaseBarbWire.h"
#include "Battle/cHedgehog.h"

class cBarbHedgehog : public cHedgehog, public cBaseBarbWire {
 public:
  cBarbHedgehog(Engine::iXML* node, const Engine::cVector2& position,
                const sEngineerRef* engineer, cPath* path);

  int getKind() override { return kHedgehogBit | kBarbWireBit; }
  bool containsPoint(float x, float y, float radius) override;
  float getWireRadius() const { return m_wireRadius; }

 private:
  float m_wireRadius;
};
