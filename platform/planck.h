// The atmospheric correction of the thermal camera's raw-to-temperature table. The vendor's
// correction library is not on this machine; this stand-in takes the same arguments and corrects the
// table for emissivity and reflected temperature as a grey body (Stefan-Boltzmann over the whole band).
// Distance, humidity, ambient temperature and the two constants are taken but change nothing here.
#pragma once

// table holds temperatures in kelvins; entries first..last (inclusive) are rewritten in place, still in
// kelvins. An emissivity outside (0, 1] leaves the table as it is.
void CalculateFromFactoryLUT(float emissivity, float reflectedK, float ambientK, float distance, float humidity,
                             float sixth, float seventh, float *table, int first, int last);
