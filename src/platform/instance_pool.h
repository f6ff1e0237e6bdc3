// The memory a world's instances live in. Every block starts on a cache line (64 bytes), and
// the blocks of one size are cut one after another from slabs, so a wave made in one go lies in
// creation order at a fixed stride: each enemy's hot fields fall on the same lines of its block,
// and a walk over the wave is a steady stream the processor can fetch ahead.
//
// Blocks given back are reused, the latest first. Under AddressSanitizer a block given back is
// poisoned and waits behind a thousand others of its size before it is used again, so a
// pointer kept to a removed instance is still caught.
#pragma once

#include <cstddef>
#include <vector>

namespace tamsovar {

class instance_pool {
 public:
  static constexpr size_t line = 64;

  instance_pool() = default;
  ~instance_pool();
  instance_pool(const instance_pool&) = delete;
  instance_pool& operator=(const instance_pool&) = delete;

  // A block of at least `bytes`, aligned to a line.
  void* take(size_t bytes);
  // Gives back a block from take(bytes); the object in it has been destroyed.
  void give_back(void* block, size_t bytes);

 private:
  // Blocks up to this size come from slabs; larger ones straight from the heap.
  static constexpr size_t largest = 4096;
  struct size_class {
    std::vector<void*> free;  // given back, not yet reused (the latest last)
    size_t oldest = 0;        // under AddressSanitizer: free[oldest] is reused next
    char* next = nullptr;     // the uncut rest of this size's newest slab
    char* end = nullptr;
    size_t slab_blocks = 0;  // blocks in the newest slab: each slab holds twice the last, up to a cap
  };
  void* cut(size_class& c, size_t block);

  size_class classes_[largest / line + 1];
  struct slab {
    void* start;
    size_t bytes;
  };
  std::vector<slab> slabs_;
};

}  // namespace tamsovar
