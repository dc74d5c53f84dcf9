// One enumerated camera device.
#include "devices/cameras/camerainfo.h"

#include <cstring>

namespace {

// The length scan stops at `size`, so a field with no zero byte in it is still read within its
// bounds.
QByteArray ZeroTerminated(const char *text, int size)
{
    return QByteArray(text, static_cast<int>(strnlen(text, static_cast<size_t>(size))));
}

void StoreZeroTerminated(char *dst, int size, const QByteArray &text)
{
    std::memset(dst, 0, static_cast<size_t>(size));
    // One byte is held back for the terminator: a 70-byte text put into the 64-byte key keeps its
    // first 63 bytes, and the zero fill above supplies the ending.
    const int n = qMin(text.size(), size - 1);
    std::memcpy(dst, text.constData(), static_cast<size_t>(n));
}

}  // namespace

CameraInfo::CameraInfo()
{
    std::memset(key, 0, sizeof key);
    std::memset(address, 0, sizeof address);
}

QByteArray CameraInfo::Key() const { return ZeroTerminated(key, KeyBytes); }

void CameraInfo::SetKey(const QByteArray &text) { StoreZeroTerminated(key, KeyBytes, text); }

QByteArray CameraInfo::Address() const { return ZeroTerminated(address, AddressBytes); }

void CameraInfo::SetAddress(const QByteArray &text) { StoreZeroTerminated(address, AddressBytes, text); }
