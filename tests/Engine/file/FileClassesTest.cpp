// Memory, disk and signed user files.
#include <gtest/gtest.h>

#include <cstring>

#include "Engine/EngineErrors.h"
#include "Engine/LoadProfiler.h"
#include "Engine/PlatformHelpers.h"
#include "FileTestHelpers.h"
#include "file/cCryptFile.h"
#include "file/cMemoryFile.h"
#include "file/cRealFile.h"

using namespace filetest;
using namespace Engine;

namespace {

// Shrinks the buffer to the count that read returns, so a short read gives a short string and a
// read at the end an empty one. Callers ask for more than the file holds to get all that is left.
std::string readAll(iFile& f, std::uint32_t n) {
  std::string s(n, '\0');
  s.resize(f.read(s.data(), n));
  return s;
}

// Gives the raw cRealFile pointer to the memory file and never deletes it here; the caller takes
// over the returned object.
cMemoryFile* tenByteFile(test::TempDir& dir) {
  writeFile(dir.path() / "ten", "0123456789");
  return new cMemoryFile(
      new cRealFile((dir.path() / "ten").string(), kFileAccessRead, kFileOpenExisting));
}

TEST(MemoryFile, SeekTable) {
  test::TempDir dir;
  std::unique_ptr<cMemoryFile> f(tenByteFile(dir));
  ASSERT_EQ(f->getSize(), 10u);
  struct Row {
    std::int32_t start, offset;
    std::uint32_t origin;
    std::int32_t result;
    std::string next;  // what a read of 8 bytes then gives
  };
  // An offset from the end counts backwards: 10 - 3 = 7, so "789" is left. Position 10, the size
  // itself, is valid but leaves nothing to read. A seek out of range (2 - 5 = -3) returns -1 and
  // the next read is empty, not "23456789" from the old place. An unknown origin returns 0 and
  // leaves the position at 4.
  const Row rows[] = {
      {0, 3, kSeekEnd, 0, "789"},   {0, 11, kSeekSet, -1, ""},
      {0, 10, kSeekSet, 0, ""},     {2, -5, kSeekCur, -1, ""},
      {2, 3, kSeekCur, 0, "56789"}, {4, 0, 7 /* unknown origin */, 0, "456789"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.start << " " << r.offset << " " << r.origin);
    // Sets the row's start and also shows that a failed seek does not stick: the row after the
    // failing {2, -5} reads "56789" again.
    f->seek(r.start, kSeekSet);
    EXPECT_EQ(f->seek(r.offset, r.origin), r.result);
    EXPECT_EQ(readAll(*f, 8), r.next);
  }
  f->close();
  f->close();
  f->seek(0, kSeekSet);
  EXPECT_EQ(readAll(*f, 20), "0123456789");  // nothing to close: still answers
  EXPECT_EQ(f->write("x", 1), 0u);
}

TEST(MemoryFile, CopiesTheWholeSourceEvenAfterPartialReads) {
  test::TempDir dir;
  writeFile(dir.path() / "f", "abcdefghijklmnopqrstuvwxyz");
  auto* src = new cRealFile((dir.path() / "f").string(), kFileAccessRead, kFileOpenExisting);
  char skip[12];
  // Moves the source to position 12, so a copy begun at the current position would start with "m"
  // instead of "a".
  ASSERT_EQ(src->read(skip, 12), 12u);
  cMemoryFile f(src);
  EXPECT_EQ(readAll(f, 100), "abcdefghijklmnopqrstuvwxyz");

  // A null source is accepted and acts as a file of size 0.
  cMemoryFile empty(nullptr);
  EXPECT_EQ(empty.getSize(), 0u);
  char c;
  EXPECT_EQ(empty.read(&c, 1), 0u);
}

TEST(RealFile, OpenFailureThrowsTheTextOfItsKind) {
  test::TempDir dir;
  const auto missing = dir.path() / "missing.bin";
  try {
    cRealFile f(missing.string(), kFileAccessRead, kFileOpenExisting);
    FAIL();
  } catch (const Engine::cError& error) {
    EXPECT_EQ(error.text(), "Can't open file \"" + missing.string() + "\".");
  }
  // The same failure through the wide path must fill wideText() with the path as it was given.
  try {
    cRealFile f(missing.wstring(), kFileAccessRead, kFileOpenExisting);
    FAIL();
  } catch (const Engine::cError& error) {
    EXPECT_EQ(error.wideText(), L"Can't open file \"" + missing.wstring() + L"\".");
  }
}

TEST(RealFile, CreateEmptiesSizeKeepsPositionAndCloseIsIdempotent) {
  test::TempDir dir;
  const auto path = (dir.path() / "f.bin").string();
  writeFile(path, "old content");
  {
    cRealFile f(path, kFileAccessRead | kFileAccessWrite, kFileCreateAlways);
    EXPECT_EQ(f.getSize(), 0u);
    EXPECT_EQ(f.write("hello world", 11), 11u);
    // A real file's seek returns the new position, while a memory file's returns 0 on success. The
    // size is asked for between this seek and the read, so "world" also proves that getSize leaves
    // the position at 6.
    EXPECT_EQ(f.seek(6, kSeekSet), 6);
    EXPECT_EQ(f.getSize(), 11u);
    EXPECT_EQ(readAll(f, 5), "world");
    f.close();
    f.close();
    EXPECT_EQ(f.getSize(), 0u);
    EXPECT_EQ(f.seek(3, kSeekSet), 0);
    // A null buffer is passed because a closed file must answer 0 without storing a byte.
    EXPECT_EQ(f.read(nullptr, 3), 0u);
  }
  EXPECT_EQ(readFile(path), "hello world");
  // Write-only and read-only handles do what their access says.
  cRealFile ro(path, kFileAccessRead, kFileOpenExisting);
  EXPECT_EQ(ro.write("x", 1), 0u);
}

TEST(RealFile, ReadsAdvanceTheLoadProfiler) {
  test::TempDir dir;
  const auto path = (dir.path() / "p.bin").string();
  writeFile(path, std::string(30, 'z'));
  // The counters are shared by the whole process, so they start from zero here, before the first
  // counted read.
  resetLoadProfile();
  cRealFile f(path, kFileAccessRead, kFileOpenExisting);
  char buf[30];
  f.read(buf, 10);
  f.read(buf, 20);
  f.read(buf, 5);  // at the end: 0 bytes
  // Calls are counted even when they deliver nothing, but only delivered bytes add to the size: 10
  // + 20 + 0 = 30.
  EXPECT_EQ(loadProfiler().readCount, 3u);
  EXPECT_EQ(loadProfiler().readSize, 30u);
}

// Signed user files -------------------------------------------------------

cCryptFile* openCrypt(const std::string& path, bool create) {
  return new cCryptFile(new cRealFile(path, kFileAccessRead | kFileAccessWrite,
                                      create ? kFileCreateAlways : kFileOpenExisting));
}

TEST(CryptFile, WritesSignatureAndScrambledPayloadAndReadsItBack) {
  test::TempDir dir;
  const auto path = (dir.path() / "u.dat").string();
  {
    std::unique_ptr<cCryptFile> f(openCrypt(path, true));
    EXPECT_EQ(f->write("abc", 3), 3u);
  }
  // The file object has left its scope by now, so the raw bytes are read from a closed file: 4 of
  // signature and 3 of payload, although write reported only the 3.
  const std::string raw = readFile(path);
  ASSERT_EQ(raw.size(), 7u);
  EXPECT_EQ(raw.substr(0, 4), "SECF");
  // Payload byte i is XORed with key byte i, so the key starts at the first payload byte and not
  // at the signature.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ((unsigned char)raw[4 + i], (unsigned char)("abc"[i] ^ cCryptFile::kScrambleKey[i]));
  std::unique_ptr<cCryptFile> f(openCrypt(path, false));
  EXPECT_TRUE(f->isSigned());
  EXPECT_EQ(f->getSize(), 3u);
  EXPECT_EQ(readAll(*f, 10), "abc");
}

TEST(CryptFile, LongPayloadRoundTripsAndReadsFromAnyPosition) {
  test::TempDir dir;
  const auto path = (dir.path() / "big.dat").string();
  const std::string payload = noiseBytes(10000, 7);
  {
    std::unique_ptr<cCryptFile> f(openCrypt(path, true));
    EXPECT_EQ(f->write(payload.data(), 3000), 3000u);  // written in two calls
    EXPECT_EQ(f->write(payload.data() + 3000, 7000), 7000u);
  }
  std::unique_ptr<cCryptFile> f(openCrypt(path, false));
  EXPECT_EQ(readAll(*f, 20000), payload);
  // Inner position 6 is payload byte 2: the key phase follows the position.
  f->seek(6, kSeekSet);
  EXPECT_EQ(readAll(*f, 9), payload.substr(2, 9));
  // Positions include the signature: 5005 - 4 = 5001, which lies in the part written by the second
  // call. It reads back correctly only if the key phase went on from byte 3000 there.
  f->seek(4 + 5001, kSeekSet);
  EXPECT_EQ(readAll(*f, 100), payload.substr(5001, 100));
}

TEST(CryptFile, SignatureOnlyAndUnsignedFiles) {
  test::TempDir dir;
  const auto sig = (dir.path() / "sig").string();
  writeFile(sig, "SECF");
  std::unique_ptr<cCryptFile> s(openCrypt(sig, false));
  EXPECT_TRUE(s->isSigned());
  EXPECT_EQ(s->getSize(), 0u);
  char c;
  EXPECT_EQ(s->read(&c, 1), 0u);

  // "SEC" is shorter than the 4-byte signature, so the check for a signature runs out of bytes;
  // all three must still come back as content.
  for (const std::string& plain : {std::string("plain text"), std::string("SEC")}) {
    const auto path = (dir.path() / "plain").string();
    writeFile(path, plain);
    std::unique_ptr<cCryptFile> f(openCrypt(path, false));
    EXPECT_FALSE(f->isSigned());
    EXPECT_EQ(f->getSize(), plain.size());
    EXPECT_EQ(readAll(*f, 100), plain);
    // An unsigned file has no signature to count, so its end is the plain size and the appended
    // bytes go to disk unscrambled.
    f->seek(0, kSeekEnd);
    EXPECT_EQ(f->write("+more", 5), 5u);
    // Destroys the file before its content is read from disk.
    f.reset();
    EXPECT_EQ(readFile(path), plain + "+more");  // an unsigned file stays unsigned
  }
}

TEST(CryptFile, ClosedFileAnswersZero) {
  test::TempDir dir;
  const auto path = (dir.path() / "c").string();
  std::unique_ptr<cCryptFile> f(openCrypt(path, true));
  f->close();
  f->close();
  char c = 0;
  EXPECT_EQ(f->read(&c, 1), 0u);
  EXPECT_EQ(f->write(&c, 1), 0u);
  EXPECT_EQ(f->getSize(), 0u);
  EXPECT_EQ(f->seek(0, kSeekSet), 0);
  EXPECT_FALSE(f->isSigned());
}

}  // namespace

namespace {

TEST(LoadProfilerReport, PrintsCountersAndRecordsDeviceErrors) {
  std::string log;
  // The sink holds a reference to the local log, so it is replaced with an empty one before the
  // test returns.
  Engine::setDebugSink([&](const std::string& line) { log += line + "\n"; });
  resetLoadProfile();
  loadProfiler().openTime = 12;
  loadProfiler().openCount = 3;
  printLoadProfile();
  reportDirect3DError(0x12345, "CreateTexture(...)");
  Engine::setDebugSink({});
  // Compares only the text before "Read", which covers the values set above. The rest of the
  // report is left unchecked.
  EXPECT_EQ(log.substr(0, log.find("Read")),
            "(II) Profiler info:\n(II) Open - T: 12 ms C: 3\n(II) ");
  // The code 0x12345 has no text of its own and ends in "Unknown". The same message must reach
  // both the stored error text and the log.
  EXPECT_EQ(getErrorText(), "Direct3D function call failed\nCreateTexture(...)\nUnknown");
  EXPECT_NE(log.find("Direct3D function call failed\nCreateTexture(...)\nUnknown"),
            std::string::npos);
}

}  // namespace
