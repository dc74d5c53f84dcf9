// Stand-in for the network device library "HCNetSDK.dll": simulated thermal devices that answer logins
// by address, hold their configuration blocks, upload thermometry, stream YV12 previews and can be lost.
// It records the calls it gets and the blocks written to it, so tests can read them back as bytes. At load
// it serves one two-channel device at 127.0.0.64 with moving pictures, so a run can show both channels.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/hcnetsdk.h"
#include "platform/stubs/stubcalllog.h"

// Simulates network thermal devices behind the library's C functions. A login id leads to a shared
// Device, whose configuration blocks the config calls read and replace, and each preview runs a
// thread that calls back with queued or generated pictures. The HikStub_ functions add devices,
// push data and events, and read back what was recorded. stateMutex guards the shared lists and
// maps. Callbacks run with it released and preview threads are joined with it released, because
// both may need it. A static object adds a device at load and stops the previews at the end.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Bytes = std::vector<uint8_t>;
using namespace HcNetSdk;

// The stand-in's error codes (NET_DVR_GetLastError).
constexpr uint32_t ErrorNone = 0;
constexpr uint32_t ErrorPassword = 1;
constexpr uint32_t ErrorNotLoggedIn = 3;
constexpr uint32_t ErrorNoDevice = 7;
constexpr uint32_t ErrorParameter = 17;
constexpr uint32_t ErrorNoAddress = 47;
// The longest a preview thread waits for a queued picture, and so also the pace of generated ones:
// about ten a second.
constexpr int FrameIntervalMs = 100;

// Shared by the device list, its logins and its preview threads. Two references mean the same
// device when the pointers are equal, which is how uploads, events and pushed frames find their
// receivers.
struct Device
{
    std::string address;
    std::string serial;
    std::string password;
    // While true, the password of a login is not compared at all.
    bool anyPassword = true;
    int channels = 2;
    // Entry 0 is a filler, so channel numbers 1 and 2 can be used as indexes directly.
    int resolution[3] = {0, 19, 76};  // by channel: visible 1280 x 720, thermal 640 x 512
    bool autoFrames = false;
    // A lost device refuses logins and block reads and sends no pictures, but its logins and
    // previews stay in their maps and work again when it is back.
    bool lost = false;
    std::map<std::pair<uint32_t, int>, Bytes> blocks;  // (get command, channel) -> content
};

// One running preview. The fields from handle to user are set before the thread starts and do not
// change afterwards, so the thread reads them without the lock; queue and stop are guarded by
// stateMutex.
struct Preview
{
    int32_t handle = -1;
    int32_t login = -1;
    int channel = 0;
    NetDvrRealDataCallback callback = nullptr;
    void *user = nullptr;
    std::deque<Bytes> queue;
    bool stop = false;
    std::condition_variable wake;
    // Must be joined or detached before the Preview is destroyed, otherwise the process is
    // terminated. EndPreview does this, so entries should leave the map through it.
    std::thread thread;
};

// The receiver of thermometry uploads for one channel of one login. It goes when its login logs
// out or everything is reset.
struct RemoteConfig
{
    int32_t login = -1;
    int channel = 0;
    NetDvrRemoteConfigCallback callback = nullptr;
    void *user = nullptr;
};

// Not recursive: helpers that expect it held must not take it, and code that holds it must not
// call EndPreview or another exported function that locks.
std::mutex stateMutex;
std::vector<std::shared_ptr<Device>> devices;
// Several ids may lead to the same device, since each successful login gets its own.
std::map<int32_t, std::shared_ptr<Device>> logins;
std::map<int32_t, std::shared_ptr<Preview>> previews;
std::map<int32_t, RemoteConfig> remoteConfigs;
std::vector<std::string> localAddresses;
StubCallLog callLog;
std::map<std::pair<uint32_t, int>, Bytes> writtenBlocks;   // (command, channel) -> last block written
std::map<uint32_t, Bytes> conditions;                     // command -> last condition block
NetDvrLoginInfo lastLogin;
NetDvrExceptionCallback exceptionCallback = nullptr;
void *exceptionUser = nullptr;
// 0 is a valid id and -1 means failure. A reset does not restart the numbering, so an id from
// before it does not match a later login.
int32_t nextLogin = 0;
// Shared by previews and remote configurations, so one number is never a handle of both kinds.
int32_t nextHandle = 0;
// One value for all threads, atomic because NET_DVR_GetLastError reads it without taking
// stateMutex.
std::atomic<uint32_t> lastError{ErrorNone};

// The caller holds stateMutex, which keeps the log's order the order in which the calls got the
// lock.
void Record(const std::string &call) { callLog.Add(call); }

// Lets a function store the error and return failure in one step; false becomes 0 in those that
// return int. Functions that return an id or handle cannot use it, because 0 is a valid one, so
// they set lastError and return -1.
bool Fail(uint32_t error)
{
    lastError = error;
    return false;
}

