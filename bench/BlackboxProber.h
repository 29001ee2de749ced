/*
 * Runs an exporter as a child process on the loopback address and has it probe a list of URLs,
 * several at a time. The constructor writes its configuration, starts it and returns only once it
 * answers as healthy. A round then starts coroutines that share one queue of URLs and one set of
 * results, while a nested event loop runs until each URL is accounted for. Times come from the
 * exporter's answers, and processor time from the kernel, so Pelorin's own cost of asking is in
 * neither.
 */
#pragma once

#include "Bench.h"
#include "core/Fetch.h"
#include "platform/MainThread.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <unistd.h>

namespace pelorin {

// prometheus-blackbox-exporter beside Pelorin, probing with its http_2xx module and trusting the sandbox's authority:
// a known prober to hold the Infra Monitor's HTTPS checks against. Each of its probes makes a new connection.
class BlackboxProber {
public:
    struct Round {
        double seconds = 0;
        double cpuSeconds = 0;
        int failures = 0;
        // probe_duration_seconds: from the probe's start, with its name lookup and the whole body.
        double medianMilliseconds = 0;
        // Connect, handshake and wait for the first byte of the answer: what Pelorin records as a check's time.
        double medianHeadMilliseconds = 0;
    };

    BlackboxProber()
    {
        const QString configuration = m_folder.filePath("blackbox.yml");
        QFile file(configuration);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "The prober's configuration cannot be written\n");
            exitProcess(1);
        }
        // Only IPv4, so that each probe asks for one record, as few as the prober allows.
        file.write("modules:\n"
                   "  http_2xx:\n"
                   "    prober: http\n"
                   "    timeout: 10s\n"
                   "    http:\n"
                   "      preferred_ip_protocol: ip4\n"
                   "      ip_protocol_fallback: false\n"
                   "      tls_config:\n"
                   "        ca_file: " +
                   qgetenv("PELORIN_SANDBOX") + "/tls/authority.pem\n");
        // Closing writes out what QFile still buffers; the process started below reads the file by
        // its path.
        file.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(
            "prometheus-blackbox-exporter",
            {"--config.file=" + configuration, QString("--web.listen-address=") + address, "--log.level=warn"});
        const double end = monotonicSeconds() + 10;
        // A process that has exited ends the wait at once, without using up the ten seconds.
        while (!isHealthy()) {
            if (monotonicSeconds() > end || m_process.state() == QProcess::NotRunning) {
                std::fprintf(stderr, "prometheus-blackbox-exporter did not start\n");
                exitProcess(1);
            }
            runFor(0.05);
        }
    }

    BlackboxProber(const BlackboxProber&) = delete;

    ~BlackboxProber()
    {
        // The process is waited for here, before the members are destroyed and the folder with its
        // configuration is removed.
        m_process.terminate();
        m_process.waitForFinished();
    }

    Round probe(const QStringList& urls, int concurrency)
    {
        const auto state = std::make_shared<Probes>(urls);
        // Inside this class cpuSeconds() is the member that reads the child's time, not the
        // function of that name in Bench.h, which reads this process's.
        const double start = monotonicSeconds(), cpu = cpuSeconds();
        for (int worker = 0; worker < concurrency; ++worker)
            probeEach(state);
        runUntil([&] { return state->finished == urls.size(); });
        return {.seconds = monotonicSeconds() - start,
                .cpuSeconds = cpuSeconds() - cpu,
                .failures = state->failures,
                .medianMilliseconds = median(state->milliseconds),
                .medianHeadMilliseconds = median(state->headMilliseconds)};
    }

private:
    static constexpr const char* address = "127.0.0.1:9115";

    // Held by a shared pointer, so that it lives as long as the last worker that uses it. The
    // workers take turns on one event loop, and the counters need no lock.
    struct Probes {
        QStringList urls;
        qsizetype next = 0;
        qsizetype finished = 0;
        int failures = 0;
        std::vector<double> milliseconds;
        std::vector<double> headMilliseconds;
    };

    static Task<> probeEach(std::shared_ptr<Probes> state)
    {
        while (state->next < state->urls.size()) {
            QUrl url(QString("http://") + address + "/probe");
            // The index moves on before the coroutine suspends, so no two workers take the same
            // URL. With five URLs and two workers, they begin with 0 and 1, and whichever is done
            // first takes 2.
            url.setQuery(QUrlQuery{{"module", "http_2xx"}, {"target", state->urls[state->next++]}});
            try {
                // The idle limit is longer than the 10 s the module allows a probe, which leaves
                // the prober time to report a timeout itself.
                const HttpResponse response = co_await sharedSession().send({.url = url, .idleTimeout = 30});
                take(*state, QString::fromUtf8(response.body));
            } catch (const TransportError&) {
                ++state->failures;
            }
            // Failures count as finished too, or the wait in probe() would never end.
            ++state->finished;
        }
    }

    // Reads the probe's figures from its answer, which is in Prometheus's text format.
    static void take(Probes& state, const QString& answer)
    {
        double seconds = 0, headSeconds = 0;
        bool isSuccess = false;
        // The phases left after the name lookup and the transfer are added up: connect 0.004, tls
        // 0.006 and processing 0.010 give 0.020 s, stored as 20 ms. Comment lines of the format
        // begin with '#' and match none of the prefixes.
        for (const QString& line : answer.split('\n')) {
            const QString value = line.section(' ', -1);
            if (line.startsWith("probe_success "))
                isSuccess = value == "1";
            else if (line.startsWith("probe_duration_seconds "))
                seconds = value.toDouble();
            else if (line.startsWith("probe_http_duration_seconds{phase=\"") && !line.contains("\"resolve\"") &&
                     !line.contains("\"transfer\""))
                headSeconds += value.toDouble();
        }
        // A failed probe adds no time, so the medians cover successful probes only.
        if (!isSuccess) {
            ++state.failures;
            return;
        }
        state.milliseconds.push_back(seconds * 1000);
        state.headMilliseconds.push_back(headSeconds * 1000);
    }

    bool isHealthy()
    {
        auto answer = answersHealthy();
        // The event loop has to turn for the request to proceed; once the task is ready, waitFor()
        // only hands over its result.
        runUntil([&] { return answer.isReady(); });
        return QCoro::waitFor(std::move(answer));
    }

    static Task<bool> answersHealthy()
    {
        try {
            const HttpRequest request{.url = QUrl(QString("http://") + address + "/-/healthy"), .idleTimeout = 1};
            co_return (co_await sharedSession().send(request)).isSuccess();
        } catch (const TransportError&) {
            co_return false;
        }
    }

    // The user and system time of the prober's process, from the kernel's record of it.
    double cpuSeconds() const
    {
        QFile stat("/proc/" + QString::number(m_process.processId()) + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray record = stat.readAll();
        // The process name stands in parentheses and may hold spaces, so splitting begins after
        // the last one, past ") ". The state, field 3 of the record, becomes index 0, which puts
        // fields 14 and 15 at 11 and 12. They count clock ticks: 150 and 50 at 100 a second make 2
        // s.
        const QByteArrayList fields = record.mid(record.lastIndexOf(')') + 2).split(' ');
        constexpr int userTime = 11, systemTime = 12;
        return (fields.value(userTime).toDouble() + fields.value(systemTime).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }

    QTemporaryDir m_folder;
    QProcess m_process;
};

} // namespace pelorin
