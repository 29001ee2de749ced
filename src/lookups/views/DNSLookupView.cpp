/*
 * Shows the DNS records of a domain as a table, or how far they have spread across resolvers. The
 * search field starts the model's lookup, and the outcome area shows a placeholder, a failure or
 * the result built from the loaded answer. A stored setting switches the result between the two
 * views. Helpers word what was left out of the answer, for the eye and for speech.
 */
#include "lookups/views/DNSLookupView.h"

#include "core/Strings.h"
#include "kit/Kit.h"
#include "kit/Table.h"
#include "lookups/views/DNSPropagationView.h"

namespace pelorin {

namespace {

// A stored setting, so the chosen view also applies to the next result.
const Setting<bool> propagation{"dnsShowPropagation", false};

View recordTable(const QList<DnsRecord>& records)
{
    QList<TableRow> rows;
    for (const DnsRecord& record : records) {
        // The record's id doubles as the row id, which is how a selection is traced back to its
        // records.
        rows.append({record.id.toString(),
                     {{record.type, Tint::primary, Font::body.semibold()},
                      {record.name, Tint::secondary},
                      {QString::number(record.ttl) + 's', Tint::secondary},
                      {record.data}}});
    }
    // Holds its own copy of the records, since it runs long after this function has returned.
    // Values are copied in the order of the answer, not of the selection, one per line.
    const auto copyValues = [records](const QStringList& ids) {
        QStringList values;
        for (const DnsRecord& record : records) {
            if (ids.contains(record.id.toString()))
                values.append(record.data);
        }
        copyToPasteboard(values.join('\n'));
    };
    return Table{{{"Type", 78}, {"Name", 180}, {"TTL", 86}, {.title = "Value", .lineLimit = 3}}, rows}
        .plain()
        .multipleSelection()
        .onCopy(copyValues)
        .rowMenu([=](const QStringList& ids) { return MenuItems{{"Copy Values", [=] { copyValues(ids); }}}; })
        .minHeight(480)
        .accessibilityLabel("Records")
        .padding(8, 8, 0, 8)
        .glassCard();
}

// Empty when the whole answer is shown.
QString leftOutText(const DnsAnswer& answer)
{
    QStringList notes;
    // Two separate limits can apply: whole records beyond the maximum, and long values cut short.
    // Each adds its own sentence. With 500 records kept and 20 dropped, the first reads "Showing
    // the first 500 records. The answer held 20 more, which are left out."
    if (answer.leftOut > 0) {
        notes.append("Showing the first " + groupedNumber(answer.records.size()) + " records. The answer held " +
                     groupedNumber(answer.leftOut) + " more, which are left out.");
    }
    const auto cut =
        std::ranges::count_if(answer.records, [](const DnsRecord& record) { return record.leftOutCharacters > 0; });
    // The total runs over all records: two values that lost 10 and 30 characters give "2 values
    // are cut off" and "leaving out 40".
    if (cut > 0) {
        qsizetype characters = 0;
        for (const DnsRecord& record : answer.records)
            characters += record.leftOutCharacters;
        notes.append((cut == 1 ? QString("One value is") : groupedNumber(cut) + " values are") + " cut off after " +
                     groupedNumber(longestDnsText) + " characters, leaving out " + groupedNumber(characters) + '.');
    }
    return notes.join(' ');
}

// "5 records: A, MX, TXT."
QString spokenRecords(const DnsAnswer& answer)
{
    QStringList types;
    for (const DnsRecord& record : answer.records) {
        // Each type is named once, in order of first appearance: A, A, MX is spoken as "3 records:
        // A, MX."
        if (!types.contains(record.type))
            types.append(record.type);
    }
    const qsizetype count = answer.records.size();
    const QString spoken = QString::number(count) + (count == 1 ? " record: " : " records: ") + types.join(", ") + '.';
    // Cut values alone are not spoken about. They are mentioned only when records were dropped
    // too, because leftOutText then returns both notes.
    return answer.leftOut > 0 ? spoken + ' ' + leftOutText(answer) : spoken;
}

} // namespace

DNSLookupView::DNSLookupView(const std::optional<QString>& initialQuery) : LookupPage(MacTool::dns)
{
    const Placeholders placeholders{
        .idle = {.symbol = "point.3.connected.trianglepath.dotted",
                 .title = "Look up DNS records",
                 .message = "A, AAAA, CNAME, MX, NS, TXT, SOA and CAA via encrypted DNS-over-HTTPS.",
                 .tool = MacTool::dns,
                 .examples = exampleDomains},
        .loading = "Resolving…",
        .failureTitle = "No records",
    };
    // The initial query is optional; the search action and the field work on the same model, so a
    // lookup reads what was typed.
    setSearch({domainPrompt, "Look Up DNS Again", m_model.query, [this] { m_model.lookUp(); }}, initialQuery);
    setBody(ToolPage(
        widePageWidth,
        {outcome(m_model, placeholders, [this](const auto& records) { return result(records); }, spokenRecords)}));
}

View DNSLookupView::result(const DnsAnswer& answer)
{
    const QString leftOut = leftOutText(answer);
    // Captures copies because the builder may run after the answer passed in by reference is gone.
    const auto records = [answer, leftOut] {
        const View table = recordTable(answer.records);
        // The note goes above the table, where it is seen without scrolling through the records.
        return leftOut.isEmpty() ? table
                                 : View(Column{Text{leftOut, Font::callout, Tint::secondary}, table}.spacing(8));
    };
    // The switch stands outside the When, so it stays in place while the content below it changes.
    // The propagation view gets the model's query and makes its own requests; the records view
    // uses the answer already loaded.
    return Column{
        Segmented(choices<bool>(propagation, {{false, "Records"}, {true, "Propagation"}}), 260)
            .accessibilityLabel("View", QAccessible::Grouping)
            .aligned(Align::center),
        When{[] { return propagation.value(); }, [this] { return new DNSPropagationView(m_model.query); }, records},
    }
        .spacing(16);
}

} // namespace pelorin
