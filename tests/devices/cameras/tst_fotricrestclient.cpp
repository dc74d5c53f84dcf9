// The thermal camera's REST client against the loopback stand-in camera: the probe, the temperature
// table built from the served factory list, the bodies sent, and failed, slow and oversized replies.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <json/reader.h>
#include <json/value.h>

#include "devices/cameras/fotricrestclient.h"
#include "devices/cameras/restconnection.h"
#include "fakefotriccamera.h"
#include "platform/planck.h"

namespace {
using Points = std::vector<std::pair<int, double>>;
using Expected = QList<QPair<int, double>>;

// Builds the factory list as the camera serves it: {0, 1.0} and {10, 2.0} become
// [{"r":0,"t":1.000000},{"r":10,"t":2.000000}]. A comma is written once the body is longer than
// its opening bracket, and no points give an empty array. Points are written in the order given,
// so a test can serve a list that does not rise.
std::string ListBody(const Points &points)
{
    std::string body = "[";
    for (const auto &p : points)
        body += (body.size() > 1 ? "," : "") + std::string("{\"r\":") + std::to_string(p.first) +
                ",\"t\":" + std::to_string(p.second) + "}";
    return body + "]";
}
}  // namespace

// Test data columns need both types registered. The aliases are required because the macro would
// take the comma inside the pair's template arguments as the end of its own argument.
Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(Expected)

class TestFotricRestClient : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeFotricCamera> camera_;

    std::unique_ptr<FotricRestClient> client()
    {
        return std::make_unique<FotricRestClient>("127.0.0.1", "", "", camera_->RestPort(), camera_->StreamPort());
    }

