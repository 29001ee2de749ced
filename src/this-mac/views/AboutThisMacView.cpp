/*
 * Builds the page that describes the computer: a header with picture, title and ring meters, and
 * below it rows of cards with facts. The views get functions that read the model's properties, so
 * the model is the one state they share. Showing the page or asking for a refresh has the model
 * read the facts, and until it holds sections a progress view stands in for both header and cards.
 */
#include "this-mac/views/AboutThisMacView.h"

#include "kit/Kit.h"
#include "this-mac/views/MacMeter.h"
#include "this-mac/views/PageProgress.h"

#include <QScreen>

namespace pelorin {

namespace {

using Kind = MacInfoSection::Kind;
using Meter = MacInfoModel::Meter;

QList<ScreenFacts> screens()
{
    // The model is handed this function rather than a finished list.
    QList<ScreenFacts> facts;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // QScreen gives the size in device-independent pixels, so the ratio must go along with it:
        // 1280 × 800 at a ratio of 2 means 2560 × 1600 pixels on the panel.
        facts.append({screen->model().isEmpty() ? screen->name() : screen->model(), screen->size(),
                      screen->devicePixelRatio(), screen->refreshRate()});
    }
    return facts;
}

CardHeader cardHeader(Kind kind, const QString& title)
{
    // There is no default case, so the compiler can warn when a new kind lacks a header. Without
    // its own case, such a kind would run into Q_UNREACHABLE, which is undefined behaviour.
    switch (kind) {
    case Kind::mac: return {title, "laptopcomputer", brandBlue};
    case Kind::system: return {title, "terminal", Tint::gray};
    case Kind::performance: return {title, "cpu", Tint::indigo};
    case Kind::storage: return {title, "internaldrive", Tint::orange};
    case Kind::displays: return {title, "display", Tint::blue};
    case Kind::battery: return {title, "battery.100percent", Tint::green};
    }
    Q_UNREACHABLE();
}

// A laptop for a machine with a battery, else a monitor on its stand.
View ComputerPicture(Value<bool> isPortable)
{
    const auto paint = [isPortable](QPainter& painter, const QRectF&) {
        const Tint metal{0xFFB9BEC9, 0xFF7D8492};
        // Coordinates are those of the 84 × 84 canvas. The laptop's bezel ends at 63, where its
        // base begins; the monitor's ends at 62, two units below the top of its neck at 60.
        const QRectF bezel = isPortable() ? QRectF(8, 16, 68, 47) : QRectF(2, 9, 80, 53);
        if (isPortable()) {
            Surface{metal, 2.5}.paint(painter, {0, 63, 84, 5});
        } else {
            Surface{metal.mixed(Tint::black, 0.12)}.paint(painter, {34, 60, 16, 13});
            Surface{metal, 2}.paint(painter, {25, 72, 34, 4});
        }
        // Painted after the stand, so that the bezel covers the top of the neck and no gap shows.
        Surface{{0xFF23262D, 0xFF0E1013}, 5, metal}.paint(painter, bezel);

        const QRectF screen = bezel.adjusted(3.5, 3.5, -3.5, -3.5);
        QLinearGradient wallpaper(screen.topLeft(), screen.bottomRight());
        wallpaper.setStops({{0, Tint::cyan.color()}, {0.55, brandBlue.color()}, {1, Tint::indigo.color()}});
        painter.setPen(Qt::NoPen);
        painter.setBrush(wallpaper);
        painter.drawRoundedRect(screen, 2, 2);
    };
    return Canvas{paint}.size(84, 84);
}

// The field is captured by reference, so it must outlive the view. The members of the page's model
// meet this.
View HeaderMeter(const QString& title, const QProperty<std::optional<Meter>>& field,
                 std::function<Tint(const Meter&)> tint)
{
    // The functions may be evaluated while the field is absent and the meter hidden, so an empty
    // Meter stands in for it.
    const auto meter = [&field] { return field.value().value_or(Meter()); };
    return MacMeter(
               title, [=] { return meter().fraction; }, [=] { return meter().detail; }, [=] { return tint(meter()); },
               [=] { return meter().charging ? "bolt.fill" : ""; })
        .visible([&field] { return field.value().has_value(); });
}

Tint batteryTint(const Meter& battery)
{
    // Exactly 0.2 is still green, and so is 0.15 while charging; 0.15 on battery power is red.
    return battery.fraction < 0.2 && !battery.charging ? Tint::red : Tint::green;
}

} // namespace

AboutThisMacView::AboutThisMacView(const QString& root) : Page(MacTool::device), m_model({screens, root})
{
    pageRefresh = {"Refresh Computer Info", [this] { m_model.refresh(); }};
    const auto facts = [this] {
        return Column{
            header(),
            Row{cards({Kind::mac}), cards({Kind::system})}.spacing(16).align(Align::fill),
            Row{cards({Kind::performance}), cards({Kind::storage, Kind::battery})}.spacing(16).align(Align::fill),
            cards({Kind::displays}),
        }
            .spacing(16);
    };
    // The choice depends on the sections alone. The cards are passed as a function too, not as a
    // finished view.
    setBody(ToolPage(standardPageWidth, {When{[this] { return m_model.sections.value().isEmpty(); },
                                              [] { return PageProgress("Reading this computer…"); }, facts}}));
}

void AboutThisMacView::showEvent(QShowEvent*)
{
    // The constructor starts no reading, so this is what fills the page at first. Each later show
    // event reads the facts again.
    m_model.refresh();
}

View AboutThisMacView::header() const
{
    // A title of 24 characters keeps the large font; from 25 on it gets the smaller one.
    const auto titleFont = [this] { return (m_model.title.value().size() > 24 ? Font{20} : Font::largeTitle).bold(); };
    return Row{
        ComputerPicture([this] { return m_model.battery.value().has_value(); }),
        Column{
            Text{m_model.title, titleFont},
            Text{m_model.subtitle, Font::callout, Tint::secondary}.lineLimit(2),
        }
            .spacing(4)
            .fillWidth(),
        Row{
            HeaderMeter("Memory", m_model.memory, [](const Meter&) { return Tint::indigo; }),
            HeaderMeter("Storage", m_model.storage, [](const Meter&) { return Tint::orange; }),
            HeaderMeter("Battery", m_model.battery, batteryTint),
        }
            .spacing(22),
    }
        .spacing(20)
        .padding(20)
        .glassCard();
}

View AboutThisMacView::cards(const QList<Kind>& kinds) const
{
    const auto section = [this](Kind kind) {
        // The local copy keeps the iterator valid until the section has been copied out. A kind
        // that isn't in the list gives an empty section, whose lack of rows hides the card.
        const QList<MacInfoSection> sections = m_model.sections;
        const auto found = std::ranges::find(sections, kind, &MacInfoSection::kind);
        return found == sections.end() ? MacInfoSection() : *found;
    };
    Column column;
    for (const Kind kind : kinds) {
        // The title is taken once, as the card is built, while the rows and the visibility are
        // looked up anew at each evaluation.
        column.add(Card(cardHeader(kind, section(kind).title), {KVRows([=] { return section(kind).rows; })})
                       .fillHeight()
                       .visible([=] { return !section(kind).rows.isEmpty(); }));
    }
    // The cards stretch to the height of their row, but must not stretch the row to that of the window.
    column.widget()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    return column.spacing(16);
}

} // namespace pelorin