// Reads four bytes in the machine's byte order, or gives 0 when the block ends before them: offset
// 40 needs at least 44 bytes. Copying avoids an unaligned read.
uint32_t Word(const Bytes &block, size_t offset)
{
    uint32_t value = 0;
    if (block.size() >= offset + 4)
        std::memcpy(&value, block.data() + offset, 4);
    return value;
}

// Does not check the length; the block must already hold offset + 4 bytes.
void SetWord(Bytes &block, size_t offset, uint32_t value) { std::memcpy(block.data() + offset, &value, 4); }

// Blocks a new device answers with before anything was written to it.
Bytes DefaultBlock(const Device &device, uint32_t command)
{
    Bytes block;
    switch (command) {
    case DeviceConfig:
        block.assign(DeviceConfigBytes, 0);
        // Follows the channel count the device was added with, so this block and the range of
        // channels NET_DVR_RealPlay_V40 accepts agree.
        block[DeviceConfigChannelLayout] = device.channels == 2 ? 2 : 1;
        break;
    case FrontEndGet:
        block.assign(FrontEndBytes, 0);
        // These structures carry their own size in the first four bytes, here and in the cases
        // below.
        SetWord(block, 0, FrontEndBytes);
        block[28] = 1;
        break;
    case ThermalImageGet:
        block.assign(ThermalImageBytes, 0);
        SetWord(block, 0, ThermalImageBytes);
        break;
    case ImageSettingsGet:
        block.assign(ImageSettingsBytes, 0);
        SetWord(block, 0, ImageSettingsBytes);
        SetWord(block, 104, 1);
        SetWord(block, 7676, 1);
        break;
    case NET_DVR_GET_THERMOMETRY_BASICPARAM:
        block.assign(ThermometryBasicBytes, 0);
        SetWord(block, 0, ThermometryBasicBytes);
        break;
    case NET_DVR_GET_THERMOMETRY_PRESETINFO:
        block.assign(PresetBytes, 0);
        SetWord(block, 0, PresetBytes);
        block[4] = 1;
        // Numbers the rules from 1 in the second byte of each entry: r = 0 writes 1, r = 1 writes
        // 2.
        for (int r = 0; r < PresetRules; ++r)
            block[PresetRuleOffset + r * PresetRuleBytes + 1] = static_cast<uint8_t>(r + 1);
        break;
    // An unknown command leaves the block empty, which ReadBlock reports as ErrorParameter.
    default:
        break;
    }
    return block;
}

// The get command whose content a set command replaces.
uint32_t GetCommandOf(uint32_t setCommand)
{
    switch (setCommand) {
    case FrontEndSet: return FrontEndGet;
    case ThermalImageSet: return ThermalImageGet;
    case ImageSettingsSet: return ImageSettingsGet;
    case NET_DVR_SET_THERMOMETRY_BASICPARAM: return NET_DVR_GET_THERMOMETRY_BASICPARAM;
    case NET_DVR_SET_THERMOMETRY_PRESETINFO: return NET_DVR_GET_THERMOMETRY_PRESETINFO;
    // A command without a known partner is stored under its own number, so the write still
    // succeeds.
    default: return setCommand;
    }
}

// The channel a standard configuration's condition names: the channel itself (4 bytes) or a block
// with its size first and the channel after it.
int ConditionChannel(const NetDvrStdConfig *config)
{
    // Without a usable condition the first channel is meant.
    if (!config->condition || config->conditionSize < 4)
        return 1;
    uint32_t channel = 0;
    // A 4-byte condition is the channel itself, read at 0. A 12-byte one is read at 4, after its
    // size word. With 5 to 7 bytes there is no full word at 4, and the channel stays 0.
    const size_t at = config->conditionSize == 4 ? 0 : 4;
    if (config->conditionSize >= at + 4)
        std::memcpy(&channel, static_cast<const uint8_t *>(config->condition) + at, 4);
    return static_cast<int>(channel);
}

// Needs stateMutex held. The returned pointer keeps the device alive even if the list is cleared
// later.
std::shared_ptr<Device> LoggedIn(int32_t login)
{
    auto it = logins.find(login);
    return it == logins.end() ? nullptr : it->second;
}

std::shared_ptr<Device> FindDevice(const char *address)
{
    // Compares the address as exact text and takes the first match, so a second device added at
    // the same address is not found. A null address matches nothing.
    for (const auto &device : devices) {
        if (address && device->address == address)
            return device;
    }
    return nullptr;
}

