/*
 * Builds a card that compares what several resolvers answer for one domain and record type. The
 * constructor observes the domain and the stored type and runs the model's check with both. Each
 * row reads its own answer property together with the model's consensus, so a row can fill in
 * without waiting for the others. The header's control is bound to the same setting the observer
 * reads, so choosing a type is enough to start a new check.
 */
#include "lookups/views/DNSPropagationView.h"

#include "kit/Kit.h"

namespace pelorin {

namespace {

using Answer = DNSPropagation::Answer;
using Kind = Answer::Kind;

// The observer, the summary and the answer texts all read the record type from here, and a is its
// default.
const Setting<QString> type{"dnsPropagationType", "A"};

View statusIcon(const Answer& answer, const QStringList& consensus)
{
    constexpr int size = 15;
    const auto icon = [](const char* symbol, Tint tint) { return Symbol{symbol, size, tint}; };
    switch (answer.kind) {
    case Kind::loading: return Spinner(size);
    case Kind::none:
    case Kind::addressesOnly: return icon("minus.circle", Tint::secondary);
    case Kind::failed: return icon("xmark.octagon.fill", Tint::red);
    case Kind::values:
        // Lists are equal only with the same values in the same order, so {a, b} against {b, a}
        // gets the orange icon.
        if (answer.values == consensus)
            return icon("checkmark.circle.fill", Tint::green).accessibilityLabel("Agrees", QAccessible::Graphic);
        return icon("exclamationmark.triangle.fill", Tint::orange).accessibilityLabel("Differs", QAccessible::Graphic);
    }
    // Each Kind above returns from its case. A new Kind needs one too, because reaching this macro
    // is undefined behaviour in a release build.
    Q_UNREACHABLE();
}

View answerView(const Answer& answer, const QString& recordType)
{
    const QString text = answer.text(recordType);
    if (answer.kind != Kind::values)
        return Text{text, Font::body.monospaced(), Tint::secondary}.fillWidth();
    Row row{Text{text, Font::body.monospaced()}.lineLimit(4).fillWidth().copyOnClick(text)};
    // Tests whether a TTL is present, not its size: 0 still shows "TTL 0s", and without one the
    // row holds the values alone.
    if (answer.ttl) {
        Text ttl{QString("TTL %1s").arg(*answer.ttl), Font::caption, Tint::secondary};
        row.add(ttl.lineLimit(1).help("Seconds this resolver keeps the answer before asking again"));
    }
    return row.spacing(12);
}

MenuItems copyMenu(const QStringList& values)
{
    // Also guards values.first() below, which needs at least one element.
    if (values.isEmpty())
        return {};
    const auto copy = [values] {
        copyToPasteboard(values.join('\n'));
        CopyToast::shared().show(values.first());
    };
    return {{"Copy Values", copy, "doc.on.doc"}};
}

View disagreementNote()
{
    const Text note{"Different answers are normal for large sites that answer by location (CDNs). Right after a DNS "
                    "change, they show which resolvers still hold the old value.",
                    Font::caption, Tint::secondary};
    return Column{Divider{},
                  Row{Symbol{"info.circle", 12, Tint::secondary}.width(18), note}.spacing(12).padding(16, 10)}
        .spacing(0)
        .fillWidth();
}

} // namespace

DNSPropagationView::DNSPropagationView(Value<QString> domain)
{
    // The observer and the header's button share this action, so a manual check uses the current
    // domain and type.
    const auto check = [this, domain] { m_model.runCheck(domain(), type.value()); };
    observe(this, [domain] { return std::pair(domain(), type.value()); }, [check](const auto&) { check(); });

    Column content{header(check)};
    // The index pairs a resolver with the answer at the same position, so both sequences must keep
    // the same order and length. It goes up only after the divider has tested it.
    for (size_t index = 0; const auto& resolver : DNSPropagation::resolvers()) {
        content.add(Divider{index == 0 ? 0 : 16});
        content.add(resolverRow(resolver, m_model.answers[index++]));
    }
    content.add(When{[this] { return m_model.hasDisagreement(); }, disagreementNote});
    stack().append(content.spacing(0).glassCard().fillWidth().widget());
}

View DNSPropagationView::header(Action checkAgain)
{
    QList<std::pair<QString, Value<QString>>> types;
    for (const QString& name : DNSPropagation::recordTypes)
        types.append({name, name});
    return Row{
        Segmented(choices<QString>(type, types)).accessibilityLabel("Record", QAccessible::Grouping),
        Spacer{},
        Text{[this] { return m_model.summary(type.value()); }, Font::callout, Tint::secondary}.lineLimit(1),
        Button{"", "arrow.clockwise", std::move(checkAgain), borderless}
            .help("Ask every resolver again")
            .accessibilityLabel("Check Again"),
    }
        .padding(16);
}

// The lambdas below keep a reference to the answer, so it must outlive the row. It is an element
// of m_model, which belongs to this view.
View DNSPropagationView::resolverRow(const DNSPropagation::Resolver& resolver, const QProperty<Answer>& answer)
{
    // The consensus is part of the watched pair because a reply from another resolver can turn
    // this row's icon from green to orange.
    const Switch icon{[this, &answer] { return std::pair(answer.value(), m_model.consensus()); },
                      [](const auto& status) { return Overlay{statusIcon(status.first, status.second)}; }};
    Column name{
        Text{resolver.name, Font::body.semibold()}.lineLimit(1),
        Text{resolver.detail, Font::caption, Tint::secondary}.lineLimit(1),
    };
    const Switch reply{[&answer] { return std::pair(answer.value(), type.value()); },
                       [](const auto& shown) { return answerView(shown.first, shown.second); }};
    return Row{icon.width(18), name.spacing(1).width(150), reply}.spacing(12).padding(16, 10).contextMenu(
        [&answer] { return copyMenu(answer.value().values); });
}

} // namespace pelorin
