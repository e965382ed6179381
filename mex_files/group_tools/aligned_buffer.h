// Owner of one block from the kernel set's aligned allocators, so that every
// early return and every host error unwinding through the core gives the
// block back through free_block.
#pragma once

#include <new>

#include "vector_ops.h"

namespace cofil::group_tools {

template <class T>
class AlignedBuffer {
 public:
  AlignedBuffer() = default;
  // count elements of 1 byte (alloc_bytes) or 4 bytes (alloc_words); a
  // failed allocation throws std::bad_alloc.
  explicit AlignedBuffer(int count) : data_(allocate(count)) {
    if (!data_) throw std::bad_alloc();
  }
  // The same, but a failed allocation gives an empty buffer.
  static AlignedBuffer optional(int count) {
    AlignedBuffer b;
    b.data_ = allocate(count);
    return b;
  }
  AlignedBuffer(AlignedBuffer&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  AlignedBuffer& operator=(AlignedBuffer&& other) noexcept {
    if (this != &other) {
      kernels::free_block(data_);
      data_ = other.data_;
      other.data_ = nullptr;
    }
    return *this;
  }
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  ~AlignedBuffer() { kernels::free_block(data_); }

  T* get() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  static T* allocate(int count) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 4, "the allocators serve 1- or 4-byte elements");
    if constexpr (sizeof(T) == 1) {
      return static_cast<T*>(kernels::alloc_bytes(count));
    } else {
      return static_cast<T*>(kernels::alloc_words(count));
    }
  }

  T* data_ = nullptr;
};

}  // namespace cofil::group_tools