// The content of a device block, made from its default the first time it is asked for.
Bytes &DeviceBlock(Device &device, uint32_t getCommand, int channel)
{
    auto key = std::make_pair(getCommand, channel);
    auto it = device.blocks.find(key);
    // The result is stored even when the default is empty. The reference stays good while other
    // blocks are added, because a map does not move its entries.
    if (it == device.blocks.end())
        it = device.blocks.emplace(key, DefaultBlock(device, getCommand)).first;
    return it->second;
}

bool ReadBlock(int32_t login, uint32_t command, int channel, void *out, uint32_t size)
{
    auto device = LoggedIn(login);
    if (!device)
        return Fail(ErrorNotLoggedIn);
    if (device->lost)
        return Fail(ErrorNoDevice);
    const Bytes &block = DeviceBlock(*device, command, channel);
    // The buffer may be larger than the block but not smaller. On failure nothing is written to
    // it, so the caller never gets half a block.
    if (!out || block.empty() || size < block.size())
        return Fail(ErrorParameter);
    // Clears the whole buffer first, so bytes beyond the block read as 0 and not as what the
    // caller had there.
    std::memset(out, 0, size);
    std::memcpy(out, block.data(), block.size());
    lastError = ErrorNone;
    return true;
}

bool WriteBlock(int32_t login, uint32_t command, int channel, const void *in, uint32_t size)
{
    auto device = LoggedIn(login);
    if (!device)
        return Fail(ErrorNotLoggedIn);
    if (!in || size == 0)
        return Fail(ErrorParameter);
    Bytes block(static_cast<const uint8_t *>(in), static_cast<const uint8_t *>(in) + size);
    // Kept under the set command for the tests, and without the device: a write to another device
    // with the same command and channel replaces it.
    writtenBlocks[std::make_pair(command, channel)] = block;
    // Kept under the get command, so the next read returns exactly these bytes. The length is
    // taken as written, and later reads need a buffer at least that large.
    device->blocks[std::make_pair(GetCommandOf(command), channel)] = block;
    lastError = ErrorNone;
    return true;
}

// Has to list the same codes as ResolutionHeight, or a picture gets the width of one format and
// the height of another. Code 76 gives 640 here and 512 there; an unknown code gives 1920 x 1080.
int ResolutionWidth(int code)
{
    switch (code) {
    case 1: return 352;
    case 3: return 704;
    case 12: return 384;
    case 16: return 640;
    case 17: return 1600;
    case 18: return 800;
    case 19: return 1280;
    case 20: return 1280;
    case 76: return 640;
    case 98: return 2688;
    default: return 1920;
    }
}

int ResolutionHeight(int code)
{
    switch (code) {
    case 1: return 288;
    case 3: return 576;
    case 12: return 288;
    case 16: return 480;
    case 17: return 1200;
    case 18: return 600;
    case 19: return 720;
    case 20: return 960;
    case 76: return 512;
    case 98: return 1520;
    default: return 1080;
    }
}

// One preview data block: width and height, then the YV12 picture.
Bytes DataBlock(int width, int height, const uint8_t *picture, size_t bytes)
{
    // At least 8 bytes even without a picture, and RunPreview depends on that: it takes an empty
    // block to mean that nothing was queued. The stated size is not compared with the picture's
    // length.
    Bytes block(8 + bytes);
    const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    std::memcpy(block.data(), &w, 4);
    std::memcpy(block.data() + 4, &h, 4);
    // A null picture is allowed when its length is 0.
    if (bytes)
        std::memcpy(block.data() + 8, picture, bytes);
    return block;
}

// A moving picture: a luma ramp that drifts, grey on the thermal channel, coloured on the visible one.
Bytes MovingPicture(int width, int height, bool colour, int step)
{
    const int pixels = width * height;
    // Full-size luma and two quarter-size chroma planes: 640 x 512 gives 327680 + 2 x 81920 =
    // 491520 bytes. Chroma filled with 128 is neutral, so the picture is grey unless the planes
    // are overwritten below.
    Bytes picture(static_cast<size_t>(pixels + 2 * (pixels / 4)), 128);
    // The ramp rises by one every four pixels in both directions and by six each step, and wraps
    // at 256. At x = 40, y = 8, step 1 the value is 10 + 2 + 6 = 18.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>((x / 4 + y / 4 + step * 6) & 0xFF);
    }
    // The chroma planes have half the width and height. The first, right behind the luma, rises
    // from left to right and the second from top to bottom: with 1280 pixels across, x = 320 of
    // 640 gives 127.
    if (colour) {
        const int cw = width / 2, ch = height / 2;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                picture[static_cast<size_t>(pixels + y * cw + x)] = static_cast<uint8_t>(x * 255 / std::max(1, cw));
                picture[static_cast<size_t>(pixels + pixels / 4 + y * cw + x)] =
                    static_cast<uint8_t>(y * 255 / std::max(1, ch));
            }
        }
    }
    return picture;
}

