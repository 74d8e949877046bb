// Text crossing a boundary: the five predefined XML entities, UTF-8 and wide
// text, the length-prefixed strings of the XML documents' compact form, and
// whole text files; and the small name helpers every subsystem shares.
//
// Wide text holds whole code points (wchar_t is 32 bits here). UTF-16 exists
// only in stored bytes: the compact form and wide text files are written as
// little-endian UTF-16 (characters beyond U+FFFF as surrogate pairs), and
// reading them joins the pairs again; a lone surrogate is kept as it is, so
// what was read writes back to the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// Names ----------------------------------------------------------------------
// ASCII-only lower case: A-Z become a-z and everything else stays as it is,
// whatever the user's locale (names are compared this way everywhere).
std::string asciiLower(std::string text);
std::wstring asciiLower(std::wstring text);
// Every "\" turned into "/".
std::string forwardSlashes(std::string text);
std::wstring forwardSlashes(std::wstring text);
// A text from a file as a log line quotes it: whole when it is short, else
// its first kLogExcerptBytes bytes (cut at a whole UTF-8 character), "..."
// and its length in bytes, so that a line about a huge value still fits the
// log's line and keeps what it says about the value.
constexpr std::size_t kLogExcerptBytes = 64;
std::string logExcerpt(std::string_view text);
std::string logExcerpt(const std::wstring& text);

// Entities -------------------------------------------------------------------
// & ' > < " become &amp; &apos; &gt; &lt; &quot;.
std::string& escapeXml(std::string& out, const std::string& text);
// The reverse, in one pass from the left: text made by escapeXml comes back
// exactly ("&amp;lt;" gives "&lt;"). Other entities are left as they stand.
std::string& unescapeXml(std::string& out, const std::string& text);
std::wstring& unescapeXmlW(std::wstring& out, const std::wstring& text);

// UTF-8 <-> wide -------------------------------------------------------------
// The UTF-8 bytes of one code point, U+0000 and lone surrogates included;
// anything above U+10FFFF is written as U+FFFD.
void appendCodePointUtf8(std::string& out, char32_t c);

// Decoding never fails: a leading EF BB BF is skipped, a sequence cut short
// ends the text, continuation bytes are not checked, and lead bytes F8..FF
// give U+FFFD. A U+FEFF at the very start is dropped.
void utf8ToWide(const std::string& utf8, std::wstring& out);
std::wstring& utf8CharsToWide(std::wstring& out, const char* bytes, std::size_t count);
// Encoding: code points above U+10FFFF become U+FFFD; U+0000 adds nothing.
void wideToUtf8Into(const std::wstring& text, std::string& out);
std::string& wideCharsToUtf8(std::string& out, const wchar_t* text, std::size_t count);

// Whole-text conversions, each read up to the first zero.
std::string wideToUtf8(const std::wstring& text);
std::string wideCStrToUtf8(const wchar_t* text);
std::wstring utf8StringToWide(const std::string& text);

// UTF-16 code units of the wide text (surrogate pairs above U+FFFF), and back.
std::u16string wideToUtf16(const std::wstring& text);
// Joins surrogate pairs; lone surrogates stay as they are.
std::wstring& utf16UnitsToWide(std::wstring& out, const unsigned char* littleEndian,
                               std::size_t units);

// Length-prefixed strings ----------------------------------------------------
// A 32-bit little-endian count, then the bytes (narrow) or the little-endian
// UTF-16 units (wide). The readers look at no more than `available` bytes and
// return the bytes consumed: 4 for a zero count (out untouched), 0 when the
// count runs past the data (out untouched).
std::size_t readStringFromBuffer(const unsigned char* buffer, std::size_t available,
                                 std::string& out);
std::size_t readWStringFromBuffer(const unsigned char* buffer, std::size_t available,
                                  std::wstring& out);
// Append the stored form to a byte buffer.
void appendStringRecord(std::string& bytes, const std::string& text);
void appendWStringRecord(std::string& bytes, const std::wstring& text);
void appendUInt32(std::string& bytes, std::uint32_t value);

// Write the stored form through any file object with write(data, count)
// (the engine's file interface); the result is the sum of the writes.
template <class File>
std::size_t writeStringToFile(File& file, const std::string& text) {
  std::string bytes;
  appendStringRecord(bytes, text);
  return std::size_t(file.write(bytes.data(), 4)) +
         (text.empty() ? 0 : std::size_t(file.write(bytes.data() + 4, bytes.size() - 4)));
}
template <class File>
std::size_t writeWStringToFile(File& file, const std::wstring& text) {
  std::string bytes;
  appendWStringRecord(bytes, text);
  return std::size_t(file.write(bytes.data(), 4)) +
         (bytes.size() > 4 ? std::size_t(file.write(bytes.data() + 4, bytes.size() - 4)) : 0);
}

// Whole files ----------------------------------------------------------------
// Create or empty the named file and write the text (UTF-8 bytes as given, or
// the byte-order mark FF FE and little-endian UTF-16). Returns the bytes
// written; passes on what the file layer throws when the file cannot be created.
std::size_t writeTextFile(const std::string& name, const std::string& text);
std::size_t writeWideTextFile(const std::string& name, const std::wstring& text);

}  // namespace Engine
