// The rule of the camera order: which screen position gets which camera number, and the first number
// chosen twice.
#pragma once

class CameraOrderRule
{
public:
    // The first camera number (0-based) that two of the first `count` entries share, comparing entry i
    // with every later entry in order; -1 when every entry differs.
    static int FirstDuplicate(const unsigned int *order, int count);
    // Entry p := p for the first `count` entries.
    static void SetIdentity(unsigned int *order, int count);
};
