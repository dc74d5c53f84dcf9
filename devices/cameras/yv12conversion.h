// The network thermal camera's decoded YV12 pictures turned into the frames the camera view pulls:
// 4-byte (B, G, R, 0) colour pixels or 8-bit grey.
#pragma once

#include <QtGlobal>

// Bytes of a YV12 picture: the luma plane, then the V and the U plane of a quarter each.
int YV12PictureBytes(int width, int height);

// Both read YV12PictureBytes(w, h) bytes of `yv12` and write w x h pixels (4 bytes each, or 1).
// They refuse (false, nothing written) a null buffer, an empty picture and an odd width or height:
// the chroma planes of such a picture have no sample for its last column or row.
bool ConvertYV12ToRGB32(const uchar *yv12, uchar *out, int w, int h);
bool ConvertYV12ToGray(const uchar *yv12, uchar *out, int w, int h);
