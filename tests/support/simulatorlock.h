// Serialises the programs that run the simulated GigE Vision camera (tests, the frame benchmark): it answers
// on 127.0.0.1's discovery port, so the discovery of one program would see the simulator of another running
// beside it (a second build's tests, or CTest running such programs in parallel).
#pragma once

class SimulatorLock
{
public:
    // Waits until no other program holds the lock; the kernel frees it when the holder ends, however.
    SimulatorLock();
    ~SimulatorLock();
    SimulatorLock(const SimulatorLock &) = delete;
    SimulatorLock &operator=(const SimulatorLock &) = delete;

private:
    int fd_ = -1;
};
