// The default evaluation of several cameras: one after the other.
#include "core/cycle/cyclehost.h"

#include "core/cycle/cyclecamera.h"

void CycleHost::EvaluateCameras(const QList<int> &cameras, int position)
{
    for (int c : cameras)
        Camera(c)->Evaluate(position);
}
