// Parameters of one edge shape search: the score a match needs and the angles to try.
#pragma once

struct SearchParams
{
    float minScore = 0.1f;
    float startAngle = 0.0f;  // degrees
    float endAngle = 0.0f;    // degrees
    float angleStep = 0.1f;   // degrees, at full size; doubled per coarser level
};
