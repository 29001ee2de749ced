#include "updater/views/UpdateSheet.h"

#include "core/Endpoint.h"
#include "kit/Kit.h"

namespace pelorin {

namespace {

using Kind = UpdateChecker::Phase::Kind;

View NoteLabel(const QString& note)
{
    return Row{Symbol{"checkmark.circle.fill", 12, Tint::green}.size(12, 17), Text{note}.fillWidth()}.align(Align::top);
}

View ReleaseNotes(const QStringList& notes)
{
    if (notes.isEmpty())
        return {};
    Column list;
    for (const QString& note : notes)
        list.add(NoteLabel(note));
    return Column{Text{"What's new", Font::headline}, ScrollView{list.spacing(6)}.fitContent(320)}
        .spacing(6)
        .padding(14)
        .fillWidth()
        .glassCard(12);
}

View Progress(Value<QString> label, View bar)
{
    return Column{Text{std::move(label), Font::caption, Tint::secondary}, bar}.spacing(6);
}

} // namespace

UpdateSheet::UpdateSheet(UpdateChecker& updater) : updater(updater)
{
    const auto is = [&updater](Kind kind) { return [&updater, kind] { return updater.phase.value().kind == kind; }; };
    const auto fraction = [&updater] { return updater.phase.value().fraction; };
    const auto okButton = [&updater] {
        return Button{"OK", [&updater] { updater.isPresented = false; }, prominent}
            .shortcut(defaultAction)
            .enabled([&updater] { return updater.phase.value().kind != Kind::checking; })
            .minWidth(76)
            .aligned(Align::trailing);
    };

    setWindowTitle("Software Update");
    setContent(Column{
        Row{
            AppIcon(56),
            Column{Text{[this] { return title(); }, Font::title3.bold()},
                   Text{[this] { return subtitle(); }, Font::body, Tint::secondary}}
                .spacing(4)
                .fillWidth(),
        }
            .spacing(14)
            .align(Align::top),
        Switch{[&updater] { return updater.phase.value().info.notes.value_or(QStringList()); }, ReleaseNotes},
        Progress([fraction] { return QString("Downloading… %1%").arg(int(fraction() * 100)); }, ProgressBar(fraction))
            .visible(is(Kind::downloading)),
        Progress("Installing…", IndeterminateBar()).visible(is(Kind::installing)),
        When{is(Kind::available), [this] { return offerButtons(); }, okButton},
    }
                   .spacing(16)
                   .align(Align::fill)
                   .padding(22));
    fitToContent(440);
}

QString UpdateSheet::title() const
{
    switch (updater.phase.value().kind) {
    case Kind::available: return "Pelorin " + updater.phase.value().info.version + " is available";
    case Kind::downloading: return "Downloading update";
    case Kind::failed: return "Update check failed";
    case Kind::idle:
    case Kind::checking: return "Checking for updates…";
    case Kind::upToDate: return "You're up to date";
    case Kind::installing: return "Installing update";
    }
    Q_UNREACHABLE();
}

QString UpdateSheet::subtitle() const
{
    switch (updater.phase.value().kind) {
    case Kind::available:
        return "You have " + currentVersion() + ". Pelorin installs the update and reopens by itself.";
    case Kind::downloading:
    case Kind::installing: return "Pelorin will reopen when the update is installed.";
    case Kind::failed: return updater.phase.value().message;
    case Kind::upToDate: return "Pelorin " + currentVersion() + " is the latest version.";
    case Kind::idle:
    case Kind::checking: return "Contacting " + host(Endpoint::updates) + "…";
    }
    Q_UNREACHABLE();
}

// Otherwise the window, closed by its frame, would count as shown and never open again.
void UpdateSheet::closeEvent(QCloseEvent*)
{
    updater.isPresented = false;
}

View UpdateSheet::offerButtons()
{
    return Row{
        Button{"Skip This Version", [this] { updater.skip(updater.phase.value().info); }},
        Spacer{},
        Button{"Later", [this] { updater.isPresented = false; }}.shortcut(cancelAction),
        Button{"Download & Install", [this] { updater.downloadAndInstall(updater.phase.value().info); }, prominent}
            .shortcut(defaultAction),
    };
}

} // namespace pelorin
