// Which data file the game is reading, for the problems it logs.
#pragma once

#include <string>

namespace Engine {

// The data file whose values this thread read last: set by every read of an
// attribute or a node's text from a document loaded from a file, forgotten
// at each frame's start, when another document has loaded whole (its own
// reading begins) and when that document goes. A warning or an error logged
// while those values are used names it (debugPrint adds "(after reading
// '<file>')" where the line does not name it already), so a value that names
// something missing is traced to the file that holds it. Null when nothing
// was read since.
const std::string* documentBeingRead();
void forgetDocumentRead();
// Makes `file` the one being read, for work done on its values after its
// document was read (a list of names loaded later).
void noteDocumentRead(const std::string& file);

// A data file read by other means than the engine's XML reader (a library
// that parses its own files) as the file being read for this object's
// lifetime, so that the lines logged meanwhile name it too. The file read
// before is the one being read again afterwards.
class ReadingFile {
 public:
  explicit ReadingFile(const std::string& fileName);
  ~ReadingFile();
  ReadingFile(const ReadingFile&) = delete;
  ReadingFile& operator=(const ReadingFile&) = delete;

 private:
  const std::string* m_before;
};

}  // namespace Engine
