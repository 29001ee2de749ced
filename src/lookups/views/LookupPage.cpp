/*
 * Connects a page's search to the toolbar and the Refresh command, and picks the view for a lookup
 * without a result.
 */
#include "lookups/views/LookupPage.h"

#include "kit/Kit.h"

namespace pelorin {

void LookupPage::setSearch(const Search& search, const std::optional<QString>& initialQuery)
{
    // The query is set first because submit takes no argument and the page's action reads the
    // bound value.
    if (initialQuery && !initialQuery->isEmpty()) {
        search.query.set(*initialQuery);
        search.submit();
    }
    setToolbar({search.accessory, SearchField(search.prompt, search.query, search.submit)});
    pageRefresh = {search.refreshTitle, search.submit};
}

View LookupPage::placeholder(const Placeholders& placeholders, LookupState state, const QString& message, Action retry)
{
    if (state == LookupState::idle)
        return placeholders.idle;
    if (state == LookupState::failed)
        return EmptyHint::failure(placeholders.failureTitle, message, std::move(retry));
    // Neither idle nor failed, so the lookup is still running.
    Column progress{Spinner(28), Text{placeholders.loading, Font::body, Tint::secondary}};
    return Overlay{progress.spacing(12).align(Align::center)}.fillWidth().minHeight(300);
}

} // namespace pelorin
