/*
 * Calculates the properties of a network from an address with a prefix and shows them as rows. The
 * constructor and the search field both go through calculate(), which sets m_rows and m_error, and
 * content() chooses between error, invitation and result from those two.
 */
#include "diagnostics/views/SubnetView.h"

#include "diagnostics/Subnet.h"
#include "kit/Kit.h"

namespace pelorin {

namespace {

View invitation()
{
    return EmptyHint{.symbol = symbol(MacTool::subnet),
                     .title = "Calculate a subnet",
                     .message = "Enter an address with a prefix.",
                     .tool = MacTool::subnet,
                     .examples = {"192.168.1.10/24", "10.0.0.0/8", "2001:db8::/48"}};
}

} // namespace

SubnetView::SubnetView(const std::optional<QString>& initialQuery, const QStringList& ownAddresses)
    : Page(MacTool::subnet), m_query(initialQuery.value_or(""))
{
    if (m_query.value().isEmpty() && !ownAddresses.isEmpty())
        m_query = ownAddresses.first() + "/24";
    if (!m_query.value().isEmpty())
        calculate();
    // Named for what it takes; the example stays its description.
    setToolbar({SearchField("192.168.1.10/24 or 2001:db8::/48", m_query, [this] { calculate(); })
                    .width(320)
                    .accessibilityLabel("Address or network")});
    setBody(ToolPage(standardPageWidth, {content()}));
}

void SubnetView::calculate()
{
    try {
        // If parse throws, the assignment does not happen and the old rows are still there, so the
        // handler has to empty them.
        m_rows = Subnet::parse(trimmedOfSpaces(m_query));
        m_error = std::nullopt;
    } catch (const Subnet::Invalid& invalid) {
        m_rows = QList<InfoRow>();
        m_error = invalid.errorDescription();
    }
}

View SubnetView::content()
{
    // The error is tested first, because the rows are empty after a failure too and would
    // otherwise bring up the invitation.
    return Switch{[this] { return m_error.value(); },
                  [this](const std::optional<QString>& error) -> View {
                      if (error)
                          return EmptyHint{"exclamationmark.triangle", "Not a valid network", *error};
                      return When{[this] { return m_rows.value().isEmpty(); }, invitation,
                                  [this] { return resultCard(); }};
                  }};
}

View SubnetView::resultCard()
{
    return Card({m_query, symbol(MacTool::subnet), Tint::blue.mixed(Tint::mint, 0.4)},
                {KVRows(m_rows, {.mono = true})});
}

} // namespace pelorin