void RunPreview(std::shared_ptr<Preview> preview, int width, int height, bool autoFrames, bool colour,
                std::shared_ptr<Device> device)
{
    // 40 bytes: an 8-byte tag, the width at 8, the height at 12, and zeros after that.
    uint8_t header[40] = {};
    std::memcpy(header, "YV12STUB", 8);
    const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    std::memcpy(header + 8, &w, 4);
    std::memcpy(header + 12, &h, 4);
    // Sent once, before any picture, and without the lock. It gives the preview's own size; a
    // pushed picture states its size in its data block and may differ.
    preview->callback(preview->handle, StreamHeader, header, sizeof header, preview->user);
    int step = 0;
    for (;;) {
        Bytes block;
        {
            std::unique_lock<std::mutex> lock(stateMutex);
            // Wakes early for a stop or a queued picture, otherwise after the interval. The
            // condition is checked under the lock, so a notice given just before the wait is not
            // missed.
            preview->wake.wait_for(lock, std::chrono::milliseconds(FrameIntervalMs),
                                   [&] { return preview->stop || !preview->queue.empty(); });
            // Tested before the queue, so pictures still waiting when the preview is stopped are
            // dropped.
            if (preview->stop)
                return;
            // One queued picture is taken per round and goes ahead of generated ones, in the order
            // pushed.
            if (!preview->queue.empty()) {
                block = std::move(preview->queue.front());
                preview->queue.pop_front();
            } else if (!autoFrames || device->lost) {
                // Nothing queued and nothing to generate: wait again. A lost device lands here
                // until it returns, so its thread stays alive without calling back.
                continue;
            }
        }
        // Still empty here means a generated picture is due. It is made after the lock is
        // released, so filling a large picture does not hold up other calls.
        if (block.empty()) {
            const Bytes picture = MovingPicture(width, height, colour, step++);
            block = DataBlock(width, height, picture.data(), picture.size());
        }
        // Called without the lock, so the callback may use the library and even stop this very
        // preview.
        preview->callback(preview->handle, StreamData, block.data(), static_cast<uint32_t>(block.size()),
                          preview->user);
    }
}

// Stops and forgets the preview; the caller does not hold stateMutex.
void EndPreview(int32_t handle)
{
    std::shared_ptr<Preview> preview;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto it = previews.find(handle);
        if (it == previews.end())
            return;
        preview = it->second;
        // Erased in the same locked step as the lookup, so of two callers with the same handle one
        // gets the preview and the other returns at once; the thread is joined once.
        previews.erase(it);
        preview->stop = true;
        preview->wake.notify_all();
    }
    // After the join no callback of this preview can follow. A callback that stops its own preview
    // cannot join itself, so that thread is detached and returns when it next checks stop; its
    // shared pointer keeps the Preview alive until then.
    if (preview->thread.joinable() && preview->thread.get_id() != std::this_thread::get_id())
        preview->thread.join();
    else if (preview->thread.joinable())
        preview->thread.detach();
}

// Runs `call` on a thread of the library's own, as the device's notices arrive, and waits for it.
template <typename Call>
void OnLibraryThread(Call &&call)
{
    // The caller must not hold stateMutex, since the callback may call the library while this
    // waits. The wait also makes it fine for `call` to capture locals by reference.
    std::thread thread(std::forward<Call>(call));
    thread.join();
}

// The caller holds stateMutex. Previews are left alone, because ending them needs the lock
// released; HikStub_Reset stops them first.
void ResetLocked()
{
    devices.clear();
    logins.clear();
    remoteConfigs.clear();
    localAddresses = {"127.0.0.1"};
    callLog.Clear();
    writtenBlocks.clear();
    conditions.clear();
    std::memset(&lastLogin, 0, sizeof lastLogin);
    exceptionCallback = nullptr;
    exceptionUser = nullptr;
    lastError = ErrorNone;
}

void StopAllPreviews()
{
    // The handles are copied first, because EndPreview takes the lock itself and erases from the
    // map being walked. One that ends in between is simply not found.
    std::vector<int32_t> handles;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        for (const auto &entry : previews)
            handles.push_back(entry.first);
    }
    for (int32_t handle : handles)
        EndPreview(handle);
}

// Its object has to stay below the other globals of this file: they are constructed before it and
// destroyed after it, so both constructor and destructor find them alive.
struct DefaultDevice
{
    DefaultDevice()
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        ResetLocked();
        auto device = std::make_shared<Device>();
        device->address = "127.0.0.64";
        device->serial = "HIKIRSTUB0001";
        device->autoFrames = true;
        devices.push_back(device);
    }
    // Threads still running when the Preview objects are destroyed would terminate the process.
    ~DefaultDevice() { StopAllPreviews(); }
} defaultDevice;

}  // namespace

// --- the library's functions ---

STUB_EXPORT int NET_DVR_Init()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_Init");
    return 1;
}

