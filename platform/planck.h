// The atmospheric correction of the thermal camera's raw-to-temperature table. The vendor's
// correction library is not on this machine; this stand-in takes the same arguments and corrects the
// table for emissivity and reflected temperature as a grey body (Stefan-Boltzmann over the whole band).
// Distance, humidity, ambient temperature and the two constants are taken but change nothing here.
#pragma once

// table holds temperatures in kelvins; entries first..last (inclusive) are rewritten in place, still in
// kelvins. An emissivity outside (0, 1] leaves the table as it is.
void CalculateFromFactoryLUT(float emissivity, float reflectedK, float ambientK, float distance, float humidity,
                             float sixth, float seventh, float *table, int first, int last);

// What the last call was given, kept by this stand-in so that a test can check what the driver passes.
struct PlanckArguments
{
    bool called = false;
    float emissivity = 0, reflectedK = 0, ambientK = 0, distance = 0, humidity = 0, sixth = 0, seventh = 0;
    int first = 0, last = 0;
};
PlanckArguments LastPlanckArguments();
