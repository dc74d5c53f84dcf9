// The simulated GigE Vision camera over the GenICam library's simulator, bound to one loopback address only.
// The library (GLib) comes before every Qt header: Qt's `signals` keyword breaks GLib's struct members.
#include <arv.h>

#include "simulatedgigecamera.h"

#include "loopbackalias.h"

#include <chrono>
#include <cstring>

namespace {

// Runs one simulated camera whose registers come from the setup and whose frames are drawn by
// FillPicture. Start creates the library object, writes the setup into its registers and hands
// FillPicture a pointer to `picture_`; the simulator's thread then draws from that struct while
// the test's thread changes it, with atomics in place of a lock. Stop drops the object, after
// which register reads give 0 and writes do nothing until Start builds a new one. Fake turns the
// untyped `camera_` into the inner object the register calls need, or null when stopped.
ArvFakeCamera *Fake(void *camera)
{
    return camera ? arv_gv_fake_camera_get_fake_camera(static_cast<ArvGvFakeCamera *>(camera)) : nullptr;
}

qint64 NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Fills a frame in the simulator's thread with the uniform (or moving) picture of the test.
void FillPicture(ArvBuffer *buffer, void *data, guint32, guint32, ArvPixelFormat format)
{
    auto *picture = static_cast<SimulatedGigeCamera::Picture *>(data);
    // The buffer is the simulator's, sized for the frame its registers describe; its data size and
    // layout are set only after the fill.
    size_t size = 0;
    auto *pixels = static_cast<uchar *>(const_cast<void *>(arv_buffer_get_data(buffer, &size)));
    const int width = arv_buffer_get_image_width(buffer);
    const int height = arv_buffer_get_image_height(buffer);
    if (!pixels || width <= 0 || height <= 0)
        return;
    const quint64 frame = picture->frames.fetch_add(1);
    const bool moving = picture->moving.load();
    for (int y = 0; y < height; ++y) {
        uchar *row = pixels + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            // The moving grey ramp wraps at 256 and advances 4 levels a frame: x=10, y=5 in frame
            // 3 gives 10+5+12=27.
            const int shift = moving ? int((x + y + 4 * frame) & 0xff) : 0;
            if (format == ARV_PIXEL_FORMAT_BAYER_RG_8) {
                // R G / G B mosaic; moving: colour bars that slide to the right.
                const int bar = moving ? int(((x - 4 * frame) / 64) & 7) : -1;
                int r = picture->red, g = picture->green, b = picture->blue;
                // The three bits of `bar` switch red, green and blue: bar 5 (binary 101) is 230,
                // 20, 230. The subtraction is unsigned, so x=0 in frame 1 wraps round and lands in
                // bar 7, which keeps the sequence unbroken at the left edge.
                if (bar >= 0) {
                    r = (bar & 4) ? 230 : 20;
                    g = (bar & 2) ? 230 : 20;
                    b = (bar & 1) ? 230 : 20;
                }
                row[x] = uchar((y % 2 == 0) ? ((x % 2 == 0) ? r : g) : ((x % 2 == 0) ? g : b));
            } else {
                row[x] = uchar(moving ? shift : picture->grey.load());
            }
        }
    }
    // Stamped after the last pixel, so a latency measured from it leaves out the time spent
    // drawing.
    picture->lastFillNs.store(NowNs());
}

// Writes a fixed-length text field padded with zeros. At most length - 1 bytes are copied, so a
// 32-byte field holds 31 characters and still ends in a zero.
void WriteText(ArvFakeCamera *fake, quint32 address, const QByteArray &text, int length)
{
    QByteArray field(length, '\0');
    std::memcpy(field.data(), text.constData(), size_t(qMin(text.size(), length - 1)));
    arv_fake_camera_write_memory(fake, address, length, field.constData());
}

}  // namespace

SimulatedGigeCamera::SimulatedGigeCamera() = default;

SimulatedGigeCamera::SimulatedGigeCamera(const Setup &setup) : setup_(setup) {}