STUB_EXPORT int NET_DVR_Cleanup()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_Cleanup");
    return 1;
}

STUB_EXPORT int NET_DVR_SetConnectTime(uint32_t waitMilliseconds, uint32_t tries)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_SetConnectTime " + std::to_string(waitMilliseconds) + " " + std::to_string(tries));
    return 1;
}

STUB_EXPORT int NET_DVR_SetReconnect(uint32_t intervalMilliseconds, int enable)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_SetReconnect " + std::to_string(intervalMilliseconds) + " " + std::to_string(enable));
    return 1;
}

STUB_EXPORT int NET_DVR_GetLocalIP(char addresses[LocalAddressCount][LocalAddressBytes], uint32_t *count, int *bind)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_GetLocalIP");
    if (!addresses || !count)
        return Fail(ErrorParameter);
    // The failure a test gets by giving HikStub_SetLocalAddresses an empty list.
    if (localAddresses.empty())
        return Fail(ErrorNoAddress);
    std::memset(addresses, 0, LocalAddressCount * LocalAddressBytes);
    // Addresses beyond the fixed table are left out, and the count says how many were copied. The
    // zeroed table and the copy of one byte less keep each entry terminated.
    const size_t n = std::min<size_t>(localAddresses.size(), LocalAddressCount);
    for (size_t i = 0; i < n; ++i)
        std::strncpy(addresses[i], localAddresses[i].c_str(), LocalAddressBytes - 1);
    *count = static_cast<uint32_t>(n);
    if (bind)
        *bind = 0;
    return 1;
}

STUB_EXPORT int NET_DVR_SetValidIP(uint32_t addressIndex, int enable)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_SetValidIP " + std::to_string(addressIndex) + " " + std::to_string(enable));
    return 1;
}

STUB_EXPORT int32_t NET_DVR_Login_V40(NetDvrLoginInfo *login, NetDvrDeviceInfo *info)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (!login || !info) {
        lastError = ErrorParameter;
        return -1;
    }
    // The length is limited to the field, which need not end with a zero when it is full.
    const std::string address(login->deviceAddress, strnlen(login->deviceAddress, AddressBytes));
    Record("NET_DVR_Login_V40 " + address + ":" + std::to_string(login->port));
    // Kept before anything is checked against a device, so HikStub_LastLogin also shows a login
    // that was refused.
    lastLogin = *login;
    auto device = FindDevice(address.c_str());
    // An unknown address, a lost device and any port but 8000 look the same to the caller: no
    // device.
    if (!device || device->lost || login->port != 8000) {
        lastError = ErrorNoDevice;
        return -1;
    }
    const std::string password(login->password, strnlen(login->password, NameBytes));
    const std::string user(login->userName, strnlen(login->userName, NameBytes));
    if (user != "admin" || (!device->anyPassword && password != device->password)) {
        lastError = ErrorPassword;
        return -1;
    }
    std::memset(info, 0, sizeof *info);
    std::strncpy(info->serialNumber, device->serial.c_str(), SerialNumberBytes);
    // Taken only after all checks, so failed logins use up no id.
    const int32_t id = nextLogin++;
    logins[id] = device;
    lastError = ErrorNone;
    return id;
}

STUB_EXPORT int NET_DVR_Logout(int32_t loginId)
{
    std::vector<int32_t> ended;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        Record("NET_DVR_Logout");
        if (!logins.erase(loginId))
            return Fail(ErrorNotLoggedIn);
        // erase returns the next entry, which keeps the walk valid while entries are removed.
        for (auto it = remoteConfigs.begin(); it != remoteConfigs.end();)
            it = it->second.login == loginId ? remoteConfigs.erase(it) : std::next(it);
        for (const auto &entry : previews) {
            if (entry.second->login == loginId)
                ended.push_back(entry.first);
        }
    }
    // Ended after the lock is released, as EndPreview takes it and waits for threads that need it.
    // When this returns, the previews of that login call back no more, unless the logout came from
    // a preview's own callback.
    for (int32_t handle : ended)
        EndPreview(handle);
    return 1;
}

STUB_EXPORT uint32_t NET_DVR_GetLastError() { return lastError.load(); }

STUB_EXPORT int NET_DVR_GetDVRConfig(int32_t loginId, uint32_t command, int32_t channel, void *block, uint32_t size,
                                     uint32_t *returned)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_GetDVRConfig " + std::to_string(command) + " " + std::to_string(channel));
    const bool ok = ReadBlock(loginId, command, channel, block, size);
    // The caller's size and not the block's: ReadBlock has filled the whole buffer, with zeros
    // behind the block.
    if (ok && returned)
        *returned = size;
    return ok;
}

STUB_EXPORT int NET_DVR_SetDVRConfig(int32_t loginId, uint32_t command, int32_t channel, void *block, uint32_t size)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_SetDVRConfig " + std::to_string(command) + " " + std::to_string(channel) + " "
           + std::to_string(size));
    return WriteBlock(loginId, command, channel, block, size);
}

