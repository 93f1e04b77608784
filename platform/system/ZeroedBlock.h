#pragma once
// A block of memory that starts out zeroed and can be zeroed again without being given up.
// Large blocks come straight from the kernel (zero pages, asked for as transparent huge pages), so
// a big buffer costs nothing until it is written and first writes are cheap.

#include <cstddef>
#include <cstdint>

class ZeroedBlock
{
public:
    ZeroedBlock() = default;
    // Raises EOutOfMemory when the memory cannot be had.
    explicit ZeroedBlock(std::size_t bytes);
    ~ZeroedBlock();
    ZeroedBlock(ZeroedBlock &&other) noexcept;
    ZeroedBlock &operator=(ZeroedBlock &&other) noexcept;
    ZeroedBlock(const ZeroedBlock &) = delete;
    ZeroedBlock &operator=(const ZeroedBlock &) = delete;

    void *Data() const { return FData; }
    std::size_t Bytes() const { return FBytes; }

    // Every byte back to zero; large blocks hand their pages back to the kernel instead of
    // writing them.
    void Zero();

    // Raises EOutOfMemory when `bytes` could never be held by this machine, so that a caller can
    // refuse a request before it changes anything (the kernel would otherwise promise the memory
    // and fail later, when it is touched).
    static void CheckFits(std::uint64_t bytes);

private:
    void Release() noexcept;

    void *FData = nullptr;
    std::size_t FBytes = 0;  // as requested
    std::size_t FMapped = 0; // length of the mapping, 0 for a heap block
};
