// The program's fixed configuration: values grouped by subject, read once from
// "sys/constants.xml" and never written. Group and value names are
// case-sensitive. Every getter returns true when the value was present; an
// absent number or boolean stores the caller's default as the value from then
// on, an absent text is stored empty and leaves the output untouched.
#pragma once

#include <string>

#include "Engine/cSingleton.h"

struct DXColor;

namespace Engine {

class iConstants : public cSingleton<iConstants> {
 public:
  virtual ~iConstants() = default;
  virtual bool getWString(const std::string& group, const std::string& name, std::wstring* out) = 0;
  virtual bool getString(const std::string& group, const std::string& name, std::string* out) = 0;
  virtual bool getVector3(const std::string& group, const std::string& name, float& x, float& y,
                          float& z) = 0;
  virtual bool getColor(const std::string& group, const std::string& name, DXColor* out) = 0;
  virtual bool getFloat(const std::string& group, const std::string& name, float* out,
                        float def) = 0;
  virtual bool getULong(const std::string& group, const std::string& name, unsigned long* out,
                        unsigned long def) = 0;
  virtual bool getLong(const std::string& group, const std::string& name, long* out, long def) = 0;
  virtual bool getUInt(const std::string& group, const std::string& name, unsigned int* out,
                       unsigned int def) = 0;
  virtual bool getInt(const std::string& group, const std::string& name, int* out, int def) = 0;
  virtual bool getBool(const std::string& group, const std::string& name, bool* out, bool def) = 0;
};

}  // namespace Engine
