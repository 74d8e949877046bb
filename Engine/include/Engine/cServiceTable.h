// Engine::cServiceTable: services created in a fixed order and deleted in
// the reverse order, from one list.
//
// Each row says how to create one service (which registers itself as the
// process-wide instance, Engine::cSingleton) and how to delete it again.
// `create` runs the rows in order; when one throws, the services made so far
// are deleted, last first, and the exception goes on to the caller, so a start
// that fails halfway leaves nothing behind. `destroy` (and the destructor)
// deletes what `create` made, last first; it runs once.
//
// `createNext` makes one row at a time instead, for a start spread over
// several frames (the game's staged creation); `destroy` then deletes the rows
// made so far, last first, in the same way.
//
// The engine builds its services from one table (cEngine.cpp), the game its
// long-lived objects from another (App's GameObjects.cpp); a test that needs a
// few services can build them the same way:
//
//   cServiceTable services({serviceRow<cFileManager>("files", root, "pack"),
//                           serviceRow<cConstants>("constants", "sys/constants.xml")});
//   services.create();
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

class cServiceTable {
 public:
  struct Row {
    const char* name;               // for reading the table; not used otherwise
    std::function<void()> create;   // makes the service; may throw
    std::function<void()> destroy;  // deletes it; safe when it does not exist
  };

  cServiceTable() = default;
  explicit cServiceTable(std::vector<Row> rows) : m_rows(std::move(rows)) {}
  ~cServiceTable() { destroy(); }
  cServiceTable(const cServiceTable&) = delete;
  cServiceTable& operator=(const cServiceTable&) = delete;

  // Creates every row not made yet, in order. Throws what a row throws, after
  // deleting the rows created before it.
  void create() {
    try {
      while (createNext()) {
      }
    } catch (...) {
      destroy();
      throw;
    }
  }

  // Creates the next row; false when every row exists already. What the row
  // throws goes on to the caller, with the row not counted as made and the
  // rows before it kept.
  bool createNext() {
    if (m_created >= m_rows.size()) return false;
    m_rows[m_created].create();
    ++m_created;
    return true;
  }

  // Deletes the created rows, last first.
  void destroy() {
    while (m_created > 0) {
      --m_created;
      m_rows[m_created].destroy();
    }
  }

  const std::vector<Row>& rows() const { return m_rows; }
  std::size_t createdCount() const { return m_created; }

 private:
  std::vector<Row> m_rows;
  std::size_t m_created = 0;
};

// A row for a singleton service T: created as `new T(arguments...)` (the
// arguments are copied into the row), deleted through the instance registered
// as `Registered` (T itself, or the interface to delete it by when T registers
// under more than one).
template <class T, class Registered = T, class... Arguments>
cServiceTable::Row serviceRow(const char* name, Arguments... arguments) {
  return {name, [=] { new T(arguments...); }, [] { delete Registered::getInstance(); }};
}

}  // namespace Engine
