/*
 * Shows the results of the security checks: a verdict with a count, a card with a row for each
 * protection, and a footnote. The model runs the checks when the page is shown, when the
 * application becomes active again and on request, and the views read its items. The same texts
 * serve the screen and the screen reader, so that both tell the same thing.
 */
#include "this-mac/views/SecurityCheckView.h"

#include "kit/Kit.h"
#include "this-mac/views/PageProgress.h"

#include <QGuiApplication>

namespace pelorin {

namespace {

using Link = SecurityItem::Link;

void open(const Link& link)
{
    // Link has just these two alternatives. With a third, std::get would throw here for want of a
    // branch.
    if (const auto* guide = std::get_if<QUrl>(&link))
        DesktopApplications::openURL(*guide);
    else
        DesktopApplications::open(std::get<DesktopTarget>(link));
}

View StatusSymbol(std::optional<bool> ok)
{
    const auto status = [](const char* name, Tint tint, const char* label) {
        return Symbol{name, 17, tint}.accessibilityLabel(label, QAccessible::Graphic);
    };
    // An absent state must be handled before the dereference below, and gets a symbol of its own
    // rather than passing for "Off".
    if (!ok)
        return status("questionmark.circle", Tint::secondary, "Undetermined");
    return *ok ? status("checkmark.circle.fill", Tint::green, "On")
               : status("exclamationmark.circle.fill", Tint::orange, "Off");
}

bool isWellProtected(const SecurityModel& model)
{
    return model.passedCount() == model.items.value().size();
}

QString verdictText(const SecurityModel& model)
{
    return isWellProtected(model) ? "This computer is well protected" : "Some protections are off";
}

// "0 of 5 protections on"
QString protectionsText(const SecurityModel& model)
{
    return QString("%1 of %2 protections on").arg(model.passedCount()).arg(model.items.value().size());
}

QString headline(const SecurityModel& model)
{
    return verdictText(model) + ", " + protectionsText(model);
}

QString stateText(std::optional<bool> ok)
{
    return !ok ? "Undetermined" : *ok ? "On" : "Off";
}

View SecurityRow(const SecurityItem& item)
{
    // As a row that opens the settings reads: its texts and then its state, which a detail such as "Off. Unsigned boot
    // loaders…" already begins with.
    const QString state = stateText(item.ok);
    // A detail "Off. Unsigned boot loaders…" is spoken without a second "Off"; one that doesn't
    // begin with its state gets it appended. The full stop belongs to the comparison, or a detail
    // beginning with "Only" would match "On".
    const QString spoken =
        item.title + ", " + item.detail + (item.detail.startsWith(state + '.') ? QString() : ", " + state);
    Row content{
        Symbol{item.symbol, 16, Tint::secondary}.width(22),
        Column{Text{item.title, Font::body.medium()}, Text{item.detail, Font::callout, Tint::secondary}}
            .spacing(2)
            .fillWidth(),
        StatusSymbol(item.ok),
    };
    constexpr int chevronSize = 11;
    // A row without a link still gets a chevron, in a clear tint, so that its state symbol lines
    // up with those of the rows that have one.
    if (!item.settingsURL)
        return content.add(Symbol{"chevron.right", chevronSize, Tint::clear})
            .spacing(12)
            .padding(16, 8)
            .reachable(spoken);

    const Link link = *item.settingsURL;
    const View row = content.spacing(12).padding(16, 8).onTap([link] { open(link); }, {Tint::primary.opacity(0.05), 8});
    // The cast is unchecked and relies on onTap() making the row's widget a Pressable. The chevron
    // is added only now because its tint reads the hover state of that widget, which doesn't exist
    // earlier.
    const auto& hovering = static_cast<Pressable*>(row.widget())->isHovered;
    content.add(
        Symbol{"chevron.right", chevronSize, [&hovering] { return hovering ? Tint::secondary : Tint::tertiary; }});
    return row.help(linkHelp(item)).accessibilityLabel(spoken);
}

} // namespace

SecurityCheckView::SecurityCheckView(const QString& root) : Page(MacTool::security), m_model(root)
{
    pageRefresh = {"Run Security Check Again", [this] { m_model.run(); }};
    // Whoever comes back from the settings sees the change at once.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // A hidden page needs no run here, as showEvent() starts one when it appears. Should both
        // come close together, the newer run replaces the older.
        if (state == Qt::ApplicationActive && isVisible())
            m_model.run();
    });

    const auto results = [this] {
        const auto footnote = [this] { return footnoteText(m_model.systemName, m_model.items); };
        return Column{summary(), protections(), Text{footnote, Font::caption, Tint::secondary}.padding(4, 0)}.spacing(
            16);
    };
    setBody(ToolPage(standardPageWidth, {When{[this] { return m_model.items.value().isEmpty(); },
                                              [] { return PageProgress("Checking…"); }, results}}));
    // Gives nothing to announce while there are no items, so that no verdict is spoken about an
    // empty list.
    announceChanges(this, [this]() -> std::optional<QString> {
        return m_model.items.value().isEmpty() ? std::nullopt : std::optional(headline(m_model) + '.');
    });
}

void SecurityCheckView::showEvent(QShowEvent*)
{
    // The constructor starts no run, so the first results come from here.
    m_model.run();
}

View SecurityCheckView::summary() const
{
    const auto allPassed = [this] { return isWellProtected(m_model); };
    const auto count = [this] { return protectionsText(m_model); };
    // The symbol and the texts are functions of the model, so the card can be built once and still
    // follow later runs. To a screen reader it is one element that reads the headline.
    return Row{
        Symbol{[=] { return allPassed() ? "checkmark.shield.fill" : "exclamationmark.shield.fill"; }, 44,
               [=] { return allPassed() ? Tint::green : Tint::orange; }},
        Column{
            Text{[this] { return verdictText(m_model); }, Font::title2.bold()},
            Text{count, Font::body, Tint::secondary},
        }
            .spacing(4),
        Spacer{},
    }
        .spacing(18)
        .padding(22)
        .reachable([this] { return headline(m_model); })
        .glassCard();
}

View SecurityCheckView::protections() const
{
    const auto row = [this](const SecurityItem& item) {
        // Compares whole items by value, so the items must differ from one another for the last
        // row alone to go without a divider.
        const bool isLast = item == m_model.items.value().last();
        return Column{SecurityRow(item), isLast ? View() : Divider{50}}.spacing(0).align(Align::fill);
    };
    return Card({"Protections", "shield.lefthalf.filled", Tint::purple},
                {ForEach{[this] { return m_model.items.value(); }, row}.align(Align::fill)});
}

} // namespace pelorin
