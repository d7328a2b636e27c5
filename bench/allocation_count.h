#pragma once
// Counts the heap allocations a benchmark makes while `counting` is set. It replaces the
// global operator new, so include it in one source file of a program only.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
bool counting = false;
size_t allocations = 0;
}  // namespace

void* operator new(size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