STUB_EXPORT int NET_DVR_GetSTDConfig(int32_t loginId, uint32_t command, NetDvrStdConfig *config)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (!config)
        return Fail(ErrorParameter);
    const int channel = ConditionChannel(config);
    Record("NET_DVR_GetSTDConfig " + std::to_string(command) + " " + std::to_string(channel));
    // Kept before the read, so HikStub_Condition shows it even when the read fails.
    if (config->condition && config->conditionSize)
        conditions[command] = Bytes(static_cast<uint8_t *>(config->condition),
                                    static_cast<uint8_t *>(config->condition) + config->conditionSize);
    return ReadBlock(loginId, command, channel, config->output, config->outputSize);
}

STUB_EXPORT int NET_DVR_SetSTDConfig(int32_t loginId, uint32_t command, NetDvrStdConfig *config)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (!config)
        return Fail(ErrorParameter);
    const int channel = ConditionChannel(config);
    Record("NET_DVR_SetSTDConfig " + std::to_string(command) + " " + std::to_string(channel));
    // Shares the map with the get calls, but the command numbers keep the entries apart.
    if (config->condition && config->conditionSize)
        conditions[command] = Bytes(static_cast<uint8_t *>(config->condition),
                                    static_cast<uint8_t *>(config->condition) + config->conditionSize);
    return WriteBlock(loginId, command, channel, config->input, config->inputSize);
}

STUB_EXPORT int NET_DVR_GetDeviceConfig(int32_t loginId, uint32_t command, uint32_t count, void *condition,
                                        uint32_t conditionSize, void *status, void *output, uint32_t outputSize)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_GetDeviceConfig " + std::to_string(command) + " " + std::to_string(count));
    auto device = LoggedIn(loginId);
    if (!device)
        return Fail(ErrorNotLoggedIn);
    if (command != StreamResolution || !condition || conditionSize < StreamConditionBytes || !output
        || outputSize < StreamOutputBytes)
        return Fail(ErrorParameter);
    const Bytes cond(static_cast<uint8_t *>(condition), static_cast<uint8_t *>(condition) + conditionSize);
    conditions[command] = cond;
    // The channel is at byte 40 of this condition; the size check above guarantees the word is
    // there.
    const int channel = static_cast<int>(Word(cond, 40));
    // Any channel but 1 and 2 gives code 0 instead of an index outside the array.
    const int code = channel >= 1 && channel <= 2 ? device->resolution[channel] : 0;
    std::memset(output, 0, outputSize);
    auto *out = static_cast<uint8_t *>(output);
    // The byte at 9 takes codes below 255, and larger ones go into the four bytes at 36. Code 76
    // is written as one byte; 300 would not fit and goes to 36. The other field stays 0.
    if (code >= 255) {
        const uint32_t wide = static_cast<uint32_t>(code);
        std::memcpy(out + 36, &wide, 4);
    } else {
        out[9] = static_cast<uint8_t>(code);
    }
    if (status)
        std::memset(status, 0, 4);
    lastError = ErrorNone;
    return 1;
}

STUB_EXPORT int32_t NET_DVR_StartRemoteConfig(int32_t loginId, uint32_t command, void *condition,
                                              uint32_t conditionSize, NetDvrRemoteConfigCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_StartRemoteConfig " + std::to_string(command));
    if (!LoggedIn(loginId)) {
        lastError = ErrorNotLoggedIn;
        return -1;
    }
    // Eight bytes are the least that hold the channel, which is read at byte 4.
    if (command != NET_DVR_GET_REALTIME_THERMOMETRY || !condition || conditionSize < 8 || !callback) {
        lastError = ErrorParameter;
        return -1;
    }
    const Bytes cond(static_cast<uint8_t *>(condition), static_cast<uint8_t *>(condition) + conditionSize);
    conditions[command] = cond;
    const int32_t handle = nextHandle++;
    // Only registers the receiver: it is called when a test runs HikStub_Upload for this device
    // and channel.
    remoteConfigs[handle] = RemoteConfig{loginId, static_cast<int>(Word(cond, 4)), callback, user};
    lastError = ErrorNone;
    return handle;
}

STUB_EXPORT int NET_DVR_SetExceptionCallBack_V30(uint32_t, void *, NetDvrExceptionCallback callback, void *user)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_SetExceptionCallBack_V30");
    // One callback for the whole library: a later call replaces it for all logins, and null
    // silences the events.
    exceptionCallback = callback;
    exceptionUser = user;
    return 1;
}

