// The camera library's reaper thread and the letting go of its objects: a toggle reference tells who drops
// the last reference, and that drop is done here or in the reaper, never in a library thread.
#include <glib-object.h>

#include "platform/libraryreaper.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Jobs run in order in one thread; at the end of the process the remaining ones are finished.
class Reaper
{
public:
    static Reaper &Instance()
    {
        static Reaper reaper;
        return reaper;
    }
    void Post(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            ++pending_;
        }
        wake_.notify_all();
    }
    // Something not yet posted counts as pending until Unhold.
    void Hold()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++pending_;
    }
    void Unhold()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --pending_;
        }
        idle_.notify_all();
    }
    bool WaitIdle(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return pending_ == 0; });
    }
    ~Reaper()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

private:
    Reaper() : thread_([this] { Run(); }) {}
    void Run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (jobs_.empty())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
            job = nullptr;  // what the job holds goes with it, before it counts as done
            Unhold();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    int pending_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

// One object let go while its toggle reference stands in for the caller's.
struct LastReference
{
    GObject *object = nullptr;
    std::shared_ptr<void> keep;
    std::mutex mutex;
    bool letGo = false;       // under mutex: the letting thread has dropped its reference
    bool alone = false;       // under mutex: the others let go before the letting thread looked
    bool handedBack = false;  // under mutex: the end is posted to the reaper
};

void OnToggle(gpointer data, GObject *, gboolean isLast);

void End(LastReference *last)
{
    g_object_remove_toggle_ref(last->object, OnToggle, last);
    delete last;
}

// Called by whichever thread leaves the toggle reference alone (isLast) or joins it again.
void OnToggle(gpointer data, GObject *, gboolean isLast)
{
    if (!isLast)
        return;
    auto *last = static_cast<LastReference *>(data);
    {
        std::lock_guard<std::mutex> lock(last->mutex);
        if (!last->letGo) {
            last->alone = true;  // the letting thread ends it once its own drop has returned
            return;
        }
        if (last->handedBack)
            return;
        last->handedBack = true;
    }
    // A library thread dropped the last other reference: ending the object here could join this very
    // thread, so the end goes to the reaper (posted before the hold is given back: never idle between).
    Reaper::Instance().Post([last] { End(last); });
    Reaper::Instance().Unhold();
}

}  // namespace

void LibraryReaper::Post(std::function<void()> job) { Reaper::Instance().Post(std::move(job)); }

bool LibraryReaper::WaitIdle(int timeoutMs) { return Reaper::Instance().WaitIdle(timeoutMs); }

void LibraryReaper::LetGo(GObject *object, std::shared_ptr<void> keep)
{
    if (!object)
        return;
    auto *last = new LastReference;
    last->object = object;
    last->keep = std::move(keep);
    g_object_add_toggle_ref(object, OnToggle, last);
    g_object_unref(object);
    bool alone = false;
    {
        std::lock_guard<std::mutex> lock(last->mutex);
        last->letGo = true;
        alone = last->alone;
        if (!alone)
            Reaper::Instance().Hold();  // until the other holder lets go and the end is posted
    }
    if (alone)
        End(last);
}
