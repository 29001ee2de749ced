/*
 * Fills a lookup page with a WHOIS search and the record it returns. The constructor hands the
 * search field and the outcome to the base page. For a record, result() builds the cards and
 * spokenRecord() the matching text.
 */
#include "lookups/views/WhoisLookupView.h"

#include "kit/Kit.h"
#include "kit/SelectableText.h"

namespace pelorin {

namespace {

// The registration's rows, or the start of the raw record when the registry has no structured data.
QString spokenRecord(const WhoisRecord& record)
{
    constexpr qsizetype longestRaw = 300;
    QStringList rows;
    for (const InfoRow& row : record.rows.value_or(QList<InfoRow>()))
        rows.append(row.title + ": " + row.value);
    if (!rows.isEmpty())
        return rows.join(". ") + '.';
    // Whitespace is collapsed before the cut, so that the indentation and blank lines of a raw
    // record don't use up the 300 characters.
    return "Raw WHOIS record: " + record.raw.value_or("").simplified().left(longestRaw);
}

} // namespace

WhoisLookupView::WhoisLookupView(const std::optional<QString>& initialQuery) : LookupPage(MacTool::whois)
{
    const Placeholders placeholders{
        .idle = {.symbol = "doc.text.magnifyingglass",
                 .title = "Look up a domain",
                 .message = "Registrar, important dates, status and name servers from official registry data.",
                 .tool = MacTool::whois,
                 .examples = exampleDomains},
        .loading = "Asking the registry…",
        .failureTitle = "No WHOIS data",
    };
    // The base class is constructed before m_model exists, so the search and the body can only be
    // set here, in the constructor's body.
    setSearch({domainPrompt, "Look Up WHOIS Again", m_model.query, [this] { m_model.lookUp(); }}, initialQuery);
    setBody(ToolPage(
        standardPageWidth,
        {outcome(m_model, placeholders, [this](const WhoisRecord& record) { return result(record); }, spokenRecord)}));
}

View WhoisLookupView::result(const WhoisRecord& record)
{
    // The two parts are independent: a record may give both cards, either one, or none.
    Column cards;
    if (record.rows)
        cards.add(Card({"Registration", "building.columns", Tint::indigo}, {KVRows(*record.rows)}));
    if (record.raw)
        cards.add(Card({"Raw WHOIS Record", "text.alignleft", Tint::gray}, {rawRecord(*record.raw)}));
    return cards.spacing(16);
}

View WhoisLookupView::rawRecord(const QString& text)
{
    // Title and symbol are functions of m_showRaw, so one button serves both states. The flag
    // belongs to the view and not to the card, so it keeps its value when another record is drawn.
    const Button disclosure{[this] { return m_showRaw ? "Hide" : "Show"; },
                            [this] { return m_showRaw ? "chevron.down" : "chevron.right"; },
                            [this] { m_showRaw = !m_showRaw; }, borderless};
    // The text is captured by value, since the closure can run after the parameter's reference has
    // ended.
    const When record{m_showRaw, [text] {
                          return SelectableText(text, Font::caption.monospaced(), Tint::primary).padding(6, 6, 6, 0);
                      }};
    return Column{disclosure, record}.spacing(0).padding(10, 0, 10, 8);
}

} // namespace pelorin