STUB_EXPORT int32_t NET_DVR_RealPlay_V40(int32_t loginId, NetDvrPreviewInfo *info, NetDvrRealDataCallback callback,
                                         void *user)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_RealPlay_V40 " + std::to_string(info ? info->channel : -1));
    auto device = LoggedIn(loginId);
    if (!device) {
        lastError = ErrorNotLoggedIn;
        return -1;
    }
    // Also keeps the resolution index in range, since a device has one or two channels.
    if (!info || !callback || info->channel < 1 || info->channel > device->channels) {
        lastError = ErrorParameter;
        return -1;
    }
    auto preview = std::make_shared<Preview>();
    preview->handle = nextHandle++;
    preview->login = loginId;
    preview->channel = info->channel;
    preview->callback = callback;
    preview->user = user;
    // Read once at the start, so a running preview keeps its size.
    const int code = device->resolution[info->channel];
    // On a two-channel device channel 1 is the visible-light one.
    const bool colour = device->channels == 2 && info->channel == 1;
    // In the map before the thread starts, so a callback that stops the preview by its handle
    // finds it.
    previews[preview->handle] = preview;
    // The header callback can arrive before this function has returned the handle. A call into the
    // library from it waits until the lock is released here.
    preview->thread = std::thread(RunPreview, preview, ResolutionWidth(code), ResolutionHeight(code),
                                  device->autoFrames, colour, device);
    lastError = ErrorNone;
    return preview->handle;
}

STUB_EXPORT int NET_DVR_StopRealPlay(int32_t previewHandle)
{
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        Record("NET_DVR_StopRealPlay");
        // Checked in a block of its own, because EndPreview takes the lock again. A second stop of
        // the same handle fails here with ErrorParameter.
        if (!previews.count(previewHandle))
            return Fail(ErrorParameter);
    }
    EndPreview(previewHandle);
    return 1;
}

STUB_EXPORT int NET_DVR_FocusOnePush(int32_t loginId, int32_t channel)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_FocusOnePush " + std::to_string(channel));
    return LoggedIn(loginId) ? 1 : Fail(ErrorNotLoggedIn);
}

STUB_EXPORT int NET_DVR_SetLogToFile(uint32_t level, const char *folder, int autoDelete)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_SetLogToFile " + std::to_string(level) + " " + (folder ? folder : "") + " "
           + std::to_string(autoDelete));
    return 1;
}

STUB_EXPORT int NET_DVR_SetLogPrint(int print)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Record("NET_DVR_SetLogPrint " + std::to_string(print));
    return 1;
}

// --- test controls ---

// No devices, one local address 127.0.0.1, nothing recorded.
STUB_EXPORT void HikStub_Reset()
{
    // Must come before the lock is taken, since ending a preview needs it. Callbacks of the ended
    // previews are over before the devices are cleared.
    StopAllPreviews();
    std::lock_guard<std::mutex> lock(stateMutex);
    ResetLocked();
}

// A device at `address`; password null accepts any password. Resolution codes of channel 1 and 2.
STUB_EXPORT void HikStub_AddDevice(const char *address, const char *serial, int channels, const char *password,
                                   int resolution1, int resolution2, int autoFrames)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    auto device = std::make_shared<Device>();
    device->address = address ? address : "";
    device->serial = serial ? serial : "";
    // Anything but 2 counts as one channel, which keeps channel numbers within the resolution
    // array.
    device->channels = channels == 2 ? 2 : 1;
    device->anyPassword = password == nullptr;
    device->password = password ? password : "";
    device->resolution[1] = resolution1;
    device->resolution[2] = resolution2;
    device->autoFrames = autoFrames != 0;
    devices.push_back(device);
}

// Comma-separated local addresses that NET_DVR_GetLocalIP reports; empty: it fails.
STUB_EXPORT void HikStub_SetLocalAddresses(const char *list)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    localAddresses.clear();
    std::string text = list ? list : "";
    size_t start = 0;
    // Empty parts are skipped: "a,,b" yields a from 0 to 1, nothing at 2, and b from 3 to 4; then
    // start is 5, past the end, and the loop stops.
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            localAddresses.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The calls so far, one a line; returns the length of the whole text (copied up to size - 1 bytes).
STUB_EXPORT int HikStub_CallLog(char *out, int size)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return callLog.Copy(out, size);
}

STUB_EXPORT void HikStub_LastLogin(NetDvrLoginInfo *out)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (out)
        *out = lastLogin;
}

// The last block written with `command` for `channel`; returns its size (-1: none), copies up to size.
STUB_EXPORT int HikStub_WrittenBlock(uint32_t command, int channel, void *out, int size)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    auto it = writtenBlocks.find(std::make_pair(command, channel));
    if (it == writtenBlocks.end())
        return -1;
    // The size is returned in full even when less was copied, so a caller can pass null first to
    // learn it.
    if (out && size > 0)
        std::memcpy(out, it->second.data(), std::min(it->second.size(), static_cast<size_t>(size)));
    return static_cast<int>(it->second.size());
}

