// The user's own settings: values by group and name, read from
// "sys/settings.xml" (the user folder's saved copy first) and written back as a
// signed UTF-16 XML file with the root `main` at shut-down and on `save`.
// A getter of an absent value stores an empty text and leaves the output as the
// caller set it; setters change the table only, until the next save. A change
// the player makes is written at once (saveSettingsNow), so that a crash or a
// kill does not take it back; every save replaces the file whole.
#pragma once

#include <string>

#include "Engine/cSingleton.h"

struct DXColor;

namespace Engine {

class iSettings : public cSingleton<iSettings> {
 public:
  virtual ~iSettings() = default;
  virtual bool getColor(const std::string& group, const std::string& name, DXColor* out) = 0;
  virtual bool getWString(const std::string& group, const std::string& name, std::wstring* out) = 0;
  virtual bool getString(const std::string& group, const std::string& name, std::string* out) = 0;
  virtual bool getVector3(const std::string& group, const std::string& name, float& x, float& y,
                          float& z) = 0;
  virtual bool getFloat(const std::string& group, const std::string& name, float* out) = 0;
  virtual bool getULong(const std::string& group, const std::string& name, unsigned long* out) = 0;
  virtual bool getLong(const std::string& group, const std::string& name, long* out) = 0;
  virtual bool getUInt(const std::string& group, const std::string& name, unsigned int* out) = 0;
  virtual bool getInt(const std::string& group, const std::string& name, int* out) = 0;
  virtual bool getBool(const std::string& group, const std::string& name, bool* out) = 0;
  virtual void setColor(const std::string& group, const std::string& name, const DXColor* v) = 0;
  virtual void setWString(const std::string& group, const std::string& name,
                          const std::wstring& v) = 0;
  virtual void setString(const std::string& group, const std::string& name,
                         const std::string& v) = 0;
  virtual void setVector3(const std::string& group, const std::string& name, float x, float y,
                          float z) = 0;
  virtual void setFloat(const std::string& group, const std::string& name, const float* v) = 0;
  virtual void setULong(const std::string& group, const std::string& name,
                        const unsigned long* v) = 0;
  virtual void setLong(const std::string& group, const std::string& name, const long* v) = 0;
  virtual void setUInt(const std::string& group, const std::string& name,
                       const unsigned int* v) = 0;
  virtual void setInt(const std::string& group, const std::string& name, const int* v) = 0;
  virtual void setBool(const std::string& group, const std::string& name, const bool* v) = 0;
  // Writes the whole table to the user folder now.
  virtual void save() = 0;
};

// Writes the settings now, after a change the player made: the file is
// replaced whole (a temporary renamed over it), so a game killed at any moment
// finds either the old file or the new one. A write that fails is logged and
// never escapes; the change stays in memory and goes with the next save.
// False then, and without a settings service.
bool saveSettingsNow();

}  // namespace Engine
