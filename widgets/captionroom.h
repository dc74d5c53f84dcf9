// The former name of CaptionFit::NearSize, for the callers that still use it.
#pragma once

#include "widgets/captionfit.h"

class CaptionRoom
{
public:
    static int NearSize(int reference) { return CaptionFit::NearSize(reference); }
};
