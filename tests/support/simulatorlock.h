// Serialises the programs that run the simulated GigE Vision camera (tests, the frame benchmark): it answers
// on 127.0.0.1's discovery port, so the discovery of one program would see the simulator of another running
// beside it (a second build's tests, or CTest running such programs in parallel).
#pragma once

#include "portlock.h"

class SimulatorLock : public PortLock
{
public:
    // Waits until no other program holds the lock.
    SimulatorLock() : PortLock(QStringLiteral("gige-simulator")) {}
};