// The last condition block given with `command`; as HikStub_WrittenBlock.
STUB_EXPORT int HikStub_Condition(uint32_t command, void *out, int size)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    auto it = conditions.find(command);
    if (it == conditions.end())
        return -1;
    if (out && size > 0)
        std::memcpy(out, it->second.data(), std::min(it->second.size(), static_cast<size_t>(size)));
    return static_cast<int>(it->second.size());
}

// Replaces a block the device answers a get command with.
STUB_EXPORT void HikStub_SetDeviceBlock(const char *address, uint32_t getCommand, int channel, const void *block,
                                        int size)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    auto device = FindDevice(address);
    // Not entered among the written blocks, which show only what the driver wrote. No length is
    // checked, and the new one becomes the smallest buffer that ReadBlock accepts.
    if (device && block && size > 0)
        device->blocks[std::make_pair(getCommand, channel)] =
            Bytes(static_cast<const uint8_t *>(block), static_cast<const uint8_t *>(block) + size);
}

// Sends one thermometry upload to every real-time thermometry configuration of that device channel,
// from a library thread; returns how many received it.
STUB_EXPORT int HikStub_Upload(const char *address, int channel, const NetDvrThermometryUpload *upload)
{
    std::vector<RemoteConfig> receivers;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto device = FindDevice(address);
        for (const auto &entry : remoteConfigs) {
            // Matches through the login, so two logins of one device each get the upload. An
            // unknown address gives no receivers and a result of 0.
            if (device && LoggedIn(entry.second.login) == device && entry.second.channel == channel)
                receivers.push_back(entry.second);
        }
    }
    // `upload` must not be null, even without receivers. All of them get the same copy in turn, so
    // a change made by one is seen by the next.
    NetDvrThermometryUpload copy = *upload;
    OnLibraryThread([&] {
        for (const RemoteConfig &receiver : receivers)
            receiver.callback(CallbackData, &copy, sizeof copy, receiver.user);
    });
    return static_cast<int>(receivers.size());
}

// Raises a connection event for every login of the device, through the one registered exception
// callback; returns the number of logins told.
STUB_EXPORT int HikStub_Event(const char *address, uint32_t event)
{
    std::vector<int32_t> told;
    NetDvrExceptionCallback callback = nullptr;
    void *user = nullptr;
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto device = FindDevice(address);
        for (const auto &entry : logins) {
            if (entry.second == device)
                told.push_back(entry.first);
        }
        // Copied together under the lock, so the callback and its user pointer belong to the same
        // registration.
        callback = exceptionCallback;
        user = exceptionUser;
    }
    // Without a callback the result is 0, however many logins the device has.
    if (!callback)
        return 0;
    OnLibraryThread([&] {
        // One call for each login, in rising order of id, all on the same thread.
        for (int32_t login : told)
            callback(event, login, -1, user);
    });
    return static_cast<int>(told.size());
}

// Loses the device (its previews stop, the preview-reconnecting event is raised) or brings it back
// (the preview-reconnected event).
STUB_EXPORT void HikStub_SetLost(const char *address, int lost)
{
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        auto device = FindDevice(address);
        if (!device)
            return;
        // Set before the event is raised, so a callback that tries to log in again already meets
        // the new state.
        device->lost = lost != 0;
    }
    // Called after the lock is released, because it takes the lock itself. It is raised even when
    // the device already was in that state.
    HikStub_Event(address, lost ? PreviewReconnecting : PreviewReconnected);
}

// Queues one YV12 picture (declared width x height, `bytes` long) on every preview of that device
// channel; returns how many previews got it.
STUB_EXPORT int HikStub_PushFrame(const char *address, int channel, int width, int height, const uint8_t *picture,
                                  int bytes)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    auto device = FindDevice(address);
    int queued = 0;
    for (const auto &entry : previews) {
        // A lost device takes no pictures, so none pile up to be delivered when it returns.
        if (!device || LoggedIn(entry.second->login) != device || entry.second->channel != channel || device->lost)
            continue;
        // The picture is copied into each queue, so the caller may reuse its buffer at once. A
        // length of 0 or less queues a block with the size alone.
        entry.second->queue.push_back(DataBlock(width, height, picture, bytes > 0 ? static_cast<size_t>(bytes) : 0));
        // Delivery follows on the preview's thread: the count tells how many were queued, and the
        // callbacks may still be to come.
        entry.second->wake.notify_all();
        ++queued;
    }
    return queued;
}

STUB_EXPORT int HikStub_OpenLogins()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return static_cast<int>(logins.size());
}

STUB_EXPORT int HikStub_Previews()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    // An ending preview leaves this count when it is taken from the map, which can be shortly
    // before its thread has finished.
    return static_cast<int>(previews.size());
}
