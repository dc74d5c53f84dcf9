// The large image buffers of a frame's work, kept for the next frame in one pool that every thread shares.
#include "vision/engine/workingmemorypool.h"

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>

namespace {
size_t PageBytes()
{
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return page;
}

size_t Pages(size_t bytes)
{
    const size_t page = PageBytes();
    return (bytes + page - 1) / page * page;
}
}  // namespace

WorkingMemoryPool::WorkingMemoryPool() = default;

WorkingMemoryPool::~WorkingMemoryPool()
{
    Release();
}

WorkingMemoryPool &WorkingMemoryPool::Instance()
{
    // Never destroyed: buffers it handed out may be freed at any time up to the process's end.
    static WorkingMemoryPool *pool = new WorkingMemoryPool();
    return *pool;
}

void WorkingMemoryPool::Install(bool on)
{
    WorkingMemoryPool &pool = Instance();
    {
        std::lock_guard<std::mutex> lock(pool.mutex_);
        pool.keeping_ = on;
    }
    if (on) {
        cv::Mat::setDefaultAllocator(&pool);
        return;
    }
    if (cv::Mat::getDefaultAllocator() == &pool)
        cv::Mat::setDefaultAllocator(cv::Mat::getStdAllocator());
    pool.Release();
}

size_t WorkingMemoryPool::BytesInUse() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return inUse_;
}

size_t WorkingMemoryPool::BytesKept() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_;
}

void WorkingMemoryPool::Release()
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto &bucket : free_)
        for (const FreeBuffer &buffer : bucket.second)
            munmap(buffer.data, bucket.first);
    free_.clear();
    kept_ = 0;
}

void *WorkingMemoryPool::Take(size_t bytes) const
{
    const size_t size = Pages(bytes);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++handedOut_;
        DropStale();
        // The smallest free buffer that holds it, unless it is much larger: a buffer whose size changes a
        // little from frame to frame (a frame's keypoint descriptors) is served by the one the frame before
        // freed, and the buffers settle at the largest size of a frame.
        for (auto bucket = free_.lower_bound(size); bucket != free_.end() && bucket->first <= size + size / 8;
             ++bucket) {
            if (bucket->second.empty())
                continue;
            void *data = bucket->second.back().data;
            bucket->second.pop_back();
            kept_ -= bucket->first;
            inUse_ += bucket->first;
            handed_[data] = bucket->first;
            return data;
        }
    }
    void *data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        CV_Error_(cv::Error::StsNoMem, ("Failed to map %zu bytes for an image buffer", size));
    std::lock_guard<std::mutex> lock(mutex_);
    inUse_ += size;
    handed_[data] = size;
    return data;
}

void WorkingMemoryPool::Give(void *data) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto handed = handed_.find(data);
    CV_Assert(handed != handed_.end());
    const size_t size = handed->second;
    handed_.erase(handed);
    inUse_ -= size;
    // Out of use, the pool keeps nothing: a buffer it made before goes straight back.
    if (!keeping_) {
        munmap(data, size);
        return;
    }
    kept_ += size;
    free_[size].push_back(FreeBuffer{data, handedOut_});
}

void WorkingMemoryPool::DropStale() const
{
    if (handedOut_ <= StaleAfter)
        return;
    const uint64_t oldest = handedOut_ - StaleAfter;
    for (auto bucket = free_.begin(); bucket != free_.end();) {
        std::vector<FreeBuffer> &buffers = bucket->second;
        // Freed in order, so the stale ones are at the front.
        size_t stale = 0;
        while (stale < buffers.size() && buffers[stale].freedAt < oldest) {
            munmap(buffers[stale].data, bucket->first);
            kept_ -= bucket->first;
            ++stale;
        }
        buffers.erase(buffers.begin(), buffers.begin() + long(stale));
        bucket = buffers.empty() ? free_.erase(bucket) : std::next(bucket);
    }
}

cv::UMatData *WorkingMemoryPool::allocate(int dims, const int *sizes, int type, void *data0, size_t *step,
                                          cv::AccessFlag, cv::UMatUsageFlags) const
{
    // The steps and total as OpenCV's own allocator computes them.
    size_t total = CV_ELEM_SIZE(type);
    for (int i = dims - 1; i >= 0; --i) {
        if (step) {
            if (data0 && step[i] != cv::Mat::AUTO_STEP) {
                CV_Assert(total <= step[i]);
                total = step[i];
            } else {
                step[i] = total;
            }
        }
        total *= size_t(sizes[i]);
    }
    uchar *data = static_cast<uchar *>(data0);
    if (!data)
        data = static_cast<uchar *>(total >= SmallestPooled ? Take(total) : cv::fastMalloc(total));
    cv::UMatData *u = new cv::UMatData(this);
    u->data = u->origdata = data;
    u->size = total;
    if (data0)
        u->flags |= cv::UMatData::USER_ALLOCATED;
    return u;
}

bool WorkingMemoryPool::allocate(cv::UMatData *data, cv::AccessFlag, cv::UMatUsageFlags) const
{
    return data != nullptr;
}

void WorkingMemoryPool::deallocate(cv::UMatData *u) const
{
    if (!u)
        return;
    CV_Assert(u->urefcount == 0);
    CV_Assert(u->refcount == 0);
    if (!(u->flags & cv::UMatData::USER_ALLOCATED)) {
        if (u->size >= SmallestPooled)
            Give(u->origdata);
        else
            cv::fastFree(u->origdata);
        u->origdata = nullptr;
    }
    delete u;
}
