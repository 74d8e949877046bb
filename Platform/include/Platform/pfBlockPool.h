// Storage of deleted objects of one class, kept for the next objects of that
// class, for classes made and deleted by the hundred each second (particle
// emitters). A class routes its own operator new and delete here. Each
// thread keeps a list of at most `kMax` blocks, never given back to the
// system; under AddressSanitizer none is kept, so that a use after delete is
// still caught. Blocks of another size (a derived class) go to the heap.
#pragma once

#include <cstddef>
#include <new>

#include "Platform/pfSanitizer.h"

namespace pf {

template <typename T, std::size_t kMax = 4096>
class BlockPool {
 public:
  static void* allocate(std::size_t size) {
    if (size != sizeof(T) || !t_free) return ::operator new(size);
    Block* block = t_free;
    t_free = block->next;
    --t_count;
    return block;
  }
  static void release(void* p, std::size_t size) {
    if (size != sizeof(T) || t_count >= kLimit) return ::operator delete(p);
    auto* block = static_cast<Block*>(p);
    block->next = t_free;
    t_free = block;
    ++t_count;
  }

 private:
  struct Block {
    Block* next;
  };
  static constexpr std::size_t kLimit = kAddressSanitizer ? 0 : kMax;
  static inline thread_local Block* t_free = nullptr;
  static inline thread_local std::size_t t_count = 0;
};

}  // namespace pf
