/*
 * Runs a speed test from a page and shows its progress, results and history. The parts are built
 * once from functions that read m_model, so they follow its phase and values without being set
 * from here. For the dial, reading() folds phase, speeds and failure into one GaugeReading. The
 * layout follows m_page, which resizeEvent derives from the size of the body and which isNarrow
 * and dialDiameter read. Hiding the page from within the program stops the test.
 */
#include "diagnostics/views/SpeedTestView.h"

#include "core/Endpoint.h"
#include "diagnostics/SpeedTexts.h"
#include "diagnostics/views/SpeedHistoryView.h"
#include "diagnostics/views/SpeedTiles.h"
#include "kit/Kit.h"

#include <QHideEvent>

namespace pelorin {

namespace {

View chip(const ConnectionUse& use)
{
    // A use that does not pass is also struck out and marked with a cross, so the difference does
    // not rest on colour alone.
    const Tint ink = use.passes ? Tint::primary : Tint::secondary;
    const Font font = use.passes ? Font::callout.medium() : Font::callout.medium().struckOut();
    return Label(use.title, use.passes ? use.symbol : "xmark", font, ink)
        .padding(10, 5)
        .background(use.passes ? Tint::green.opacity(0.14) : Tint::primary.opacity(0.05), capsule)
        .help(use.help());
}

} // namespace

SpeedTestView::SpeedTestView(const std::optional<QString>& query, SpeedTestSources sources, Clock& clock)
    : Page(MacTool::speed), m_model(std::move(sources), clock)
{
    const QString footnote = "Measured against Cloudflare's nearest server (" + host(Endpoint::speedTest) +
                             "). A test moves a few hundred megabytes on fast connections.";
    // Kept as a member because toggleHistory anchors the popover to its widget.
    m_historyButton = Button{"History", "clock.arrow.circlepath", [this] { toggleHistory(); }}.help("Past results");
    // Kept as a member because resizeEvent measures its widget.
    m_body = ToolPage(standardPageWidth,
                      {
                          testCard(),
                          tiles(),
                          Text{footnote, Font::caption, Tint::secondary}.textAlign(Align::center).fillWidth(),
                      });
    setToolbar({m_historyButton});
    setBody(m_body);
    pageRefresh = {"Test Again", [this] { m_model.start(); }};

    // Speaks up when a test finishes or fails; the other phases yield no text.
    announceChanges(this, [this]() -> std::optional<QString> {
        if (m_model.phase == Phase::done)
            return "Speed test finished. " + m_model.resultText() + '.';
        if (m_model.phase == Phase::failed)
            return m_model.failure.value();
        return std::nullopt;
    });
    // Runs even without a query, so that the server column can be filled before the first test.
    m_model.fetchServerCode();
    if (query)
        m_model.start();
}

View SpeedTestView::testCard()
{
    const auto isWide = [this] { return !isNarrow(); };
    // The two info columns are built twice, above the dial for a narrow page and beside it for a
    // wide one. The same isNarrow decides both, so exactly one pair is visible. The spacings
    // subtract gaugeMargin because the gauge already has that much room around its dial: 12 - 10
    // leaves 2 to add.
    return Column{
        Row{providerColumn(), serverColumn()}.spacing(16).align(Align::top).padding(6, 0).visible([this] {
            return isNarrow();
        }),
        Row{providerColumn().visible(isWide), dial(), serverColumn().visible(isWide)}
            .spacing(12 - gaugeMargin)
            .aligned(Align::center)
            .fillHeight(),
        statusLine().height(30),
    }
        .spacing(18 - gaugeMargin)
        .align(Align::center)
        .padding(20, 28, 20, 22)
        .glassCard()
        .fillWidth()
        .fillHeight();
}

View SpeedTestView::dial()
{
    const ButtonLook look{
        .style = ButtonLook::Style::prominent,
        .size = ButtonLook::Size::large,
        .tint = [this] { return m_model.isBusy() ? Tint::gray : brandBlue; },
    };
    // Click and shortcut share one action, which stops a busy test and starts one otherwise. The
    // cast to void is needed because both branches of the conditional must have the same type.
    const View runButton = Button{[this] { return m_model.isBusy() ? "Stop"
                                                  : isFresh()      ? "Start"
                                                                   : "Test Again"; },
                                  [this] { m_model.isBusy() ? m_model.stop() : void(m_model.start()); }, look}
                               .shortcut(command(Qt::Key_Return) + command(Qt::Key_Enter))
                               .size(140, 40);
    const View square = Overlay{
        SpeedGauge([this] { return reading(); }),
        Column{Spacer{}, runButton}.padding(0, 0, 0, gaugeMargin + 2),
    };
    // The gauge is larger than its dial by the margin on both sides, so a diameter of 340 makes a
    // square of 360. It is resized whenever the page changes the diameter.
    follow<int>(
        square.widget(), [this] { return dialDiameter() + 2 * gaugeMargin; },
        [square](int side) { square.size(side, side); });
    return square;
}

View SpeedTestView::providerColumn()
{
    // Until the provider is known, empty details stand in, so the functions below need no check of
    // their own.
    const auto details = [this] { return m_model.provider().value_or(IPDetails()); };
    const auto name = [details] {
        const auto provider = details().isp ? details().isp : details().org;
        return provider ? cleanProviderName(*provider) : "Looking up…";
    };
    return SpeedInfoColumn(
        {"Provider", "antenna.radiowaves.left.and.right", Tint::blue}, name,
        [details] { return providerFlag(details()); }, [details] { return providerPlace(details()); },
        [details] { return details().query.value_or(""); }, Align::leading);
}

View SpeedTestView::serverColumn()
{
    // Without a known city for the code, the code itself is shown as the place.
    const auto code = [this] { return m_model.serverCode.value(); };
    return SpeedInfoColumn(
        {"Server", "server.rack", Tint::orange}, "Cloudflare", {},
        [code] { return code() ? dataCenterCity(*code()).value_or(*code()) : "Finding nearest…"; },
        [code] { return code() ? "Data centre " + *code() : ""; }, Align::trailing);
}

View SpeedTestView::statusLine()
{
    const auto isDone = [this] { return m_model.phase == Phase::done; };
    const auto uses = [this] {
        // Values not measured yet count as 0 here; the row that shows these uses is visible only
        // once the test is done.
        return connectionUses({.down = m_model.download.value().value_or(0),
                               .up = m_model.upload.value().value_or(0),
                               .latency = m_model.latency,
                               .jitter = m_model.jitter});
    };
    const auto hint = [this] {
        return m_model.isBusy() ? "Keep other downloads paused for the most accurate result."
                                : "Takes about 25 seconds. Press Start or Ctrl+Return.";
    };
    return Overlay{
        Row{Text{"Good for", Font::callout, Tint::secondary}.lineLimit(1),
            ForEach{uses, chip}.kind(StackLayout::Kind::row).spacing(8)}
            .visible(isDone),
        Text{hint, Font::callout, Tint::secondary}.lineLimit(1).visible([isDone] { return !isDone(); }),
    };
}

View SpeedTestView::tiles()
{
    // Returns a function, not a result, so the phase is compared again whenever a tile asks.
    const auto during = [this](Phase phase) { return [this, phase] { return m_model.phase == phase; }; };
    const auto speedTile = [&](const SpeedHeading& heading, Phase phase, Value<std::optional<double>> result,
                               Value<QList<double>> samples) {
        const auto isActive = during(phase);
        // During its own phase a tile follows the live speed, and otherwise its stored result. The
        // samples of the sparkline switch in the same way.
        const auto value = [=, this] {
            const auto speed = isActive() ? m_model.live.value() : result();
            return speed ? std::optional(mbpsText(speed)) : std::nullopt;
        };
        return SpeedResultTile(
            heading, value, "Mbps", [=, this] { return isActive() ? m_model.liveSamples.value() : samples(); },
            isActive);
    };
    const auto timeTile = [&](const SpeedHeading& heading, Value<std::optional<double>> time, int decimals) {
        // Latency and jitter are both active in the latency phase, so their spinners turn
        // together.
        const auto value = [=] { return time() ? std::optional(fixed(*time(), decimals)) : std::nullopt; };
        return SpeedResultTile(heading, value, "ms", {}, during(Phase::latency));
    };
    return Row{
        speedTile({"Download", "arrow.down", Tint::blue}, Phase::download, m_model.download, m_model.downSamples),
        speedTile({"Upload", "arrow.up", Tint::purple}, Phase::upload, m_model.upload, m_model.upSamples),
        timeTile({"Latency", "timer", Tint::orange}, m_model.latency, 0),
        timeTile({"Jitter", "waveform.path", Tint::pink}, m_model.jitter, 1),
    }
        .spacing(14)
        .align(Align::fill);
}

void SpeedTestView::toggleHistory()
{
    // The pointer is taken out first, so a second click closes a visible popover and leaves none
    // behind. If it was closed in another way, a new one opens at once. Its view is new as well
    // and loads the records again, including tests finished since.
    if (Popover* open = std::exchange(m_history, nullptr); open && open->isVisible())
        open->dismiss();
    else
        m_history = new Popover(m_historyButton.widget(), "Speed Test History", new SpeedHistoryView);
}

bool SpeedTestView::isNarrow() const
{
    // Before the first resize the width is 0, which counts as wide.
    return m_page.value().width() > 0 && m_page.value().width() < 880;
}

int SpeedTestView::dialDiameter() const
{
    if (m_page.value().height() <= 0)
        return 340;
    // Takes off the room for everything around the dial. A page of 900 by 700 is wide and leaves
    // 500 by 420, so the diameter is 420; one of 800 by 700 is narrow and leaves 720 by 340, so it
    // is 340.
    const QSize room = m_page.value() - (isNarrow() ? QSize(80, 360) : QSize(400, 280));
    return std::clamp(std::min(room.width(), room.height()), 260, 520);
}

bool SpeedTestView::isFresh() const
{
    // Being idle is not enough: with a download still stored, the button says "Test Again" and the
    // dial is labelled "Download".
    return m_model.phase == Phase::idle && !m_model.download.value();
}

GaugeReading SpeedTestView::reading() const
{
    const Phase phase = m_model.phase;
    const std::optional<double> download = m_model.download;
    const std::optional<double> upload = m_model.upload;
    // Outside a test the dial rests on the download speed, or on 0 if there is none.
    const double speed = m_model.isBusy() ? m_model.live.value() : download.value_or(0);
    const auto label = [&]() -> QString {
        switch (phase) {
        case Phase::latency: return "Measuring latency…";
        case Phase::download: return "Downloading";
        case Phase::upload: return "Uploading";
        case Phase::failed: return m_model.failure.value();
        case Phase::idle:
        case Phase::done: return isFresh() ? "Ready" : "Download";
        }
        // A new phase needs a case above, since reaching this point is undefined behaviour.
        Q_UNREACHABLE();
    };
    GaugeReading reading{
        .mbps = speed / 1e6,
        .tint = phase == Phase::upload ? Tint::purple : Tint::blue,
        .label = label(),
        .valueText = phase == Phase::latency || isFresh() ? "0" : mbpsText(speed),
        .live = m_model.isBusy(),
        .failed = phase == Phase::failed,
    };
    // Needs both speeds and a test that is no longer running. Of the two, just the upload is
    // passed as a number, because the dial already gets the download through mbps.
    if (!m_model.isBusy() && download && upload)
        reading.result = {*upload / 1e6, mbpsText(download), mbpsText(upload)};
    return reading;
}

void SpeedTestView::resizeEvent(QResizeEvent*)
{
    constexpr int margins = 48;
    const QSize body = m_body.widget()->size();
    // The height never falls below 560, so a body 500 high counts as 560, not 452. Extra width
    // beyond the standard page is ignored, as the content does not use it.
    m_page = QSize(std::min(body.width(), standardPageWidth) - margins, std::max(body.height() - margins, 560));
}

void SpeedTestView::hideEvent(QHideEvent* event)
{
    // A minimised window goes on with its test.
    if (!event->spontaneous())
        m_model.stop();
}

} // namespace pelorin