private slots:
    void init()
    {
        // A new camera for each test and data row, so replies set and requests recorded by one do
        // not reach the next. The ports are given as 0 and read back through RestPort and
        // StreamPort.
        camera_ = std::make_unique<FakeFotricCamera>("127.0.0.1", 0, 0);
        QVERIFY(camera_->Start());
        camera_->SetSensor(64, 48);
    }
    // The clients are locals of the tests and are destroyed before the camera they talk to.
    void cleanup() { camera_.reset(); }

    void constructionReadsTheSensorSize()
    {
        auto c = client();
        // No call stands between construction and this check, so the size must have been read by
        // the constructor.
        QCOMPARE(c->SensorWidth(), 64u);
        QCOMPARE(c->SensorHeight(), 48u);
        QVERIFY(c->ProbeBootId());
    }

    void probeFailsWhereNoCameraListens()
    {
        // The port is noted while the camera still runs, then the camera is stopped, so the client
        // meets a port that was in use a moment ago and has no listener now.
        const uint16_t port = camera_->RestPort();
        camera_->Stop();
        FotricRestClient c("127.0.0.1", "", "", port, 1);
        // Construction without a camera does not throw; it leaves the size at 0.
        QCOMPARE(c.SensorWidth(), 0u);
        QVERIFY(!c.ProbeBootId());
    }

    void probeGivesUpAfterItsTimeOut()
    {
        // The reply's fields are status, body and delay in milliseconds. A correct answer after
        // 1500 ms must count as a failure.
        camera_->SetReply("GET", "/admin/boot-id", {200, "\"late\"", 1500});
        auto c = client();
        QElapsedTimer clock;
        // The clock starts after the constructor's own query. A bound of 1200 ms, below the 1500
        // ms delay, shows that the probe ended by its own limit and not by the late answer.
        clock.start();
        QVERIFY(!c->ProbeBootId());
        QVERIFY2(clock.elapsed() < 1200, qPrintable(QString::number(clock.elapsed())));
    }

    void probeNeedsStatus200()
    {
        camera_->SetReply("GET", "/admin/boot-id", {503, "", 0});
        // The camera answers here, so a working connection alone is not enough for the probe.
        QVERIFY(!client()->ProbeBootId());
    }

    void table_data()
    {
        QTest::addColumn<Points>("points");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<Expected>("expected");
        // Raw values between two points are interpolated: 45000 is halfway from 30000 to 60000, so
        // it gets 40 + 60 / 2 = 70. Below 1000 the table holds the first temperature, above 60000
        // the last.
        QTest::newRow("ends repeat the first and the last point")
            << Points{{1000, 10.0}, {30000, 40.0}, {60000, 100.0}} << 1000 << 60000
            << Expected{{0, 10.0}, {999, 10.0}, {1000, 10.0}, {30000, 40.0}, {45000, 70.0},
                                         {60000, 100.0}, {60001, 100.0}, {65535, 100.0}};
        // Raw 150 comes after 200, so reading stops there and the later point at 300 is dropped
        // too. Raw 150 is then halfway between 100 and 200 and gets 5, not 99, and 250 repeats the
        // 10 of the last point kept.
        QTest::newRow("a point that stops rising ends the list")
            << Points{{100, 0.0}, {200, 10.0}, {150, 99.0}, {300, 50.0}} << 100 << 200
            << Expected{{150, 5.0}, {200, 10.0}, {250, 10.0}, {65535, 10.0}};
        // Raw 70000 does not fit a 16-bit value. The point is dropped whole, so 101 stays at 80
        // and does not start to climb towards 500.
        QTest::newRow("a point beyond 65535 ends the list")
            << Points{{0, -20.0}, {100, 80.0}, {70000, 500.0}} << 0 << 100
            << Expected{{50, 30.0}, {101, 80.0}};
    }
    void table()
    {
        QFETCH(Points, points);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(Expected, expected);
        camera_->SetReply("GET", "/sensor/luts/3?list", {200, ListBody(points), 0});
        auto c = client();
        QVERIFY(c->LoadTemperatureTable());
        QCOMPARE(c->FirstRaw(), first);
        QCOMPARE(c->LastRaw(), last);
        for (const auto &e : expected)
            QVERIFY2(qAbs(c->Table()[size_t(e.first)] - e.second) < 0.01,
                     qPrintable(QStringLiteral("raw %1: %2").arg(e.first).arg(c->Table()[size_t(e.first)])));
    }

    void tableListPathCarriesTheNumber()
    {
        camera_->SetReply("GET", "/sensor/lut", {200, "7", 0});
        camera_->SetReply("GET", "/sensor/luts/7?list", {200, ListBody({{0, 1.0}, {10, 2.0}}), 0});
        QVERIFY(client()->LoadTemperatureTable());
        // Exactly one request shows both that the number was put into the path and that the list
        // is not fetched twice.
        QCOMPARE(camera_->BodiesOf("GET", "/sensor/luts/7?list").size(), size_t(1));
    }

    void tableIsCorrectedForEmissivity()
    {
        // A flat list at 26.85 degrees, which is 300 K, makes the result independent of the raw
        // value looked at.
        camera_->SetReply("GET", "/sensor/luts/3?list", {200, ListBody({{0, 26.85}, {65535, 26.85}}), 0});
        camera_->SetReply("GET", "/isp/instrument/jconfig",
                          {200, R"({"ambient-t":20,"distance":1.0,"emissivity":0.5,"reflect-t":0,"rh":0.5})", 0});
        auto c = client();
        QVERIFY(c->LoadTemperatureTable());
        // Seen 300 K from a grey body of emissivity 0.5 before a 0 degree background.
        const double reflected = std::pow(273.15, 4) * 0.5;
        // What is seen is e times the body's own T^4 plus 1 - e times the background's, solved
        // here for the body. With 8.1e9 seen and 2.78e9 reflected, the body is at about 321.1 K,
        // or 48 degrees.
        const double own = std::pow((std::pow(300.0, 4) - reflected) / 0.5, 0.25) - 273.15;
        QVERIFY2(qAbs(c->Table()[1000] - own) < 0.05, qPrintable(QString::number(c->Table()[1000])));
    }

    // The correction is given the configuration's values, the temperatures in kelvins.
    void correctionIsGivenTheConfiguration()
    {
        // Each value differs from the others and from those in the previous test, so swapped
        // arguments or values left from an earlier call would be noticed.
        camera_->SetReply("GET", "/isp/instrument/jconfig",
                          {200, R"({"ambient-t":21,"distance":2.5,"emissivity":0.5,"reflect-t":7,"rh":0.4})", 0});
        QVERIFY(client()->LoadTemperatureTable());
        const PlanckArguments a = LastPlanckArguments();
        QVERIFY(a.called);
        // The arguments are floats, so they are compared with a tolerance and not for equality.
        const auto near = [](float value, double expected) { return qAbs(double(value) - expected) < 1e-3; };
        QVERIFY2(near(a.emissivity, 0.5), qPrintable(QString::number(a.emissivity)));
        // 7 degrees plus 273.15; the ambient 21 becomes 294.15 in the same way.
        QVERIFY2(near(a.reflectedK, 280.15), qPrintable(QString::number(a.reflectedK)));
        QVERIFY2(near(a.ambientK, 294.15), qPrintable(QString::number(a.ambientK)));
        QVERIFY2(near(a.distance, 2.5), qPrintable(QString::number(a.distance)));
        QVERIFY2(near(a.humidity, 0.4), qPrintable(QString::number(a.humidity)));
        QCOMPARE(a.sixth, 1.0f);
        // This stays at 293.15 although the ambient temperature is 294.15 here, so it does not
        // follow the configuration.
        QCOMPARE(a.seventh, 293.15f);
        // The correction covers the whole 16-bit range, not only the raw values between the list's
        // first and last point.
        QCOMPARE(a.first, 0);
        QCOMPARE(a.last, 65535);
    }

    // The table is judged over the raw values a scene can give: one at least as warm as what it reflects.
    // Realistic emissivities and reflected temperatures leave the correction's cold end below absolute
    // zero, where no scene is; a list that is no measurement in itself, or one whose correction is none
    // where scenes are, is refused.
    void judgedOverWhatAScenesGives_data()
    {
        QTest::addColumn<Points>("points");
        QTest::addColumn<double>("emissivity");
        QTest::addColumn<double>("reflected");
        QTest::addColumn<int>("raw");         // the first raw value refused; -1 plausible, 0 any
        QTest::addColumn<QString>("reason");  // a part of what is said
        // Rises by 170 degrees over 59000 raw values, about 0.0029 degrees a step.
        const Points fromMinus20{{1000, -20.0}, {60000, 150.0}};
        QTest::newRow("bare steel, emissivity 0.1 at 30 degrees") << fromMinus20 << 0.1 << 30.0 << -1 << "";
        QTest::newRow("emissivity 0.3 at 5 degrees") << fromMinus20 << 0.3 << 5.0 << -1 << "";
        QTest::newRow("emissivity 0.3 at 30 degrees") << fromMinus20 << 0.3 << 30.0 << -1 << "";
        QTest::newRow("emissivity 0.5 at 30 degrees") << fromMinus20 << 0.5 << 30.0 << -1 << "";
        QTest::newRow("emissivity 0.8 at 110 degrees") << fromMinus20 << 0.8 << 110.0 << -1 << "";
        // The reflected temperature lies below the first point, so the whole list is warm enough
        // to be judged, from its first raw value on.
        QTest::newRow("reflecting colder than the list begins") << fromMinus20 << 0.5 << -40.0 << -1 << "";
        // The list ends at 150 degrees, below the 200 reflected, so no raw value is left to judge.
        // The table is refused, and the raw value reported is the warmest one.
        QTest::newRow("reflecting warmer than the list ends")
            << fromMinus20 << 0.95 << 200.0 << 60000
            << "gives 150 degrees Celsius for raw value 60000, its warmest, which is below its reflected temperature "
               "of 200 degrees Celsius: no scene gives a raw value it can measure";
        QTest::newRow("reflecting 1e38 degrees") << fromMinus20 << 0.95 << 1e38 << 60000 << "reflected temperature of 1e+38";
        // The list itself is judged over its full range: raw 1000 is refused although it is far
        // colder than the 30 degrees reflected.
        QTest::newRow("absolute zero in the list, colder than the reflected temperature")
            << Points{{1000, -273.15}, {60000, 150.0}} << 0.5 << 30.0 << 1000
            << "gives -273.15 degrees Celsius for raw value 1000, which is no measurement";
        // From raw 1000 to 2000 the list falls from -20 to -30, so 1001 is the first raw value no
        // warmer than the one before it.
        QTest::newRow("falling in the list, colder than the reflected temperature")
            << Points{{1000, -20.0}, {2000, -30.0}, {60000, 150.0}} << 0.5 << 30.0 << 1001 << "no warmer than -20";
        // The list alone passes, but dividing by emissivity 0.1 raises 4273 K by a factor of about
        // 1.78, to some 7600 K. The raw value where this begins is left open; it only has to lie
        // above the first.
        QTest::newRow("corrected hotter than any measurement")
            << Points{{1000, -20.0}, {60000, 4000.0}} << 0.1 << 30.0 << 0 << "which is no measurement";
    }
    void judgedOverWhatAScenesGives()
    {
        QFETCH(Points, points);
        QFETCH(double, emissivity);
        QFETCH(double, reflected);
        QFETCH(int, raw);
        QFETCH(QString, reason);
        camera_->SetReply("GET", "/sensor/luts/3?list", {200, ListBody(points), 0});
        camera_->SetReply("GET", "/isp/instrument/jconfig",
                          {200, QStringLiteral(R"({"ambient-t":20,"distance":1.0,"emissivity":%1,"reflect-t":%2,"rh":0.5})")
                                    .arg(emissivity).arg(reflected).toStdString(), 0});
        auto c = client();
        // An implausible table still loads. The verdict is kept apart, in ImplausibleRaw and
        // ImplausibleReason, and is for the caller to ask.
        QVERIFY(c->LoadTemperatureTable());
        const QString said = QString::fromStdString(c->ImplausibleReason());
        if (raw < 0) {
            QVERIFY2(c->ImplausibleRaw() < 0, qPrintable(said));
            QVERIFY(said.isEmpty());
            // Where a scene at the reflected temperature is seen, the table gives that temperature.
            int seen = c->FirstRaw();
            // Steps up to the first raw value whose corrected temperature reaches the reflected
            // one. There the body and its background are equally warm, so the emissivity cancels
            // out and the correction must give that same temperature.
            while (seen < c->LastRaw() && c->Temperature(uint16_t(seen)) < reflected - 0.01)
                ++seen;
            // Left out when the list already begins warmer than the reflected temperature, since
            // no raw value then matches it. The 0.1 tolerance leaves room for one raw step, which
            // is about 0.03 degrees at emissivity 0.1.
            if (reflected > points.front().second)
                QVERIFY2(qAbs(c->Temperature(uint16_t(seen)) - reflected) < 0.1,
                         qPrintable(QString::number(c->Temperature(uint16_t(seen)))));
            return;
        }
        // Where the row gives 0, a refusal somewhere above the first raw value is enough;
        // otherwise the exact raw value must match.
        QVERIFY(raw == 0 ? c->ImplausibleRaw() > c->FirstRaw() : c->ImplausibleRaw() == raw);
        QVERIFY2(said.contains(reason), qPrintable(said));
    }

    // Settings written to the camera correct the table again and it is judged again with them.
    void correctedAgainForTheSettingsWritten()
    {
        camera_->SetReply("GET", "/sensor/luts/3?list", {200, ListBody({{1000, -20.0}, {60000, 150.0}}), 0});
        camera_->SetReply("GET", "/isp/instrument/jconfig",
                          {200, R"({"ambient-t":20,"distance":1.0,"emissivity":0.95,"reflect-t":200,"rh":0.5})", 0});
        auto c = client();
        QVERIFY(c->LoadTemperatureTable());
        // Reflecting 200 degrees is beyond the list's 150, so the table is refused before the
        // settings change.
        QCOMPARE(c->ImplausibleRaw(), 60000);
        Json::Value config(Json::objectValue);
        config["ambient-t"] = 20;
        config["distance"] = 1.0;
        config["emissivity"] = 0.3;
        config["reflect-t"] = 30;
        config["rh"] = 0.5;
        // Only the client is told of the new values. The correction is done again without another
        // LoadTemperatureTable.
        c->CorrectFor(config);
        QCOMPARE(c->ImplausibleRaw(), -1);
        // Raw 42647 is 100 degrees by the list; seen from a grey body of emissivity 0.3 before 30 degrees.
        const double own =
            std::pow((std::pow(373.15, 4) - 0.7 * std::pow(303.15, 4)) / 0.3, 0.25) - 273.15;
        // By the list, 42647 is -20 + 41647 * 170 / 59000 = 100 degrees. Taking 0.7 of the 303.15
        // K background out of that and dividing by 0.3 gives about 460 K, or 187 degrees.
        QVERIFY2(qAbs(c->Temperature(42647) - own) < 0.1, qPrintable(QString::number(c->Temperature(42647))));
        config["reflect-t"] = 200;
        c->CorrectFor(config);
        // The refusal comes back with the old reflected temperature, so the verdict follows the
        // latest settings in both directions.
        QCOMPARE(c->ImplausibleRaw(), 60000);
    }

    void sensorSizeOfTheWrongTypeReadsAsNone_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("texts and arrays") << R"({"w":"wide","h":[48]})";
        // 1e300 is beyond any integer and -5 cannot be unsigned; both must read as 0 and not wrap
        // round to a large size.
        QTest::newRow("out of range") << R"({"w":1e300,"h":-5})";
        QTest::newRow("an array") << "[64,48]";
        QTest::newRow("a text") << R"("64x48")";
        // This one fails in the parser and not in the type check, and must not throw out of the
        // client's constructor.
        QTest::newRow("nested 1000 deep") << QString(1000, '[') + QString(1000, ']');
    }
    void sensorSizeOfTheWrongTypeReadsAsNone()
    {
        QFETCH(QString, body);
        // Set before the client is made, because the constructor is what reads the dimension.
        camera_->SetReply("GET", "/sensor/dimension", {200, body.toStdString(), 0});
        auto c = client();
        QCOMPARE(c->SensorWidth(), 0u);
        QCOMPARE(c->SensorHeight(), 0u);
    }

    // No parser exception leaves the client: a reply nested too deep is no JSON and leaves the value.
    void deepRepliesAreNoJson_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("taken");
        const auto nested = [](int depth) { return QString(depth, '[') + "1" + QString(depth, ']'); };
        // Two objects and an array inside one another: ordinary nesting must still be accepted, or
        // the refusals below would prove nothing.
        QTest::newRow("depth 3 is taken") << R"({"avg":{"t":[1]}})" << true;
        // Apart from their depth these replies are valid JSON, so the nesting is the sole cause of
        // refusal. 999 and 1000 stand next to each other to catch a limit that is off by one.
        QTest::newRow("depth 999") << nested(999) << false;
        QTest::newRow("depth 1000") << nested(1000) << false;
        QTest::newRow("depth 5000") << nested(5000) << false;
        QTest::newRow("objects 1000 deep") << QString("{\"a\":").repeated(1000) + "1" + QString(1000, '}') << false;
        QTest::newRow("depth 5000, never closed") << QString(5000, '[') << false;
    }
    void deepRepliesAreNoJson()
    {
        QFETCH(QString, body);
        QFETCH(bool, taken);
        camera_->SetReply("GET", "/isp/instrument/objects/regions/R1?value", {200, body.toStdString(), 0});
        if (!taken)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("GET /isp/instrument/objects/regions/R1\\?value: "
                                                                  "reply is no JSON"));
        // The 7 marks the value as untouched: if it is still there afterwards, the reply was not
        // taken.
        Json::Value value(7);
        // The return value is the HTTP status, 200 even for a body that cannot be parsed, so a
        // caller cannot tell from it alone whether the value was filled.
        QCOMPARE(client()->ReadObjectValue(value, FotricRegions, "R1"), 200);
        QCOMPARE(value.isObject(), taken);
        if (!taken)
            QCOMPARE(value.asInt(), 7);
    }

    // A query whose caller reports its failure: how it ended and why, and no line of its own.
    void queryOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::newRow("answered") << 200 << R"({"t":1})" << 0 << int(RestConnection::Answered) << "";
        // Any status the camera sends counts as answered. The outcome tells whether a reply came,
        // not whether it was a good one.
        QTest::newRow("status 500 is an answer") << 500 << "" << 0 << int(RestConnection::Answered) << "";
        QTest::newRow("closed without an answer") << 0 << "" << 0 << int(RestConnection::TransportFailed)
                                                  << "Server returned nothing";
        QTest::newRow("too late") << 200 << R"({"t":1})" << 1500 << int(RestConnection::TimedOut) << "[Tt]ime";
        // One byte over the limit. The blanks are no JSON either, so this also fixes which outcome
        // wins: the length is reported, not the parse.
        QTest::newRow("too long") << 200 << QString(int(FotricRestClient::QueryReplyLimit) + 1, ' ') << 0
                                  << int(RestConnection::TooLong) << "longer than 65536 bytes";
        QTest::newRow("too deep") << 200 << QString(1000, '[') + QString(1000, ']') << 0
                                  << int(RestConnection::NotJson) << "reply is no JSON";
    }
    void queryOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, delayMs);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        camera_->SetReply("GET", "/isp/instrument/objects/points/P2?value", {status, body.toStdString(), delayMs});
        auto c = client();
        FotricRequest request;
        // Shorter than the 1500 ms of the late row, so that row has to time out, while the
        // undelayed rows have ample time.
        request.timeoutMs = 500;
        Json::Value value;
        c->ReadObjectValue(value, FotricPoints, "P2", &request);
        QCOMPARE(int(request.outcome), outcome);
        // An answered request leaves the reason empty, so its text can serve as a sign of failure.
        if (reason.isEmpty())
            QVERIFY(request.reason.empty());
        else
            QVERIFY2(QString::fromStdString(request.reason).contains(QRegularExpression(reason)),
                     request.reason.c_str());
    }

    void tableLongerThanTheBodyBufferIsReadWhole()
    {
        Points points;
        // 641 points, each with a temperature of a thousandth of its raw value, so any entry of
        // the table can be checked by hand.
        for (int r = 0; r <= 64000; r += 100)
            points.emplace_back(r, r / 1000.0);
        // Guards the test itself: the list must be more than ten buffers long, or it would not
        // show that a reply arriving in pieces is joined.
        QVERIFY(ListBody(points).size() > 10 * RestConnection::BodyBytes);
        camera_->SetReply("GET", "/sensor/luts/3?list", {200, ListBody(points), 0});
        auto c = client();
        QVERIFY(c->LoadTemperatureTable());
        QCOMPARE(c->LastRaw(), 64000);
        // Raw 63950 lies between the last two points, so it comes out right only if the end of the
        // reply was kept.
        QVERIFY(qAbs(c->Table()[63950] - 63.95) < 0.01);
    }

    void tableFailsWithAWarning_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // The rows break the load at each of its three queries in turn: the table number, the list
        // and the configuration. Failure of any one fails the whole load.
        QTest::newRow("no table number") << "/sensor/lut" << 404 << "";
        QTest::newRow("number is no number") << "/sensor/lut" << 200 << "\"three\"";
        QTest::newRow("list missing") << "/sensor/luts/3?list" << 500 << "";
        QTest::newRow("list is no array") << "/sensor/luts/3?list" << 200 << "{\"r\":1}";
        // A single point is valid JSON but gives no interval to interpolate over.
        QTest::newRow("list of one point") << "/sensor/luts/3?list" << 200 << "[{\"r\":5,\"t\":1}]";
        QTest::newRow("list is no JSON") << "/sensor/luts/3?list" << 200 << "[{\"r\":5,";
        QTest::newRow("configuration missing") << "/isp/instrument/jconfig" << 404 << "";
    }
    void tableFailsWithAWarning()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, body);
        camera_->SetReply("GET", path.toStdString(), {status, body.toStdString(), 0});
        // The cut-off list leads to two warnings, one about the JSON and one from the load. The
        // other rows give only the second, and expecting a message that never comes would fail
        // them.
        if (body == QStringLiteral("[{\"r\":5,"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("reply is no JSON"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("thermal camera 127.0.0.1: .*"));
        QVERIFY(!client()->LoadTemperatureTable());
    }

    void oversizedReplyIsRefusedNotCut()
    {
        // Two bytes over the limit because of the brackets. Received whole it would be an empty
        // array, so the refusal must come from the length.
        const std::string huge = "[" + std::string(RestConnection::ReplyLimit, ' ') + "]";
        camera_->SetReply("GET", "/sensor/luts/3?list", {200, huge, 0});
        // Two warnings are due: the connection's about the length, then the one about the table
        // that could not be used.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("reply longer than .* refused"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("factory table .* unusable"));
        QVERIFY(!client()->LoadTemperatureTable());
    }

    void slowRequestEndsWithItsTimeOut()
    {
        // The answer comes 1500 ms after the default time-out, and the bound below allows 1000 ms
        // beyond it, so waiting for the answer would fail the test.
        camera_->SetReply("GET", "/isp/instrument/jconfig", {200, "{}", RestConnection::DefaultTimeoutMs + 1500});
        Json::Value config("untouched");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("GET /isp/instrument/jconfig: .*[Tt]ime"));
        QElapsedTimer clock;
        clock.start();
        // 0 stands for no HTTP status at all, unlike the 404 or 500 of a camera that did reply.
        QCOMPARE(client()->ReadConfig(config), 0);
        QVERIFY(clock.elapsed() < RestConnection::DefaultTimeoutMs + 1000);
        QCOMPARE(config.asString(), std::string("untouched"));
    }

    void failedReadLeavesTheValue()
    {
        // The body is valid JSON on purpose: it is the status that must keep it from being taken.
        camera_->SetReply("GET", "/isp/instrument/objects/points/P1?value", {404, "{\"t\":5}", 0});
        Json::Value value(7);
        QCOMPARE(client()->ReadObjectValue(value, FotricPoints, "P1"), 404);
        QCOMPARE(value.asInt(), 7);
    }

    void bodiesAsSent()
    {
        auto c = client();
        QCOMPARE(c->SetCalibrationMode(false), 200);
        QCOMPARE(c->SetCalibrationMode(true), 200);
        QCOMPARE(c->Calibrate(), 200);
        Json::Value config(Json::objectValue);
        config["emissivity"] = 0.5;
        config["rh"] = 40;
        QCOMPARE(c->WriteConfig(config), 200);
        // False is sent as "auto" and true as "manual". The bodies are JSON texts, so the quotes
        // belong to them, and each ends with a newline. They are compared in the order of sending.
        QCOMPARE(camera_->BodiesOf("PUT", "/sensor/cali-mode"),
                 (std::vector<std::string>{"\"auto\"\n", "\"manual\"\n"}));
        // Calibrate has nothing to tell, yet it sends a JSON null and not an empty body.
        QCOMPARE(camera_->BodiesOf("POST", "/sensor/cali"), std::vector<std::string>{"null\n"});
        // Written without blanks, and with the numbers as given: 40 stays 40 and is not turned
        // into a fraction.
        QCOMPARE(camera_->BodiesOf("PUT", "/isp/instrument/jconfig"),
                 std::vector<std::string>{"{\"emissivity\":0.5,\"rh\":40}\n"});
    }

    void objectWithoutStringLabelIsNotSent_data()
    {
        QTest::addColumn<QString>("object");
        // The label names the object in its path, so without a text there is no address to send it
        // to.
        QTest::newRow("no label") << R"({"pos":{"x":1,"y":2}})";
        QTest::newRow("number label") << R"({"label":3})";
        QTest::newRow("empty array label") << R"({"label":[]})";
    }
    void objectWithoutStringLabelIsNotSent()
    {
        QFETCH(QString, object);
        Json::Value value;
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        const std::string text = object.toStdString();
        QVERIFY(reader->parse(text.data(), text.data() + text.size(), &value, nullptr));
        camera_->ClearRequests();
        // The 404 is the client's own answer here, since no PUT goes out. A caller therefore sees
        // the same status as for an object the camera does not know.
        QCOMPARE(client()->WriteObject(value, FotricPoints), 404);
        // Constructing the client sends requests of its own, so the test looks for a PUT and does
        // not ask for an empty record.
        for (const auto &r : camera_->Requests())
            QVERIFY(r.method != "PUT");
    }

    void requestBodyAboveTheBufferIsNotSent()
    {
        Json::Value object(Json::objectValue);
        object["label"] = "R1";
        // The note alone fills the buffer, so the label, quotes and braces push the body over it.
        // The label is valid, which leaves the size as the only reason for refusal.
        object["note"] = std::string(RestConnection::BodyBytes, 'x');
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("body of .* bytes exceeds 1024, not sent"));
        // Returns 0, as for a request that got no answer, and not the 404 given for a missing
        // label.
        QCOMPARE(client()->WriteObject(object, FotricRegions), 0);
        QVERIFY(camera_->BodiesOf("PUT", "/isp/instrument/objects/regions/R1").empty());
    }

    void objectPaths()
    {
        // The path is built without a client or a camera: the kind chooses the folder and the
        // label is the last part.
        QCOMPARE(FotricRestClient::ObjectPath(FotricPoints, "P3"), std::string("/isp/instrument/objects/points/P3"));
        QCOMPARE(FotricRestClient::ObjectPath(FotricRegions, "R3"), std::string("/isp/instrument/objects/regions/R3"));
    }
};

// No window is needed, so the test runs with a core application and works without a display.
QTEST_GUILESS_MAIN(TestFotricRestClient)
#include "tst_fotricrestclient.moc"
