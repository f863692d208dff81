// Where the model's most numerous records live: slots of one size carved in order out of large
// blocks, and reused through a free list. Each record stays an object of its own, allocated and
// freed on its own and keeping its address, but the records of a model sit side by side in the
// order they were made instead of wherever the heap puts each small block, with no heap header
// between them. A mesh read in any vertex order then reaches its vertices and weights through
// few cache lines and pages, and freeing a model is a push per record.
//
// A record type opts in with class-specific operator new and delete that forward here. Each
// thread has its own pool; blocks are never given back, since a record may be freed late in a
// program's exit. Under AddressSanitizer records come from the heap, so that its checks of
// each record's bounds and lifetime stay whole.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QUARNEL_RECORDS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARNEL_RECORDS_FROM_HEAP 1
#endif
#endif

template <std::size_t Size, std::size_t Alignment>
class RecordPool {
 public:
  static void* Take() {
#ifdef QUARNEL_RECORDS_FROM_HEAP
    return ::operator new(Size);
#else
    State& state = ThisThreadsState();
    if (state.free != nullptr) {
      char* slot = state.free;
      std::memcpy(&state.free, slot, sizeof state.free);
      return slot;
    }
    if (state.end - state.next < static_cast<std::ptrdiff_t>(kSlot)) {
      state.next = static_cast<char*>(::operator new(kBlockSlots* kSlot));
      state.end = state.next + kBlockSlots * kSlot;
    }
    void* slot = state.next;
    state.next += kSlot;
    return slot;
#endif
  }

  static void Give(void* record) noexcept {
    if (record == nullptr) return;
#ifdef QUARNEL_RECORDS_FROM_HEAP
    ::operator delete(record);
#else
    State& state = ThisThreadsState();
    std::memcpy(record, &state.free, sizeof state.free);
    state.free = static_cast<char*>(record);
#endif
  }

 private:
  // A slot holds a record or, once freed, the address of the next free slot (copied in and
  // out as bytes, since a slot is aligned only as its record needs).
  static constexpr std::size_t kAlign = Alignment;
  static constexpr std::size_t kRaw = Size > sizeof(char*) ? Size : sizeof(char*);
  static constexpr std::size_t kSlot = (kRaw + kAlign - 1) / kAlign * kAlign;
  // 64 Ki slots a block: a model of a few records wastes a block, one of millions takes few.
  static constexpr std::size_t kBlockSlots = std::size_t{1} << 16;

  struct State {
    char* free = nullptr;
    char* next = nullptr;
    char* end = nullptr;
  };

  // Made once per thread and never destroyed: records may outlive every static object.
  static State& ThisThreadsState() {
    thread_local State* state = new State();
    return *state;
  }
};

// The class-specific allocation functions of a pooled record type.
#define QUARNEL_POOLED_RECORD(Record)                                                   \
  static void* operator new(std::size_t size) {                                         \
    return size == sizeof(Record) ? RecordPool<sizeof(Record), alignof(Record)>::Take() \
                                  : ::operator new(size);                               \
  }                                                                                     \
  static void operator delete(void* record, std::size_t size) noexcept {                \
    if (size == sizeof(Record)) {                                                       \
      RecordPool<sizeof(Record), alignof(Record)>::Give(record);                        \
    } else {                                                                            \
      ::operator delete(record);                                                        \
    }                                                                                   \
  }
