// The default evaluation of several cameras: one after the other.
#include "plant/cycle/cyclehost.h"

#include "plant/cycle/cyclecamera.h"

void CycleHost::EvaluateCameras(const QList<int> &cameras, int position)
{
    for (int c : cameras)
        Camera(c)->Evaluate(position);
}
