/*
 * Takes zeroed memory from calloc for requests under 1 MiB, and from an anonymous mapping aligned
 * to 2 MiB for larger ones. FMapped records which it was, and Zero and Release go by it to choose
 * between writing and dropping pages, and between free and munmap. A move hands over all three
 * fields and empties the source, so that one object at a time owns the memory.
 */
#include "platform/system/ZeroedBlock.h"

#include "platform/Exception.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;
// Below this a heap block is cheaper than a mapping.
constexpr std::size_t MapThreshold = std::size_t(1) << 20;

// The sum wraps for n close to the type's maximum, which gives a result below n; the constructor
// tests for that.
std::size_t RoundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

} // namespace

ZeroedBlock::ZeroedBlock(std::size_t bytes)
    : FBytes(bytes)
{
    if (bytes == 0)
        return;
    if (bytes < MapThreshold) {
        FData = std::calloc(1, bytes);
        if (!FData)
            throw EOutOfMemory();
        return;
    }
    // Map one huge page more than needed so that the block can start on a huge-page boundary.
    const std::size_t length = RoundUp(bytes, HugePage);
    if (length < bytes || length + HugePage < length)
        throw EOutOfMemory();
    void *raw = mmap(nullptr, length + HugePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw EOutOfMemory();
    auto *base = static_cast<char *>(raw);
    const auto addr = reinterpret_cast<std::uintptr_t>(base);
    // The spare 2 MiB is cut off around the block: with base at 5 MiB the block starts at 6 MiB,
    // and 1 MiB goes back on either side.
    char *aligned = base + (RoundUp(addr, HugePage) - addr);
    if (aligned > base)
        munmap(base, static_cast<std::size_t>(aligned - base));
    const std::size_t tail
        = static_cast<std::size_t>((base + length + HugePage) - (aligned + length));
    if (tail > 0)
        munmap(aligned + length, tail);
    madvise(aligned, length, MADV_HUGEPAGE); // a hint: without it the block still works
    FData = aligned;
    FMapped = length;
}

ZeroedBlock::~ZeroedBlock()
{
    Release();
}

ZeroedBlock::ZeroedBlock(ZeroedBlock &&other) noexcept
    : FData(std::exchange(other.FData, nullptr))
    , FBytes(std::exchange(other.FBytes, 0))
    , FMapped(std::exchange(other.FMapped, 0))
{
}

ZeroedBlock &ZeroedBlock::operator=(ZeroedBlock &&other) noexcept
{
    if (this != &other) {
        Release();
        FData = std::exchange(other.FData, nullptr);
        FBytes = std::exchange(other.FBytes, 0);
        FMapped = std::exchange(other.FMapped, 0);
    }
    return *this;
}

void ZeroedBlock::Zero()
{
    if (!FData)
        return;
    // On a private anonymous mapping MADV_DONTNEED drops the pages, and the next access finds
    // zeros. A heap block, or a refused call, is written over instead.
    if (FMapped == 0 || madvise(FData, FMapped, MADV_DONTNEED) != 0)
        std::memset(FData, 0, FBytes);
}

void ZeroedBlock::CheckFits(std::uint64_t bytes)
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return; // unknown: let the allocation decide
    if (bytes > static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize))
        throw EOutOfMemory();
}

void ZeroedBlock::Release() noexcept
{
    if (FMapped)
        munmap(FData, FMapped);
    else
        std::free(FData);
    FData = nullptr;
    FBytes = 0;
    FMapped = 0;
}