SimulatedGigeCamera::~SimulatedGigeCamera() { Stop(); }

QString SimulatedGigeCamera::XmlPath()
{
    return QStringLiteral(MONITOR_SOURCE_DIR "/tests/support/simulatedgigecamera.xml");
}

bool SimulatedGigeCamera::Start()
{
    // A second Start replaces the running simulator, so changes made through setup() take effect
    // here and registers written by a test are lost.
    Stop();
    const QByteArray xml = (setup_.xml.isEmpty() ? XmlPath() : setup_.xml).toLocal8Bit();
    // The library's simulator binds only to an address an interface lists.
    if (setup_.address != TestAddress && !LoopbackAlias::Add(setup_.address))
        return false;
    ArvGvFakeCamera *camera = arv_gv_fake_camera_new_full(setup_.address.constData(), setup_.serial.constData(), xml.constData());
    if (!camera)
        return false;
    // The object can exist without running, for example when the address is taken; it is released
    // and `camera_` stays null.
    if (!arv_gv_fake_camera_is_running(camera)) {
        g_object_unref(camera);
        return false;
    }
    camera_ = camera;
    ArvFakeCamera *fake = Fake(camera_);
    WriteText(fake, 0x48, setup_.maker, 32);
    WriteText(fake, 0x68, setup_.model, 32);
    arv_fake_camera_write_register(fake, WidthRegister, quint32(setup_.width));
    arv_fake_camera_write_register(fake, HeightRegister, quint32(setup_.height));
    arv_fake_camera_write_register(fake, PixelFormatRegister, setup_.pixelFormat);
    arv_fake_camera_write_register(fake, FramePeriodRegister, quint32(setup_.framePeriodUs));
    float gainMax = 20.0f;
    quint32 bits = 0;
    // The register takes the float's bit pattern, not its converted value: 20.0f is written as
    // 0x41A00000.
    std::memcpy(&bits, &gainMax, sizeof bits);
    arv_fake_camera_write_register(fake, GainMaxRegister, bits);
    picture_.moving.store(setup_.moving);
    // The simulator keeps this pointer, so `picture_` must outlive it; the destructor's Stop runs
    // before the members are destroyed.
    arv_fake_camera_set_fill_pattern(fake, FillPicture, &picture_);
    return true;
}

void SimulatedGigeCamera::Stop()
{
    if (!camera_)
        return;
    g_object_unref(static_cast<ArvGvFakeCamera *>(camera_));
    camera_ = nullptr;
}

bool SimulatedGigeCamera::IsRunning() const
{
    return camera_ && arv_gv_fake_camera_is_running(static_cast<ArvGvFakeCamera *>(camera_));
}

void SimulatedGigeCamera::SetPicture(uchar grey, uchar red, uchar green, uchar blue)
{
    // The fill reads these values pixel by pixel, so they show from the next pixels drawn. While
    // `moving` is set it ignores them.
    picture_.grey = grey;
    picture_.red = red;
    picture_.green = green;
    picture_.blue = blue;
}

quint32 SimulatedGigeCamera::ReadRegister(quint32 address) const
{
    guint32 value = 0;
    if (ArvFakeCamera *fake = Fake(camera_))
        arv_fake_camera_read_register(fake, address, &value);
    return value;
}

void SimulatedGigeCamera::WriteRegister(quint32 address, quint32 value)
{
    if (ArvFakeCamera *fake = Fake(camera_))
        arv_fake_camera_write_register(fake, address, value);
}

float SimulatedGigeCamera::ReadFloat(quint32 address) const
{
    const quint32 bits = ReadRegister(address);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void SimulatedGigeCamera::WriteFloat(quint32 address, float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteRegister(address, bits);
}

qint64 SimulatedGigeCamera::LastFillNs() const { return picture_.lastFillNs.load(); }

quint64 SimulatedGigeCamera::FramesFilled() const { return picture_.frames.load(); }
