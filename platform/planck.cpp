// Stand-in grey-body correction of the thermal camera's temperature table.
#include "platform/planck.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {
std::mutex argumentsMutex;
PlanckArguments lastArguments;
}  // namespace

PlanckArguments LastPlanckArguments()
{
    std::lock_guard<std::mutex> lock(argumentsMutex);
    return lastArguments;
}

void CalculateFromFactoryLUT(float emissivity, float reflectedK, float ambientK, float distance, float humidity,
                             float sixth, float seventh, float *table, int first, int last)
{
    {
        std::lock_guard<std::mutex> lock(argumentsMutex);
        lastArguments = {true, emissivity, reflectedK, ambientK, distance, humidity, sixth, seventh, first, last};
    }
    if (!table || !(emissivity > 0.0f && emissivity <= 1.0f))
        return;
    first = std::max(first, 0);
    // The camera sees e * T^4 + (1 - e) * Tr^4; the object's own temperature solves for T.
    const double reflected = std::pow(double(std::max(reflectedK, 0.0f)), 4.0) * (1.0 - emissivity);
    for (int i = first; i <= last; ++i) {
        const double seen = std::pow(double(std::max(table[i], 0.0f)), 4.0);
        table[i] = static_cast<float>(std::pow(std::max(seen - reflected, 0.0) / emissivity, 0.25));
    }
}
