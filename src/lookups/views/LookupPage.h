#pragma once

#include "kit/Dynamic.h"
#include "kit/EmptyHint.h"
#include "kit/Page.h"
#include "lookups/LookupModel.h"

namespace pelorin {

// What the lookup pages share: a search field in the toolbar whose action is also the Refresh command, and the views
// of a lookup that has no result to show.
class LookupPage : public Page {
protected:
    using Page::Page;

    struct Search {
        QString prompt;
        QString refreshTitle;
        Binding<QString> query;
        Action submit;
        // In the toolbar, before the field.
        View accessory;
    };

    struct Placeholders {
        EmptyHint idle;
        QString loading;
        QString failureTitle;
    };

    // An initial query that is not empty is submitted at once.
    void setSearch(const Search&, const std::optional<QString>& initialQuery);

    // What a lookup finds is read out once it is there, in the words of `spoken`, and so is its failure.
    template <typename T, typename Build, typename Speak>
    static View outcome(LookupModel<T>& model, const Placeholders& placeholders, Build result, Speak spoken)
    {
        const Action retry = [&model] { model.lookUp(); };
        const View shown = Switch{[&model] { return model.state.value(); },
                                  [=](const Lookup<T>& lookup) {
                                      return lookup.result
                                                 ? View(result(*lookup.result))
                                                 : placeholder(placeholders, lookup.state, lookup.message, retry);
                                  }};
        announceChanges(shown.widget(),
                        [&model, spoken, title = placeholders.failureTitle]() -> std::optional<QString> {
                            const Lookup<T>& lookup = model.state.value();
                            if (lookup.result)
                                return spoken(*lookup.result);
                            if (lookup.state == LookupState::failed)
                                return title + ": " + lookup.message;
                            return std::nullopt;
                        });
        return shown;
    }

private:
    static View placeholder(const Placeholders&, LookupState, const QString& message, Action retry);
};

} // namespace pelorin
