#include "TestPath.h"
#include "core/Fetch.h"
#include "diagnostics/SpeedTexts.h"
#include "diagnostics/views/SpeedDial.h"
#include "diagnostics/views/SpeedTestView.h"
#include "support/Stage.h"

using namespace pelorin;
using namespace testing;
using Phase = SpeedTestModel::Phase;

namespace {

Task<QList<double>> answered(QList<double> roundTrips)
{
    co_return roundTrips;
}

// A link of 80 Mbit/s down and 8 up that carries nothing in the first half second.
struct Speed : Test {
    Speed() { SpeedHistory::clear(); }

    SpeedTestSources sources()
    {
        return {
            .echoes = [this](const RunToken&) { return answered(roundTrips); },
            .startTransfers = [this](SpeedCounter::Direction direction) -> SpeedTestSources::ByteCount {
                const double rate = direction == SpeedCounter::Direction::download ? 10e6 : 1e6;
                return [this, rate, start = clock.uptime(), held = transfers] {
                    return TransferReading{qint64(rate * std::clamp(clock.uptime() - start - 0.5, 0.0, carriesFor))};
                };
            },
            .publicIP =
                [] {
                    return IPDetails{
                        .query = "198.51.100.7", .country = "Singapore", .city = "Singapore", .org = "Acme Pte. Ltd."};
                },
        };
    }

    ManualClock clock;
    QList<double> roundTrips{10, 40, 20, 30};
    double carriesFor = 100;
    std::shared_ptr<int> transfers = std::make_shared<int>();
};

struct SpeedAgainstNginx : Test {
    SpeedAgainstNginx()
    {
        SpeedHistory::clear();
        EXPECT_TRUE(waitUntil([this] { return nginx.process.canReadLine(); }))
            << nginx.process.readAllStandardError().data();
    }
    ~SpeedAgainstNginx() override
    {
        nginx.process.closeWriteChannel();
        EXPECT_TRUE(nginx.process.waitForFinished());
    }

    static QStringList requests(const QString& containing)
    {
        return shell("cat $PELORIN_SANDBOX/nginx/requests").split('\n').filter(containing);
    }
    static qsizetype connections(const QStringList& lines)
    {
        QSet<QString> numbers;
        for (const QString& line : lines)
            numbers.insert(line.section(' ', 0, 0));
        return numbers.size();
    }
    static SpeedTestSources briefSources()
    {
        SpeedTestSources sources = SpeedTestSources::system();
        // Long enough for all six connections to be under way on a busy machine, where handshakes take seconds.
        sources.window = 6;
        return sources;
    }

    Background nginx{"on server " PELORIN_SOURCE_FOLDER "/tests/diagnostics/speed_server.sh"};
};

} // namespace

TEST_F(Speed, LeavesTheFirstSecondOutAndStoresTheResult)
{
    SpeedTestModel model(sources(), clock);
    model.start();
    clock.advance(20);
    ASSERT_EQ(model.phase, Phase::done);
    EXPECT_THAT(model.downSamples.value().first(4), ElementsAre(0, 0, 80e6, 80e6));
    EXPECT_EQ(model.upSamples.value().size(), 40);
    const auto records = SpeedHistory::load();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0], (SpeedHistory::Record{records[0].id, clock.now(), 80e6, 8e6, 30, 20, {}, "Acme Pte. Ltd."}));
    // As it was before, once the result is taken back.
    SpeedHistory::remove(model.storedResult().value());
    EXPECT_FALSE(Defaults::standard().contains("speedTestHistory"));
}

TEST_F(Speed, FailsWhenNothingMovesAfterTheFirstSecond)
{
    roundTrips = {10, 20};
    carriesFor = 0.5;
    SpeedTestModel model(sources(), clock);
    model.start();
    clock.advance(10);
    EXPECT_THAT(model.liveSamples.value().sliced(3, 3), ElementsAre(80e6, DoubleEq(48e6), DoubleEq(28.8e6)));
    model.stop();
    EXPECT_EQ(model.phase, Phase::failed);
    EXPECT_EQ(model.latency.value(), std::nullopt);
    EXPECT_THAT(SpeedHistory::load(), IsEmpty());
}

