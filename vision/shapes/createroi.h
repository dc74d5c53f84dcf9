// Shape factory: the one place that maps a stored shape kind to its class.
#pragma once

class ROIInterface;

// A new shape of the kind: 2 polygon, 4 circle, anything else rectangle. The caller owns it.
ROIInterface *CreateROI(int kind);
// A new shape of the same kind and geometry (JSON form), unselected.
ROIInterface *CloneROI(ROIInterface *source);
