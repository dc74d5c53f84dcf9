// The thermal camera's REST dialogue, raw stream and temperature table.
#include "devices/cameras/fotricrestclient.h"

#include <QString>
#include <QtGlobal>

#include <cmath>
#include <limits>

#include "devices/cameras/restconnection.h"
#include "platform/planck.h"

namespace {
// One shared null value that lives as long as the program, so Member can hand out a reference when
// there is no member to refer to.
const Json::Value &Null()
{
    static const Json::Value null;
    return null;
}

// Members and numbers read without JsonCpp's exceptions: a reply of the wrong shape reads as 0.
const Json::Value &Member(const Json::Value &v, const char *key)
{
    // The object test comes first because isMember raises an error on arrays, strings and numbers.
    return v.isObject() && v.isMember(key) ? v[key] : Null();
}

// A fraction is cut (3.7 gives 3). A string, or a number too large for int such as 3000000000, is
// not convertible and gives 0.
int IntOf(const Json::Value &v) { return v.isConvertibleTo(Json::intValue) ? v.asInt() : 0; }

// A number beyond single precision is infinite, as IEEE rounding makes it (not left to the conversion).
float FloatOf(const Json::Value &v)
{
    if (!v.isConvertibleTo(Json::realValue))
        return 0.0f;
    const double d = v.asDouble();
    // C++ leaves the conversion of a double outside float's range undefined, so both ends are
    // tested before the cast. The infinity then fails the isfinite test in CheckPlausible, which
    // refuses a factory list holding it.
    if (d > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (d < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return float(d);
}

// A request the caller reports itself: its time-out, and no log line of the connection's own.
void Prepare(RestConnection &connection, const FotricRequest *request)
{
    // Without a request the connection keeps its default time-out and its own log lines. Prepare
    // has to run before the request is sent, Report after it.
    if (!request)
        return;
    connection.SetTimeout(request->timeoutMs);
    connection.SetUnlogged(true);
}

void Report(const RestConnection &connection, FotricRequest *request)
{
    // Copies the result out while the connection still exists, since each method's connection is a
    // local that ends on return.
    if (!request)
        return;
    request->outcome = connection.LastOutcome();
    request->reason = connection.Reason();
}

// A probe: the boot id asked within the probe's time-out, with no log line of the connection's own;
// whether it came.
bool BootIdAnswered(RestConnection &connection)
{
    connection.SetTimeout(FotricRestClient::ProbeTimeoutMs);
    connection.SetUnlogged(true);
    Json::Value ignored;
    int status = 0;
    connection.Get("/admin/boot-id", ignored, status);
    return status == 200;
}

// Guards every index into factory_: 0 to 65535 pass, -1 and 65536 do not. Convertibility is tested
// first because asInt raises an error on a string.
bool IsRaw(const Json::Value &v)
{
    return v.isConvertibleTo(Json::intValue) && v.asInt() >= 0 && v.asInt() < FotricRestClient::TableSize;
}
}  // namespace

// Construction sends one request and completes whether or not a camera answers; a sensor size of 0
// x 0 tells the caller that none was read. Both tables get their full size here and keep it, so a
// raw value of 16 bits is a valid index from the start.
FotricRestClient::FotricRestClient(const std::string &host, const std::string &user, const std::string &password,
                                   uint16_t restPort, uint16_t streamPort)
    : host_(host), user_(user), password_(password), restPort_(restPort), streamPort_(streamPort),
      factory_(TableSize, 0.0f), table_(TableSize, 0.0f)
{
    // A probe: where no camera is, the caller says so once.
    RestConnection connection(host_, restPort_, user_, password_);
    connection.SetTimeout(ProbeTimeoutMs);
    connection.SetUnlogged(true);
    Json::Value dimension;
    int status = 0;
    connection.Get("/sensor/dimension", dimension, status);
    const int width = IntOf(Member(dimension, "w"));
    const int height = IntOf(Member(dimension, "h"));
    // A negative size would turn into a huge unsigned one (-1 into 4294967295), so it is taken as
    // 0, like a missing one.
    sensorWidth_ = width > 0 ? uint32_t(width) : 0;
    sensorHeight_ = height > 0 ? uint32_t(height) : 0;
}

// stream_ is a plain pointer that this class owns, so the stream has to be stopped and destroyed
// before the object goes.
FotricRestClient::~FotricRestClient() { StopStream(); }

bool FotricRestClient::ProbeBootId()
{
    RestConnection connection(host_, restPort_, user_, password_);
    return BootIdAnswered(connection);
}

// Asks without user name and password, as no client with credentials exists for the address yet.
bool FotricRestClient::Answers(const std::string &host, uint16_t restPort)
{
    RestConnection connection(host, restPort);
    return BootIdAnswered(connection);
}

// The result is the HTTP status, starting from 0, so callers compare it with 200. The connection
// is built for this one request; a time-out set through `request` does not carry over to the next.
int FotricRestClient::ReadConfig(Json::Value &out, FotricRequest *request)
{
    RestConnection connection(host_, restPort_, user_, password_);
    Prepare(connection, request);
    int status = 0;
    connection.Get("/isp/instrument/jconfig", out, status);
    Report(connection, request);
    return status;
}

// Writes to the camera and leaves table_ as it is: temperatures follow the new settings once
// CorrectFor is given the same configuration.
int FotricRestClient::WriteConfig(const Json::Value &config, FotricRequest *request)
{
    RestConnection connection(host_, restPort_, user_, password_);
    Prepare(connection, request);
    int status = 0;
    connection.Put("/isp/instrument/jconfig", config, status);
    Report(connection, request);
    return status;
}

std::string FotricRestClient::ObjectPath(FotricObjectKind kind, const std::string &name)
{
    // The order must match FotricObjectKind, whose value is the index. FotricRegions with the name
    // "a" gives "/isp/instrument/objects/regions/a"; a kind outside the enum falls back to
    // "points/".
    static const char *const segments[] = {"points/", "regions/", "lines/"};
    const int k = kind >= FotricPoints && kind <= FotricLines ? int(kind) : 0;
    return std::string("/isp/instrument/objects/") + segments[k] + name;
}

int FotricRestClient::ReadObjectValue(Json::Value &out, FotricObjectKind kind, const std::string &name,
                                      FotricRequest *request)
{
    RestConnection connection(host_, restPort_, user_, password_);
    Prepare(connection, request);
    // The short reply limit goes with a caller's request; a read without one keeps the
    // connection's own limit.
    if (request)
        connection.SetReplyLimit(QueryReplyLimit);
    int status = 0;
    connection.Get(ObjectPath(kind, name) + "?value", out, status);
    Report(connection, request);
    return status;
}

int FotricRestClient::WriteObject(const Json::Value &object, FotricObjectKind kind, FotricRequest *request)
{
    // The label supplies the last part of the path, so an object without one has no address to be
    // sent to. `request` is left untouched in that case, and its outcome stays what the caller put
    // there (NotSent by default).
    const Json::Value &label = Member(object, "label");
    if (!label.isString())
        return 404;
    RestConnection connection(host_, restPort_, user_, password_);
    Prepare(connection, request);
    int status = 0;
    connection.Put(ObjectPath(kind, label.asString()), object, status);
    Report(connection, request);
    return status;
}

int FotricRestClient::SetCalibrationMode(bool manual, FotricRequest *request)
{
    user_.clear();
    password_.clear();
    RestConnection connection(host_, restPort_, user_, password_);
    Prepare(connection, request);
    int status = 0;
    connection.Put("/sensor/cali-mode", Json::Value(manual ? "manual" : "auto"), status);
    Report(connection, request);
    return status;
}

int FotricRestClient::Calibrate(FotricRequest *request)
{
    RestConnection connection(host_, restPort_, user_, password_);
    Prepare(connection, request);
    int status = 0;
    connection.Post("/sensor/cali", Json::Value(), status);
    Report(connection, request);
    return status;
}

void FotricRestClient::StartStream(FotricFrameCallback callback, void *user)
{
    // A second start while a stream exists is ignored, and the first callback and user pointer
    // stay in force.
    if (stream_)
        return;
    if (streamsdk_create_stream(host_.c_str(), streamPort_, &stream_) != 0) {
        // Back to null, so that StopStream has nothing to release and a later StartStream may try
        // again.
        stream_ = nullptr;
        return;
    }
    Json::Value reply;
    int status = 0;
    {
        // The REST connection ends with this block, before the stream starts. Its reply carries
        // the packet size that the stream start needs, hence the order.
        RestConnection connection(host_, restPort_, user_, password_);
        connection.Get("/stream/video/raw", reply, status);
    }
    streamsdk_start_stream(stream_, "/video/raw", IntOf(Member(reply, "max-packet-size")), callback, user);
}

void FotricRestClient::StopStream()
{
    if (!stream_)
        return;
    // Stop comes before destroy, and the null afterwards makes a repeated call do nothing and lets
    // StartStream open a new stream.
    streamsdk_stop_stream(stream_);
    streamsdk_destroy_stream(stream_);
    stream_ = nullptr;
}

// Joins neighbouring list points by straight lines in factory_. With points (100, 20.0) and (104,
// 30.0), raw value 102 becomes 2 * 10 / 4 + 20 = 25.0, everything below 100 becomes 20.0 and
// everything above 104 becomes 30.0.
bool FotricRestClient::Interpolate(const Json::Value &list)
{
    if (!list.isArray() || list.size() < 2 || !IsRaw(Member(list[0], "r")))
        return false;
    const int first = Member(list[0], "r").asInt();
    int last = first;
    for (Json::ArrayIndex i = 0; i + 1 < list.size(); ++i) {
        const Json::Value &low = Member(list[i], "r");
        const Json::Value &high = Member(list[i + 1], "r");
        // A point that stops rising ends the list; so does one outside the table.
        if (!IsRaw(low) || !IsRaw(high) || low.asInt() >= high.asInt())
            break;
        const int lo = low.asInt(), hi = high.asInt();
        // Moves on with each accepted pair, so when the loop breaks early it holds the last usable
        // point and the points after it are ignored.
        last = hi;
        const float tlo = FloatOf(Member(list[i], "t"));
        const float thi = FloatOf(Member(list[i + 1], "t"));
        // Both ends are included, so a point shared by two segments is written twice; the second
        // writing sets exactly the listed temperature.
        for (int k = 0; k <= hi - lo; ++k)
            factory_[size_t(lo + k)] = float(k) * (thi - tlo) / float(hi - lo) + tlo;
    }
    // Not one rising pair was found, for example raw values 100 and 100, so there is no line to
    // draw.
    if (last == first)
        return false;
    // Entries outside the list take its end values, because CorrectFor runs the correction over
    // the whole table and not just over the listed part.
    for (int r = 0; r < first; ++r)
        factory_[size_t(r)] = factory_[size_t(first)];
    for (int r = last + 1; r < TableSize; ++r)
        factory_[size_t(r)] = factory_[size_t(last)];
    firstRaw_ = first;
    lastRaw_ = last;
    return true;
}

// Three requests build on each other: the number of the factory table, the list under that number,
// and the configuration to correct it for. The first one that fails ends the load with its own
// warning.
bool FotricRestClient::LoadTemperatureTable()
{
    Json::Value number;
    Json::Value list;
    Json::Value config;
    int status = 0;
    {
        RestConnection connection(host_, restPort_, user_, password_);
        connection.Get("/sensor/lut", number, status);
    }
    // JsonCpp counts null as convertible to int, so without the separate test a null reply would
    // be taken for table number 0.
    if (status != 200 || !number.isConvertibleTo(Json::intValue) || number.isNull()) {
        qWarning("thermal camera %s: no factory table number (status %d)", host_.c_str(), status);
        return false;
    }
    const std::string listPath = "/sensor/luts/" + std::to_string(IntOf(number)) + "?list";
    {
        RestConnection connection(host_, restPort_, user_, password_);
        connection.Get(listPath, list, status);
    }
    if (status != 200 || !Interpolate(list)) {
        qWarning("thermal camera %s: factory table %s unusable (status %d, a rising list of raw values and "
                 "temperatures expected)",
                 host_.c_str(), listPath.c_str(), status);
        return false;
    }
    if (ReadConfig(config) != 200 || !config.isObject()) {
        qWarning("thermal camera %s: configuration unreadable, no temperature correction", host_.c_str());
        return false;
    }
    CorrectFor(config);
    return true;
}

void FotricRestClient::CorrectFor(const Json::Value &config)
{
    const float humidity = FloatOf(Member(config, "rh"));
    const float distance = FloatOf(Member(config, "distance"));
    const float ambient = FloatOf(Member(config, "ambient-t"));
    const float reflected = FloatOf(Member(config, "reflect-t"));
    const float emissivity = FloatOf(Member(config, "emissivity"));
    // Each correction starts again from factory_, so repeated calls with new settings do not add
    // up. The correction works in kelvin: a factory value of 25 goes in as 298.15.
    for (int r = 0; r < TableSize; ++r)
        table_[size_t(r)] = factory_[size_t(r)] + KelvinOffset;
    CalculateFromFactoryLUT(emissivity, reflected + KelvinOffset, ambient + KelvinOffset, distance, humidity, 1.0f,
                            293.15f, table_.data(), 0, TableSize - 1);
    // Back to degrees Celsius, the unit of Temperature and of the judgement below.
    for (float &t : table_)
        t -= KelvinOffset;
    // Judged as it is used: the settings' correction can spoil a good factory list (a reflected
    // temperature above what the camera can see leaves it nothing to measure).
    CheckPlausible(reflected);
}

void FotricRestClient::CheckPlausible(float reflected)
{
    // The previous verdict is cleared first; a table that passes every test below leaves it
    // cleared.
    implausibleRaw_ = -1;
    implausibleReason_.clear();
    const auto degrees = [](float t) {
        return std::isfinite(t) ? QString::number(double(t), 'g', 6).toStdString() + " degrees Celsius"
                                : std::string("no finite temperature");
    };
    // What is wrong with `t` at raw value r of `table` when the range judged starts at `from`; empty
    // when it is a measurement.
    const auto wrong = [&](const std::vector<float> &table, int r, int from) -> std::string {
        const float t = table[size_t(r)];
        // Single precision: the list's -273.15 is this float, the same as the offset.
        if (!std::isfinite(t) || t <= -KelvinOffset || double(t) > PlausibleHighest)
            return "gives " + degrees(t) + " for raw value " + std::to_string(r) + ", which is no measurement";
        // A table that falls or stands still reads a hot mould as cold or as one temperature.
        if (r > from && !(t > table[size_t(r - 1)]))
            return "gives " + degrees(t) + " for raw value " + std::to_string(r) + ", no warmer than " +
                   degrees(table[size_t(r - 1)]) + " at raw value " + std::to_string(r - 1) +
                   ", which is no measurement (a temperature rising with the raw value is expected)";
        return std::string();
    };
    const auto refuse = [this](int r, std::string why) {
        implausibleRaw_ = r;
        implausibleReason_ = std::move(why);
    };
    // The factory list is judged before the corrected table, so a bad list is reported as such and
    // not as an effect of the settings.
    for (int r = firstRaw_; r <= lastRaw_; ++r) {
        std::string why = wrong(factory_, r, firstRaw_);
        if (!why.empty())
            return refuse(r, why);
    }
    // A scene reflects at least the reflected temperature, so it gives no raw value whose factory
    // temperature is below it.
    int seen = firstRaw_;
    // Finds the first raw value at or above the reflected temperature. With 18, 19, 20 and 21
    // degrees at raw values 100 to 103 and 20 degrees reflected, it stops at 102. The negated
    // comparison also passes over everything when `reflected` is not a number.
    while (seen <= lastRaw_ && !(factory_[size_t(seen)] >= reflected))
        ++seen;
    if (seen > lastRaw_)
        return refuse(lastRaw_, "gives " + degrees(factory_[size_t(lastRaw_)]) + " for raw value " +
                                    std::to_string(lastRaw_) + ", its warmest, which is below its reflected "
                                    "temperature of " + degrees(reflected) +
                                    ": no scene gives a raw value it can measure");
    // Starts at `seen`, not firstRaw_: corrected values below it may fall or be infinite without
    // spoiling the verdict.
    for (int r = seen; r <= lastRaw_; ++r) {
        std::string why = wrong(table_, r, seen);
        if (!why.empty())
            return refuse(r, why);
    }
}
