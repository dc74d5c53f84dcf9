// A stand-in IO board on the master side of a pseudo-terminal: the program opens the slave as its serial
// port; the simulator records every command frame it receives and answers like the board.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class BoardSimulator
{
public:
    struct Command
    {
        int code = 0;
        int value = 0;
        std::chrono::steady_clock::time_point at;
    };

    BoardSimulator();
    ~BoardSimulator();
    BoardSimulator(const BoardSimulator &) = delete;
    BoardSimulator &operator=(const BoardSimulator &) = delete;

    bool isValid() const { return master_ >= 0; }
    // Pulls the adapter: the simulator stops and closes both sides, so the program's open port hangs up
    // (reads find nothing, writes fail) and the device node goes. What was received stays readable.
    void unplug();
    // The slave device, for the setting "io/serialDevice".
    QString devicePath() const { return devicePath_; }

    // When on (the default), command 2 is answered with the inputs and the output echo, command 1 sets
    // the outputs and is answered, commands 3 and 4 are answered with a counter value.
    void setAutoReply(bool on) { autoReply_ = on; }
    // A board without power behind a powered adapter (or its cable pulled from a native port): the
    // commands still arrive and are recorded, but none sets the outputs and none is answered.
    void setMuted(bool on) { muted_ = on; }
    // The simulator stops reading, as a stopped process: what the host writes waits in the line until
    // it thaws, then is taken and answered in order.
    void setFrozen(bool on) { frozen_ = on; }
    // A board that answers nothing, either way: stopped (`frozen`) or without power.
    void setSilent(bool on, bool frozen) { frozen ? setFrozen(on) : setMuted(on); }
    // Board inputs 1..10 in bits 0..9, as reported by the following replies.
    void setInputs(int word) { inputs_ = word & 0x3FF; }
    int outputs() const { return outputs_; }

    // Changes the inputs and writes a reply to command 2 carrying them at once; returns when written.
    std::chrono::steady_clock::time_point injectInputs(int word);

    // Writes bytes to the host as they are.
    void writeRaw(const QByteArray &bytes);

    // The reply frame a board sends, built here independently of the program's own code.
    static QByteArray replyFrame(int code, int d0, int d1, int d2, int d3);
    static QByteArray commandFrame(int code, int value);

    QList<Command> commands() const;
    // The output words the host set (command 1) before `until`, in the order sent.
    QList<int> outputWordsBefore(std::chrono::steady_clock::time_point until) const;
    // Everything the host wrote, byte for byte.
    QByteArray received() const;
    void clear();
    // Waits until at least `count` command frames arrived in all.
    bool waitForCommands(int count, int timeoutMs) const;

private:
    void loop();
    void handle(const Command &command);
    void writeLocked(const QByteArray &bytes);

    int master_ = -1;
    int slave_ = -1;
    QString devicePath_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> autoReply_{true};
    std::atomic<bool> muted_{false};
    std::atomic<bool> frozen_{false};
    std::atomic<int> inputs_{0};
    std::atomic<int> outputs_{0};
    std::atomic<unsigned> queryValue_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::mutex writeMutex_;
    QList<Command> commands_;
    QByteArray received_;
    QByteArray pending_;
    std::thread thread_;
};
