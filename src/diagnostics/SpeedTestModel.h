#pragma once

#include "core/IPDetails.h"
#include "diagnostics/SpeedCounter.h"
#include "platform/Clock.h"

#include <QProperty>
#include <QUuid>

namespace pelorin {

struct SpeedTestSources {
    using ByteCount = std::function<TransferReading()>;

    // The round trips of the answered echoes, in milliseconds. Throws Error when the service cannot be found.
    std::function<Task<QList<double>>(RunToken)> echoes;
    // The transfers go on for as long as their count is kept.
    std::function<ByteCount(SpeedCounter::Direction)> startTransfers;
    std::function<std::optional<IPDetails>()> publicIP;
    // Seconds for each direction.
    double window = 10;

    static SpeedTestSources system();
};

// Measures latency, download and upload, one after the other, and keeps a finished test in the history.
class SpeedTestModel {
public:
    enum class Phase { idle, latency, download, upload, done, failed };
    // Unless the server was reached and answered what was not asked.
    static constexpr char failureMessage[] = "Couldn't reach the speed test server. Check your connection.";

    explicit SpeedTestModel(SpeedTestSources sources = SpeedTestSources::system(), Clock& clock = Clock::system())
        : m_sources(std::move(sources)), m_clock(clock)
    {
    }

    // The task ends with the run. What has been measured stays until the next start.
    Task<> start();
    void stop();
    Task<> fetchServerCode();

    bool isBusy() const;
    // "Download 245 Mbps, upload 48.2 Mbps, latency 12 ms"
    QString resultText() const;
    std::optional<IPDetails> provider() const;
    // The record that the latest test added to the history.
    std::optional<QUuid> storedResult() const { return m_storedResult; }

    QProperty<Phase> phase{Phase::idle};
    // Why the test failed, while it has.
    QProperty<QString> failure;
    // In milliseconds.
    QProperty<std::optional<double>> latency, jitter;
    // In bits per second.
    QProperty<std::optional<double>> download, upload;
    QProperty<double> live;
    QProperty<QList<double>> liveSamples, downSamples, upSamples;
    QProperty<std::optional<QString>> serverCode;
    QProperty<std::optional<IPDetails>> providerOverride;

private:
    Task<> run(RunToken);
    Task<> measureLatency(RunToken);
    Task<double> measureTransfer(SpeedCounter::Direction, RunToken);
    void storeResult();

    SpeedTestSources m_sources;
    Clock& m_clock;
    std::optional<QUuid> m_storedResult;
    Run m_run;
    Run m_lifetime;
};

// Megabits to about three figures, without the unit.
QString mbpsText(std::optional<double> bitsPerSecond);

} // namespace pelorin
