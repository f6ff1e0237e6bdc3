/*
 * Hands out line-aligned blocks by size class. A request is rounded up to whole lines, then served
 * from that size's returned blocks or cut from its newest slab; large sizes go straight to the
 * heap. Slabs are freed only with the pool, so a returned small block just joins its class's list.
 */
#include "platform/instance_pool.h"

#include <algorithm>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TAMSOVAR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAMSOVAR_ASAN 1
#endif
#endif

#ifdef TAMSOVAR_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace tamsovar {

namespace {

constexpr std::align_val_t line_align{instance_pool::line};
constexpr size_t first_slab_blocks = 8, most_slab_blocks = 1024;

#ifdef TAMSOVAR_ASAN
constexpr size_t quarantine = 1024;  // blocks of a size given back before one is reused
void poison(void* p, size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void unpoison(void* p, size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
constexpr size_t quarantine = 0;
void poison(void*, size_t) {}
void unpoison(void*, size_t) {}
#endif

// The line-rounded size of a block that holds `bytes`.
size_t rounded(size_t bytes) {
  // Rounds up to whole lines of 64: 65 bytes take 128, and 0 bytes still take 64.
  return (std::max<size_t>(bytes, 1) + instance_pool::line - 1) / instance_pool::line * instance_pool::line;
}

}  // namespace

instance_pool::~instance_pool() {
  for (const slab& s : slabs_) {
    unpoison(s.start, s.bytes);
    ::operator delete(s.start, line_align);
  }
}

void* instance_pool::cut(size_class& c, size_t block) {
  if (c.next == c.end) {
    // The count starts at 0, so the clamp makes the first slab 8 blocks, then 16, 32 and on to
    // 1024.
    c.slab_blocks = std::clamp(c.slab_blocks * 2, first_slab_blocks, most_slab_blocks);
    const size_t bytes = c.slab_blocks * block;
    // Room is made first, so push_back cannot throw and leak the new slab.
    slabs_.reserve(slabs_.size() + 1);
    c.next = static_cast<char*>(::operator new(bytes, line_align));
    c.end = c.next + bytes;
    slabs_.push_back({c.next, bytes});
    poison(c.next, bytes);
  }
  void* p = c.next;
  c.next += block;
  return p;
}

void* instance_pool::take(size_t bytes) {
  const size_t block = rounded(bytes);
  void* p;
  if (block > largest) {
    p = ::operator new(block, line_align);
  } else {
    size_class& c = classes_[block / line];
    if (c.free.size() - c.oldest > quarantine) {
      if (quarantine == 0) {
        p = c.free.back();
        c.free.pop_back();
      } else {
        p = c.free[c.oldest++];
        // The used front is erased only once it is at least half the list, which keeps the cost of
        // shifting small per block.
        if (2 * c.oldest >= c.free.size()) {
          c.free.erase(c.free.begin(), c.free.begin() + static_cast<std::ptrdiff_t>(c.oldest));
          c.oldest = 0;
        }
      }
    } else {
      p = cut(c, block);
    }
  }
  // Only the bytes asked for are opened; in a slab block the padding up to the line stays
  // poisoned, so an overrun into it is caught.
  unpoison(p, bytes);
  return p;
}

void instance_pool::give_back(void* p, size_t bytes) {
  const size_t block = rounded(bytes);
  if (block > largest) {
    ::operator delete(p, line_align);
    return;
  }
  poison(p, block);
  classes_[block / line].free.push_back(p);
}

}  // namespace tamsovar