TEST_F(Speed, ARestartOrTheEndOfTheModelEndsTheTransfers)
{
    auto model = std::make_unique<SpeedTestModel>(sources(), clock);
    model->start();
    clock.advance(12);
    model->start();
    clock.advance(1);
    EXPECT_EQ(model->phase, Phase::download);
    EXPECT_EQ(model->download.value(), std::nullopt);
    EXPECT_EQ(model->liveSamples.value().size(), 4);
    EXPECT_EQ(transfers.use_count(), 2);
    model.reset();
    clock.advance(30);
    EXPECT_EQ(transfers.use_count(), 1);
    EXPECT_THAT(SpeedHistory::load(), IsEmpty());
}

TEST_F(Speed, ThePageFollowsATestIntoTheHistory)
{
    Stage stage(new SpeedTestView(std::nullopt, sources(), clock));
    ASSERT_TRUE(stage.waitForText("Frankfurt"));
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Ready: 0 megabits per second", "Acme", "Singapore", "Data centre FRA",
                                             "Takes about 25 seconds. Press Start or Ctrl+Return."}));

    stage.press(Qt::Key_Return, Qt::ControlModifier);
    clock.advance(12);
    ASSERT_TRUE(stage.waitForText("Uploading: 8.00 megabits per second"));
    stage.click("Stop");
    ASSERT_TRUE(stage.waitForText("Download: 80.0 megabits per second"));
    stage.click("Test Again");
    clock.advance(6);
    ASSERT_TRUE(stage.waitForText("Downloading: 80.0 megabits per second"));
    stage.press(Qt::Key_Period, Qt::ControlModifier);
    ASSERT_TRUE(stage.waitForText("Ready: 0 megabits per second"));
    clock.advance(20);
    EXPECT_THAT(SpeedHistory::load(), IsEmpty());
    stage.press(Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(stage.shows("Start"));

    stage.click("Start");
    clock.advance(20);
    ASSERT_TRUE(stage.waitForText("Complete. Download 80.0, upload 8.00 megabits per second"));
    EXPECT_THAT(stage.texts(), IsSupersetOf({"Good for", "4K streaming", "30", "20.0"}));
    EXPECT_EQ(stage.notice(), "Speed test finished. Download 80.0 Mbps, upload 8.00 Mbps, latency 30 ms.");

    stage.click("History");
    ASSERT_TRUE(stage.waitForText("30 ms"));
    stage.click("Clear");
    EXPECT_TRUE(stage.waitForText("No results yet"));
    EXPECT_TRUE(stage.waitForText("Each finished test is saved here, on this computer only."));
    EXPECT_THAT(SpeedHistory::load(), IsEmpty());
    stage.press(Qt::Key_Escape);
    EXPECT_FALSE(stage.shows("No results yet"));
}

TEST_F(Speed, TheHistoryKeepsFiftyAndIsReadWholeOrNotAtAll)
{
    const QByteArray good = R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","date":86400.5,"down":2,"up":1,"new":0})";
    Defaults::standard().setData("speedTestHistory", '[' + good + ']');
    EXPECT_EQ(SpeedHistory::load().value(0).date, QDateTime({2001, 1, 2}, {0, 0, 0, 500}, Qt::UTC));
    for (const auto& [from, to] :
         {std::pair{"down", "other"}, {"E621", "nope"}, {"\"new\"", "\"server\""}, {"}", ""}}) {
        Defaults::standard().setData("speedTestHistory", '[' + good + ',' + QByteArray(good).replace(from, to) + ']');
        EXPECT_THAT(SpeedHistory::load(), IsEmpty()) << from;
    }
    for (int number = 1; number <= 51; ++number)
        SpeedHistory::add({.date = clock.now(), .down = double(number)});
    SpeedHistory::add({.date = clock.now(), .down = INFINITY});
    ASSERT_EQ(SpeedHistory::load().size(), 50);
    EXPECT_EQ(SpeedHistory::load().first().down, 2);
}

