// The program's allocations. A failed one is the program's fatal runtime error "分配 %d
// 字节内存失败!" with the byte count asked for, shown where it happens, instead of an exception
// that would reach the window procedure as a bare std::bad_alloc. The nothrow forms still answer
// null: their callers report the failure themselves, with the same count.

#include <cstdlib>
#include <new>

#include "platform/host.h"

namespace {

void* allocate(std::size_t size) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* memory = allocate(size)) return memory;
  platform::内存不足(size);
}
void* operator new[](std::size_t size) {
  if (void* memory = allocate(size)) return memory;
  platform::内存不足(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
