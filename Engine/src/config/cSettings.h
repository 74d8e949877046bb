#pragma once

#include <string>

#include "Engine/iSettings.h"
#include "config/ConfigTable.h"

namespace Engine {

// The user's settings (see iSettings.h). The destructor saves; a save that
// fails there is logged and never escapes. A settings file that did not read
// whole is copied to "<name>.bad" before the first save replaces it.
//
// A number or switch read from the file that is no value of the getter's
// type ("abc" for a width, "2" for a switch), or that lies outside the range
// the table in the .cpp gives its name ("0" for a width), is refused: one
// "(WW) " line names the file, the value and its text, the caller's value is
// used and stored in its place, so that the next save writes what is used and
// the line is not repeated. A volume outside 0..1 ("-5") is brought to the
// nearer end the same way. A number with text after it ("800px") is used as
// read, with the same line, and stored without the text. A colour that is not
// hexadecimal digits alone, and a vector that is not three numbers alone, are
// refused the same way. An empty text (read once and never set) keeps the
// caller's value silently.
class cSettings : public iSettings {
 public:
  explicit cSettings(const std::string& fileName);
  ~cSettings() override;

  bool getColor(const std::string& group, const std::string& name, DXColor* out) override;
  bool getWString(const std::string& group, const std::string& name, std::wstring* out) override;
  bool getString(const std::string& group, const std::string& name, std::string* out) override;
  bool getVector3(const std::string& group, const std::string& name, float& x, float& y,
                  float& z) override;
  bool getFloat(const std::string& group, const std::string& name, float* out) override;
  bool getULong(const std::string& group, const std::string& name, unsigned long* out) override;
  bool getLong(const std::string& group, const std::string& name, long* out) override;
  bool getUInt(const std::string& group, const std::string& name, unsigned int* out) override;
  bool getInt(const std::string& group, const std::string& name, int* out) override;
  bool getBool(const std::string& group, const std::string& name, bool* out) override;
  void setColor(const std::string& group, const std::string& name, const DXColor* v) override;
  void setWString(const std::string& group, const std::string& name,
                  const std::wstring& v) override;
  void setString(const std::string& group, const std::string& name, const std::string& v) override;
  void setVector3(const std::string& group, const std::string& name, float x, float y,
                  float z) override;
  void setFloat(const std::string& group, const std::string& name, const float* v) override;
  void setULong(const std::string& group, const std::string& name, const unsigned long* v) override;
  void setLong(const std::string& group, const std::string& name, const long* v) override;
  void setUInt(const std::string& group, const std::string& name, const unsigned int* v) override;
  void setInt(const std::string& group, const std::string& name, const int* v) override;
  void setBool(const std::string& group, const std::string& name, const bool* v) override;
  // Writes the table now: UTF-16LE with a byte-order mark, root `main`, one
  // element per group, values as attributes, all in byte order of the names.
  // Throws the file layer's error when the file (or the copy of a broken
  // one) cannot be written.
  void save() override;

  // The document `save` writes, as wide text (without the byte-order mark).
  std::wstring buildDocument() const;

  // A value whose number must lie in low..high. One outside is brought to
  // the nearer end (clamp) or refused.
  struct SettingRange {
    const char* group;
    const char* name;
    double low;
    double high;
    bool clamp;
  };
  // The range of that value, or null when any number of its type will do.
  static const SettingRange* findRange(const std::string& group, const std::string& name);

 private:
  const std::wstring* getText(const std::string& group, const std::string& name);
  template <class T>
  bool getNumber(const std::string& group, const std::string& name, T* out);
  void setBrokenFileAside();
  // Logs a refused text with what is wrong with it and stores the value used
  // in its place.
  void refuse(const std::string& group, const std::string& name, const std::wstring& text,
              const char* fault, const std::wstring& used);

  config::GroupTable m_groups;
  std::string m_fileName;
  // The file read at construction did not read whole and has not been copied
  // aside yet.
  bool m_brokenFile = false;
};

}  // namespace Engine