TEST(SpeedTexts, FiguresNamesAndVerdicts)
{
    for (const auto& [speed, text] : {std::pair{100e6, "100"}, {99.96e6, "100.0"}, {9'999'999, "10.00"}, {5e6, "5.00"}})
        EXPECT_EQ(mbpsText(speed), text);
    for (const auto& [mbps, position] : {std::pair{-5.0, 0.0}, {NAN, 0}, {2.5, 0.0625}, {25, 0.375}, {2500, 1}})
        EXPECT_EQ(gaugePosition(mbps), position);
    for (const auto& [name, clean] :
         {std::pair{"Acme Co., Ltd.", "Acme"}, {"Acme Inc.,", "Acme Inc"}, {"A AG Ltd", "A AG"}})
        EXPECT_EQ(cleanProviderName(name), clean);
    const std::tuple<IPDetails, QString, QString> places[]{
        {{.country = "Singapore", .countryCode = "sg", .city = "Singapore"}, "🇸🇬", "Singapore"},
        {{.country = "Germany", .countryCode = "DE", .city = "Berlin"}, "🇩🇪", "Berlin, Germany"},
        {{.country = "Singapore", .city = "Singapore"}, "", "Singapore"},
        {{.countryCode = "XYZ"}, "", ""},
    };
    for (const auto& [details, flag, place] : places) {
        EXPECT_EQ(providerFlag(details).value_or(""), flag);
        EXPECT_EQ(providerPlace(details), place);
    }

    const auto verdicts = [](const SpeedHistory::Record& result) {
        QString marks;
        for (const ConnectionUse& use : connectionUses(result))
            marks += use.passes ? '+' : '-';
        return marks;
    };
    EXPECT_EQ(verdicts({.down = 25e6, .up = 50e6}), "+--+");
    EXPECT_EQ(verdicts({.down = 5e6, .up = 3e6, .latency = 49, .jitter = 14}), "-++-");
    EXPECT_EQ(verdicts({.down = 24e6, .up = 49e6, .latency = 150, .jitter = 1}), "----");

    const std::pair<QList<double>, QString> trends[]{
        {{100, 50}, ""},
        {{0, 0, 50}, ""},
        {{100, 20, 37.5}, "Latest download is 63% slower than usual (100 Mbps)."},
        {{120, 80, 100, 160}, "Latest download is 60% faster than usual (100 Mbps)."},
        {{100, 100, 70}, "Latest download is about usual (100 Mbps typical)."},
    };
    for (const auto& [downloads, text] : trends) {
        QList<SpeedHistory::Record> records;
        for (const double mbps : downloads)
            records.append({.down = mbps * 1e6});
        EXPECT_EQ(trendText(records).value_or(""), text);
    }
}

TEST(SpeedDial, PutsEachKnobOnTheInnerEdgeOfItsArc)
{
    constexpr double radius = 150;
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(200, 200);
    const SpeedDial dial{.radius = radius,
                         .position = 0.5,
                         .tint = Tint::blue,
                         .upPosition = 0.5,
                         .upTint = Tint::purple,
                         .resultShare = 1};
    dial.paint(painter);
    painter.end();

    // Both knobs stand straight above the centre: the middles of the white stretches on the way up.
    QList<double> knobs;
    for (int distance = 100, whiteRows = 0; distance <= radius + 1; ++distance) {
        const QColor pixel = image.pixelColor(200, 200 - distance);
        if (std::min({pixel.red(), pixel.green(), pixel.blue(), pixel.alpha()}) > 250) {
            ++whiteRows;
        } else if (whiteRows > 0) {
            knobs.append(distance - 0.5 - (whiteRows + 1) / 2.0);
            whiteRows = 0;
        }
    }
    EXPECT_THAT(knobs, ElementsAre(DoubleNear(radius - 37, 1), DoubleNear(radius - 18, 1)));
}

TEST_F(SpeedAgainstNginx, MeasuresOverSixConnectionsEachWayAndThenLetsGo)
{
    const ScopedSetting endpoint("endpoint.speedTest", "nginx.test");
    SpeedTestModel model(briefSources());
    wait(model.fetchServerCode());
    wait(model.start());
    ASSERT_EQ(model.phase, Phase::done);
    EXPECT_TRUE(model.latency.value());
    EXPECT_EQ(SpeedHistory::load().value(0).server, "SGN");
    EXPECT_TRUE(
        waitUntil([] { return shell("on server ss -Htn state established src 203.0.113.20").trimmed().isEmpty(); }));
    const QString agent = '"' + userAgent() + '"';
    EXPECT_EQ(connections(requests("GET /__down?bytes=50000000 HTTP/1.1 200 " + agent)), 6);
    EXPECT_EQ(connections(requests("POST /__up HTTP/1.1")), 6);
    EXPECT_THAT(requests("POST"), Each(Truly([&](const QString& line) {
                    return line.endsWith(agent + " application/octet-stream 8000000");
                })));
    EXPECT_THAT(requests("HTTP/1.1"), Each(Truly([&](const QString& line) { return line.contains(agent); })));
}

