/*
 * Builds the card that lists a domain's subdomains, with buttons that copy their names. The
 * closures hold the report by reference and read it when they run, not when the card is built, so
 * the report must outlive the view. The card shows the table as soon as the list has an entry, and
 * otherwise a spinner or a note.
 */
#include "lookups/views/SubdomainsCard.h"

#include "kit/Kit.h"
#include "kit/Table.h"
#include "lookups/DomainReportText.h"

namespace pelorin {

namespace {

constexpr int rowHeight = 26;

enum class Names { all, live };

View copyButton(const QString& title, const DomainReportModel& report, Names wanted)
{
    const auto copy = [&report, wanted] {
        QStringList names;
        for (const auto& [name, state] : report.subdomains.value()) {
            if (wanted == Names::all || state.isLive())
                names.append(name);
        }
        copyToPasteboard(names.join('\n'));
    };
    return Button{title, copy, {.size = ButtonLook::Size::small}};
}

// The order must match the columns that table() declares: name, status, address.
QList<TableCell> cells(const Subdomain& entry)
{
    const auto& [name, state] = entry;
    return {
        {name}, {statusText(state), state.isLive() ? Tint::green : Tint::secondary}, {state.address, Tint::secondary}};
}

View table(const DomainReportModel& report)
{
    const auto rows = [&report] {
        QList<TableRow> result;
        // The name doubles as the row's id, and the copy handlers below join such names. Each
        // closure copies its entry, because a reference into the report's list could dangle once
        // that list changes.
        for (const Subdomain& entry : report.subdomains.value())
            result.append({.id = entry.name, .makeCells = [entry] { return cells(entry); }});
        return result;
    };
    const auto copy = [](const QStringList& names) { copyToPasteboard(names.join('\n')); };
    const View view = Table{{{"Subdomain"}, {"Status", 110}, {"Address", 150}}, rows}
                          .rowHeight(rowHeight)
                          .unstriped()
                          .multipleSelection()
                          .onCopy(copy)
                          .rowMenu([=](const QStringList& names) { return MenuItems{{"Copy", [=] { copy(names); }}}; })
                          .accessibilityLabel("Subdomains");
    // The table grows with its rows up to a limit: 3 rows give 3 * 26 + 34 = 112, while 15 rows
    // would give 424 and are held at 420.
    follow<int>(
        view.widget(), [&report] { return int(std::min<qsizetype>(report.subdomains->size() * rowHeight + 34, 420)); },
        [view](int height) { view.height(height); });
    return view;
}

} // namespace

View SubdomainsCard(const DomainReportModel& report)
{
    const auto list = [&report] {
        return Column{
            Row{Spacer{}, copyButton("Copy All", report, Names::all), copyButton("Copy Live", report, Names::live)}
                .padding(16, 0),
            table(report).padding(8, 0, 0, 0),
        };
    };
    // An empty list has two meanings, and subdomainsDone tells them apart: the search has ended
    // without a result, or it is still running.
    const auto noList = [&report] {
        return When{report.subdomainsDone,
                    [] { return Text{"No public subdomains found.", Font::body, Tint::secondary}.padding(16); },
                    [] { return Row{Spinner()}.padding(16); }};
    };
    return Card({[&report] { return subdomainsTitle(report); }, "square.stack.3d.up", Tint::purple},
                {When{[&report] { return !report.subdomains->isEmpty(); }, list, noList}});
}

} // namespace pelorin
