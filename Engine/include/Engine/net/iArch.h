// A two-way byte archive: the same serialising code writes values into a
// storing archive or reads them from a loading one. Values travel in the
// machine's little-endian order with fixed widths (long is 4 bytes, wide
// characters 2 bytes as UTF-16). Reading past the end yields what is left;
// string lengths read from an archive are bounded by the bytes it still holds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Engine {

class iArch {
 public:
  static constexpr int kLoading = 1;
  static constexpr int kStoring = 2;
  static constexpr int kModeBit2 = 4;

  explicit iArch(int mode = 0) : m_mode(mode) {}
  virtual ~iArch() = default;

  virtual void transfer(void* data, unsigned size) {}
  virtual void reserved1(int, int) {}
  // -1: the archive does not know.
  virtual int getPosition() { return -1; }
  virtual int getSize() { return -1; }
  virtual bool isComplete() {
    const int position = getPosition();
    return !(position == -1 || position < getSize());
  }
  virtual void setPosition(unsigned position) {}
  virtual void reserved2(int) {}
  virtual void reserved3() {}
  virtual int getModeBit2() { return (m_mode & kModeBit2) ? 1 : 0; }

  bool isLoading() const { return (m_mode & kLoading) != 0; }
  bool isStoring() const { return (m_mode & kStoring) != 0; }
  bool isModeBit2() const { return (m_mode & kModeBit2) != 0; }

 protected:
  int m_mode = 0;
};

// Typed transfers: each writes the value when the archive stores and reads it
// when the archive loads.
void transfer(iArch& arch, bool& value);
void transfer(iArch& arch, char& value);
void transfer(iArch& arch, unsigned char& value);
void transfer(iArch& arch, short& value);
void transfer(iArch& arch, unsigned short& value);
void transfer(iArch& arch, int& value);
void transfer(iArch& arch, unsigned& value);
void transfer(iArch& arch, long& value);           // 4 bytes
void transfer(iArch& arch, unsigned long& value);  // 4 bytes
void transfer(iArch& arch, float& value);
void transfer(iArch& arch, double& value);
void transfer(iArch& arch, long long& value);
void transfer(iArch& arch, std::pair<std::int32_t, std::int32_t>& value);
void transfer(iArch& arch, std::pair<float, float>& value);
// Length (4 bytes) then the characters.
void transfer(iArch& arch, std::string& value);
// Length in UTF-16 units (4 bytes) then 2 bytes per unit.
void transfer(iArch& arch, std::wstring& value);
// The characters up to the terminator, without terminator or length; a
// loading archive fills exactly that many characters of the buffer.
void transferText(iArch& arch, char* text);
void transferText(iArch& arch, wchar_t* text);

}  // namespace Engine
