#include "core/platform/allocator_tuning.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Under AddressSanitizer its own allocator serves malloc, not glibc's.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define ORVO_GLIBC_ALLOCATOR 1
#include <malloc.h>
#endif

namespace {

#ifdef ORVO_GLIBC_ALLOCATOR
size_t mappedBytes()
{
    return mallinfo2().hblkhd;
}

// Whether a block of `size` is mapped on its own (and so unmapped when freed).
bool mappedOnItsOwn(size_t size)
{
    const size_t before = mappedBytes();
    void *volatile block = std::malloc(size);
    static_cast<volatile char *>(block)[size - 1] = 1;
    const bool mapped = mappedBytes() >= before + size;
    std::free(block);
    return mapped;
}
#endif

// A large block freed earlier in the session (a decoded cover) must not make
// later ones of its size stay in the heap after they are freed.
TEST(AllocatorTuning, LargeBlocksStayMappedAfterOneIsFreed)
{
#ifdef ORVO_GLIBC_ALLOCATOR
    orvo::tuneAllocator();
    for (const size_t size :
         {size_t{512} * 1024, size_t{4} * 1024 * 1024, size_t{16} * 1024 * 1024}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(mappedOnItsOwn(size)) << "first block";
        EXPECT_TRUE(mappedOnItsOwn(size)) << "after one of its size was freed";
    }
#else
    GTEST_SKIP() << "only glibc's own allocator is tuned";
#endif
}

} // namespace