TEST_F(SpeedAgainstNginx, RefusedOrCutShortRequestsAreNoSpeedAndAreNotHammered)
{
    enum class Refused { download, upload };
    const QString shortAnswer = R"(The speed test server sent 18 of the 50,000,000 bytes asked for\.)";
    const QString cutUpload =
        R"(The speed test server ended the connection after [1-9][0-9,]* of the 8,000,000 bytes of the upload\.)";
    // cut.test closes or resets its connections before they are whole: 8419 and 8420 the download's, 8421 and 8422
    // the upload's.
    const std::tuple<QString, QString, Refused> cases[] = {
        {"nginx.test:8403", R"(The speed test server refused the download \(HTTP 403\)\.)", Refused::download},
        {"nginx.test:8413", R"(The speed test server refused the upload \(HTTP 413\)\.)", Refused::upload},
        {"nginx.test:8418", shortAnswer, Refused::download},
        {"cut.test:8419", shortAnswer, Refused::download},
        {"cut.test:8420", shortAnswer, Refused::download},
        {"cut.test:8421", cutUpload, Refused::upload},
        {"cut.test:8422", cutUpload, Refused::upload},
    };
    const auto refusedRequests = [](const QString& endpoint, Refused refused) -> qsizetype {
        if (endpoint.startsWith("cut.test"))
            return shell("curl -s lab.test/requests/" + endpoint)
                .count(refused == Refused::upload ? "/__up" : "/__down");
        // The short answers come with the status 200.
        return endpoint.endsWith("8418") ? requests("HTTP/1.1").size() : requests(' ' + endpoint.right(3) + ' ').size();
    };
    for (const auto& [endpoint, failure, refused] : cases) {
        const ScopedSetting setting("endpoint.speedTest", endpoint);
        SpeedTestModel model(briefSources());
        const double start = monotonicSeconds();
        const qsizetype earlier = refusedRequests(endpoint, refused);
        wait(model.start());
        EXPECT_EQ(model.phase, Phase::failed) << endpoint;
        EXPECT_THAT(model.failure.value().toStdString(), MatchesRegex(failure.toStdString()));
        EXPECT_EQ(model.download.value().has_value(), refused == Refused::upload);
        EXPECT_GE(std::ranges::min(model.liveSamples.value()), 0);
        EXPECT_THAT(refusedRequests(endpoint, refused) - earlier,
                    AllOf(Ge(6), Le(6 * 4 * (monotonicSeconds() - start))));
        EXPECT_THAT(SpeedHistory::load(), IsEmpty());
    }
}

TEST_F(Speed, FailsBeforeAnyTransferWithoutAnAddress)
{
    const ScopedSetting endpoint("endpoint.speedTest", "nowhere.test");
    SpeedTestModel model;
    wait(model.start());
    EXPECT_EQ(model.phase, Phase::failed);
    EXPECT_EQ(model.failure.value(), SpeedTestModel::failureMessage);
    EXPECT_THAT(model.liveSamples.value(), IsEmpty());
}

TEST_F(Speed, AServerThatSendsLessThanWasAskedGivesNoResult)
{
    // It answers every request with its greeting of 18 bytes, quickly.
    const ScopedSetting endpoint("endpoint.speedTest", "lab.test");
    SpeedTestSources brief = SpeedTestSources::system();
    brief.window = 3;
    SpeedTestModel model(brief);
    wait(model.start());
    EXPECT_EQ(model.phase, Phase::failed);
    EXPECT_EQ(model.failure.value(), "The speed test server sent 18 of the 50,000,000 bytes asked for.");
    EXPECT_THAT(model.liveSamples.value(), Each(0));
    EXPECT_THAT(SpeedHistory::load(), IsEmpty());
}
