// Camera order rule.
#include "settings/dialog/cameraorderrule.h"

int CameraOrderRule::FirstDuplicate(const unsigned int *order, int count)
{
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (order[i] == order[j])
                return static_cast<int>(order[i]);
        }
    }
    return -1;
}

void CameraOrderRule::SetIdentity(unsigned int *order, int count)
{
    for (int p = 0; p < count; ++p)
        order[p] = static_cast<unsigned int>(p);
}
