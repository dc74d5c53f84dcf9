// YV12 to 4-byte colour and to grey, one pass over the picture.
#include "devices/cameras/yv12conversion.h"

#include <limits>

namespace {

bool Convertible(const uchar *yv12, const uchar *out, int w, int h)
{
    return yv12 && out && w >= 2 && h >= 2 && w % 2 == 0 && h % 2 == 0
           && static_cast<qint64>(w) * h <= std::numeric_limits<int>::max() / 4;
}

int Clamped(double value)
{
    const int truncated = static_cast<int>(value);  // toward zero, then clamped
    return truncated > 255 ? 255 : (truncated < 0 ? 0 : truncated);
}

// Calls put(pixelIndex, b, g, r) for every pixel of the picture.
template <typename Put>
void ForEachPixel(const uchar *yv12, int w, int h, Put &&put)
{
    const int pixels = w * h;
    const uchar *luma = yv12;
    const uchar *vPlane = yv12 + pixels;
    const uchar *uPlane = vPlane + pixels / 4;
    const int chromaRow = w / 2;
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            const int k = (i / 2) * chromaRow + j / 2;
            const double y = luma[i * w + j];
            const double v = vPlane[k] - 128;
            const double u = uPlane[k] - 128;
            put(i * w + j, Clamped(y + 1.732446 * u), Clamped(y - 0.698001 * u - 0.703125 * v),
                Clamped(y + 1.370705 * v));
        }
    }
}

}  // namespace

int YV12PictureBytes(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    const int pixels = width * height;
    return pixels + 2 * (pixels / 4);
}

bool ConvertYV12ToRGB32(const uchar *yv12, uchar *out, int w, int h)
{
    if (!Convertible(yv12, out, w, h))
        return false;
    ForEachPixel(yv12, w, h, [out](int index, int b, int g, int r) {
        uchar *pixel = out + static_cast<size_t>(index) * 4;
        pixel[0] = static_cast<uchar>(b);
        pixel[1] = static_cast<uchar>(g);
        pixel[2] = static_cast<uchar>(r);
        pixel[3] = 0;
    });
    return true;
}

bool ConvertYV12ToGray(const uchar *yv12, uchar *out, int w, int h)
{
    if (!Convertible(yv12, out, w, h))
        return false;
    ForEachPixel(yv12, w, h, [out](int index, int b, int g, int r) {
        out[index] = static_cast<uchar>(static_cast<int>(0.587 * g + 0.299 * r + 0.114 * b));
    });
    return true;
}
