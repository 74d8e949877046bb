/*
 * Answers typed lookups by group and name from a table filled once from a document. A getter
 * returns whether the name was present, and a miss adds it, so a later request finds it. On a miss
 * numbers store the caller's default, the other types an empty text.
 */
#pragma once

#include <string>

#include "Engine/iConstants.h"
#include "config/ConfigTable.h"

namespace Engine {

// The fixed configuration (see iConstants.h), loaded from the named document
// in the constructor and never written back.
class cConstants : public iConstants {
 public:
  explicit cConstants(const std::string& fileName);
  ~cConstants() override = default;

  bool getWString(const std::string& group, const std::string& name, std::wstring* out) override;
  bool getString(const std::string& group, const std::string& name, std::string* out) override;
  bool getVector3(const std::string& group, const std::string& name, float& x, float& y,
                  float& z) override;
  bool getColor(const std::string& group, const std::string& name, DXColor* out) override;
  bool getFloat(const std::string& group, const std::string& name, float* out, float def) override;
  bool getULong(const std::string& group, const std::string& name, unsigned long* out,
                unsigned long def) override;
  bool getLong(const std::string& group, const std::string& name, long* out, long def) override;
  bool getUInt(const std::string& group, const std::string& name, unsigned int* out,
               unsigned int def) override;
  bool getInt(const std::string& group, const std::string& name, int* out, int def) override;
  bool getBool(const std::string& group, const std::string& name, bool* out, bool def) override;

 private:
  // Also true for a present text that is no T; *out then keeps the caller's value, not def.
  template <class T>
  bool getNumber(const std::string& group, const std::string& name, T* out, T def);
  // Null only on the first request for an absent name; the next one gets the empty text.
  const std::wstring* getText(const std::string& group, const std::string& name);
  void keepProfilesInTheirFolder();

  // Getters insert absent names, so even a lookup can write here.
  config::GroupTable m_groups;
  std::string m_fileName;
};

}  // namespace Engine
