// The large image buffers of a frame's work, kept for the next frame in one pool that every thread shares.
//
// A frame's registration takes tens of megabytes of pyramid images on whichever threads run its loops.
// Kept by malloc, each thread's heap holds on to its own peak, and the process keeps the sum of every
// thread's peak. Kept here, a buffer freed on one thread serves the next frame's buffer of that size on
// any thread, so the process keeps about what its cameras use at once. Buffers are mapped from the kernel
// directly, outside malloc's heaps, and a size no frame asks for any more goes back to the kernel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <opencv2/core.hpp>

class WorkingMemoryPool : public cv::MatAllocator
{
public:
    // Buffers of at least this size are pooled; smaller ones are malloc's, which serves them well.
    static constexpr size_t SmallestPooled = size_t(1) << 20;
    // A free buffer that has not been taken again while this many pooled buffers were handed out goes
    // back to the kernel: a size no longer asked for (another frame size, a changed ROI) does not stay.
    static constexpr uint64_t StaleAfter = 4096;

    WorkingMemoryPool();
    ~WorkingMemoryPool() override;

    // Makes this process's pool the allocator of every cv::Mat made from now on (true), or malloc again
    // with what the pool keeps free given back (false). Buffers made before stay with their allocator.
    static void Install(bool on);
    static WorkingMemoryPool &Instance();

    // Bytes of pooled buffers handed out, and of free ones kept.
    size_t BytesInUse() const;
    size_t BytesKept() const;
    // Gives back to the kernel every free buffer kept.
    void Release();

    cv::UMatData *allocate(int dims, const int *sizes, int type, void *data, size_t *step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usageFlags) const override;
    bool allocate(cv::UMatData *data, cv::AccessFlag accessFlags, cv::UMatUsageFlags usageFlags) const override;
    void deallocate(cv::UMatData *data) const override;

private:
    struct FreeBuffer
    {
        void *data;
        uint64_t freedAt;
    };

    void *Take(size_t bytes) const;
    void Give(void *data) const;
    void DropStale() const;

    mutable std::mutex mutex_;
    // Free buffers by mapped size, the most recently freed last; the mapped size of each handed out.
    mutable std::map<size_t, std::vector<FreeBuffer>> free_;
    mutable std::unordered_map<void *, size_t> handed_;
    bool keeping_ = true;
    mutable uint64_t handedOut_ = 0;
    mutable size_t inUse_ = 0;
    mutable size_t kept_ = 0;
};
