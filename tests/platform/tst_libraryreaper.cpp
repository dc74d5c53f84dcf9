// The camera library's reaper letting go of an object: held by the caller alone, it ends at once on the
// caller's thread; still held by another thread (as a library thread holds a device while it emits its
// loss notice), it ends in the reaper once that thread lets go, never on it, and the reaper is busy until then;
// a job counts as done once what it holds is released.
// GLib comes before every Qt header: Qt's `signals` keyword breaks GLib's struct members.
#include <glib-object.h>

#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/libraryreaper.h"

namespace {

constexpr int WaitMs = 20000;

// Where and how the object ended: its weak reference is told during its end, on the ending thread.
struct Ending
{
    std::mutex mutex;
    bool ended = false;
    std::thread::id thread;
    bool keptAlive = false;  // what LetGo was to keep still lived when the object ended
    std::weak_ptr<int> kept;
};

void OnEnded(gpointer data, GObject *)
{
    auto *ending = static_cast<Ending *>(data);
    std::lock_guard<std::mutex> lock(ending->mutex);
    ending->ended = true;
    ending->thread = std::this_thread::get_id();
    ending->keptAlive = !ending->kept.expired();
}

// Another thread's reference, dropped on that thread when asked.
class Holder
{
public:
    explicit Holder(GObject *object) : object_(g_object_ref(object))
    {
        thread_ = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            asked_.wait(lock, [this] { return drop_; });
            lock.unlock();
            g_object_unref(object_);
        });
        id_ = thread_.get_id();
    }
    ~Holder() { Drop(); }
    void Drop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            drop_ = true;
        }
        asked_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    std::thread::id id() const { return id_; }

private:
    GObject *object_;
    std::mutex mutex_;
    std::condition_variable asked_;
    bool drop_ = false;
    std::thread thread_;
    std::thread::id id_;
};

}  // namespace

class TestLibraryReaper : public QObject
{
    Q_OBJECT
private slots:
    void letGoEndsTheObjectOffTheThreadThatHeldItLast_data()
    {
        QTest::addColumn<bool>("heldElsewhere");
        QTest::newRow("held by the caller alone: it ends before LetGo returns, on the caller's thread") << false;
        QTest::newRow("still held by another thread: it ends in the reaper once that thread lets go") << true;
    }

    void letGoEndsTheObjectOffTheThreadThatHeldItLast()
    {
        QFETCH(bool, heldElsewhere);
        GObject *object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
        Ending ending;
        auto keep = std::make_shared<int>(1);
        ending.kept = keep;
        g_object_weak_ref(object, OnEnded, &ending);
        auto ended = [&] {
            std::lock_guard<std::mutex> lock(ending.mutex);
            return ending.ended;
        };
        std::unique_ptr<Holder> holder;
        if (heldElsewhere)
            holder.reset(new Holder(object));

        LibraryReaper::LetGo(object, std::move(keep));
        if (!heldElsewhere) {
            QVERIFY(ended());
            QVERIFY(ending.thread == std::this_thread::get_id());
        } else {
            QVERIFY(!ended());
            // A reopen of the device waits for the old connection's end.
            QVERIFY(!LibraryReaper::WaitIdle(0));
            holder->Drop();
            QTRY_VERIFY_WITH_TIMEOUT(ended(), WaitMs);
            QVERIFY(ending.thread != holder->id());
            QVERIFY(ending.thread != std::this_thread::get_id());
        }
        QVERIFY(LibraryReaper::WaitIdle(WaitMs));
        QVERIFY(ending.keptAlive);
        QVERIFY(ending.kept.expired());
    }

    // What a job holds (a device, its stream) is released before the job counts as done: whoever waits
    // for the reaper to be idle finds it released, however long the release takes.
    void aJobsHoldingsAreReleasedBeforeItIsDone()
    {
        struct SlowRelease
        {
            explicit SlowRelease(std::atomic<bool> *r) : released(r) {}
            ~SlowRelease()
            {
                // A library's goodbye that takes its time.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                released->store(true);
            }
            std::atomic<bool> *released;
        };
        std::atomic<bool> released{false};
        std::promise<void> go;
        std::shared_future<void> started = go.get_future().share();
        auto held = std::make_shared<SlowRelease>(&released);
        // The job runs only once it holds the last reference.
        LibraryReaper::Post([held, started] { started.wait(); });
        held.reset();
        go.set_value();
        QVERIFY(LibraryReaper::WaitIdle(WaitMs));
        QVERIFY(released.load());
    }
};

QTEST_MAIN(TestLibraryReaper)
#include "tst_libraryreaper.moc"
