/*
 * Shows the phase of an UpdateChecker as a dialog and turns its buttons into calls on that
 * checker. The window keeps no update state of its own: title, subtitle, notes, progress and
 * buttons are worked out from the phase whenever they are asked for. The kind of the phase picks
 * the texts, and its route refines them, since it decides whether the update replaces the copy,
 * goes to the system's installer or is saved. Closing the window just clears isPresented, and a
 * running update goes on.
 */
#include "updater/views/UpdateSheet.h"

#include "core/Endpoint.h"
#include "kit/Kit.h"
#include "updater/ReleaseNotes.h"

#include <QAccessibleEvent>
#include <QDir>
#include <QFileInfo>

namespace pelorin {

namespace {

using Kind = UpdateChecker::Phase::Kind;
using Route = UpdateChecker::Route;

// On a line of its own, where it is not broken. A name that Downloads made free, "pelorin_1.0.0-8_all 2.deb", is
// quoted; names are plain, with no quote in them.
QString aptCommand(const QString& package)
{
    // The "./" makes apt take the argument for a file; a bare name would be looked up among the
    // packages it knows.
    return package.contains(' ') ? "sudo apt install './" + package + "'" : "sudo apt install ./" + package;
}

// Where a package's name is shown, it is the one a command can take.
QString packageName(const UpdateInfo& info)
{
    const QString name = info.debianPackage ? info.debianPackage->downloadURL.fileName() : QString();
    // The name comes from the manifest and ends up in a command to be typed. It must begin with a
    // letter, digit or underscore, so it cannot pass for an option; "a;b.deb" or "-x.deb" is shown
    // as "pelorin.deb".
    static const QRegularExpression plain(R"(\A\w[\w.+-]{0,99}\.deb\z)");
    return plain.match(name).hasMatch() ? name : "pelorin.deb";
}

bool isSaving(Route route)
{
    return route == Route::saveImage || route == Route::savePackage;
}

View NoteLabel(const QString& note)
{
    return Row{Symbol{"checkmark.circle.fill", 12, Tint::green}.size(12, 17), Text{note}.fillWidth()}.align(Align::top);
}

View ReleaseNotes(const QStringList& notes)
{
    const QStringList shown = shownNotes(notes);
    // Tested after the notes have been cleaned, so that blank ones do not leave a card with a
    // heading and nothing below it.
    if (shown.isEmpty())
        return {};
    Column list;
    for (const QString& note : shown)
        list.add(NoteLabel(note));
    return Column{Text{"What's new", Font::headline}, ScrollView{list.spacing(6)}.fitContent(320)}
        .spacing(6)
        .padding(14)
        .fillWidth()
        .glassCard(12);
}

// The label is fixed text or a function: the download passes a function to show its percentage,
// the install a plain string.
View Progress(Value<QString> label, View bar)
{
    return Column{Text{std::move(label), Font::caption, Tint::secondary}, bar}.spacing(6);
}

} // namespace

UpdateSheet::UpdateSheet(UpdateChecker& updater) : Window(Qt::Dialog), updater(updater)
{
    // These closures live on in the content after the constructor has returned and refer to the
    // updater itself, which must therefore outlive the window.
    const auto is = [&updater](Kind kind) { return [&updater, kind] { return updater.phase.value().kind == kind; }; };
    // Runs from 0 to 1. The label cuts the percentage to a whole number, so 0.999 reads 99% and
    // 100% waits for the end.
    const auto fraction = [&updater] { return updater.phase.value().fraction; };
    // The only button outside an offer, so it takes both shortcuts. It is disabled while a check
    // runs.
    const auto okButton = [&updater] {
        return Button{"OK", [&updater] { updater.isPresented = false; }, prominent}
            .shortcut(defaultAction + cancelAction)
            .enabled([&updater] { return updater.phase.value().kind != Kind::checking; })
            .minWidth(76)
            .aligned(Align::trailing);
    };

    setWindowTitle("Software Update");
    // A dialog to assistive technology, which says its message when it opens and when the message changes.
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(windowTitle());
    const auto tellMessage = [this] {
        const QString message = title() + ". " + subtitle();
        // The phase changes with each step of a download while the message stays the same. Without
        // this test, assistive technology would be told of it again and again.
        if (message == accessibleDescription())
            return;
        setAccessibleDescription(message);
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    };
    // The notifier below reports changes alone, so the first message has to be set by hand.
    tellMessage();
    // The notifier ends its subscription when it is destroyed, so it is kept in a member.
    m_messageWatch = updater.phase.addNotifier(tellMessage);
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
        Switch{[&updater] {
                   // Notes belong to the offer; in other phases the empty list leaves the space
                   // out.
                   const UpdateChecker::Phase& phase = updater.phase.value();
                   return phase.kind == Kind::available ? phase.info.notes.value_or(QStringList()) : QStringList();
               },
               ReleaseNotes},
        Progress([fraction] { return QString("Downloading… %1%").arg(int(fraction() * 100)); }, ProgressBar(fraction))
            .visible(is(Kind::downloading)),
        Progress("Installing…", IndeterminateBar()).visible(is(Kind::installing)),
        // The buttons follow the route as well, which a later check may change.
        Switch{[&updater] {
                   // Routes count from 0, so -1 is free to mean that there is no offer. An
                   // available savePackage gives 3 and the offer's buttons; once it downloads, the
                   // value is -1 and the OK button takes their place.
                   return updater.phase.value().kind == Kind::available ? int(updater.phase.value().route) : -1;
               },
               [this, okButton](int route) { return route < 0 ? View(okButton()) : offerButtons(); }},
    }
                   .spacing(16)
                   .align(Align::fill)
                   .padding(22));
    fitToContent(440);
}

QString UpdateSheet::title() const
{
    const UpdateChecker::Phase& phase = updater.phase.value();
    switch (phase.kind) {
    case Kind::available: return "Pelorin " + phase.info.version + " is available";
    case Kind::downloading: return "Downloading update";
    case Kind::failed:
        // A failed check has no route of its own, so it is sorted out before the route is looked
        // at.
        if (phase.step == UpdateChecker::Phase::Step::check)
            return "Update check failed";
        return isSaving(phase.route) ? "The update couldn't be saved" : "The update couldn't be installed";
    case Kind::idle:
    case Kind::checking: return "Checking for updates…";
    case Kind::upToDate: return "You're up to date";
    case Kind::installing: return "Installing update";
    case Kind::saved: return "Update saved to Downloads";
    case Kind::installed: return "Pelorin " + phase.info.version + " is installed";
    }
    // Reaching this is undefined behaviour. The switches have no default, so a new kind or route
    // needs a case in each of them.
    Q_UNREACHABLE();
}

QString UpdateSheet::subtitle() const
{
    const UpdateChecker::Phase& phase = updater.phase.value();
    switch (phase.kind) {
    case Kind::available: return "You have " + currentVersion() + ". " + offerText();
    case Kind::downloading:
    case Kind::installing: return progressText();
    // The message is shown as it was built by the checker, prefix included.
    case Kind::failed: return phase.message;
    case Kind::upToDate: return "Pelorin " + currentVersion() + " is the latest version.";
    case Kind::idle:
    case Kind::checking: return "Contacting " + host(Endpoint::updates) + "…";
    case Kind::saved: return savedText();
    case Kind::installed: return "It takes effect when Pelorin is next opened.";
    }
    Q_UNREACHABLE();
}

// Where no file manager shows the file, it is said where it is.
QString UpdateSheet::savedText() const
{
    const UpdateChecker::Phase& phase = updater.phase.value();
    // The slash keeps a neighbouring folder from matching: with the home /home/me,
    // "/home/me/Downloads/a.deb" becomes "~/Downloads/a.deb", while "/home/me2/a.deb" stays whole.
    const QString home = QDir::homePath() + '/';
    const QString path = phase.message.startsWith(home) ? "~/" + phase.message.sliced(home.size()) : phase.message;
    const QString where = phase.isShown ? "The file manager shows it." : "It is saved as “" + path + "”.";
    // A saved package needs a command to install it; a saved image is just located.
    if (phase.route != Route::savePackage)
        return where;
    // Uses the name of the file as it was saved, which can differ from the one in the offer if
    // that was already taken in Downloads.
    return where + " To install it, open a terminal in Downloads and type:\n" +
           aptCommand(QFileInfo(phase.message).fileName());
}

QString UpdateSheet::actionTitle() const
{
    switch (updater.phase.value().route) {
    case Route::replace:
    case Route::installPackage: return "Download & Install";
    case Route::saveImage:
    case Route::savePackage: return "Download to Downloads";
    // The empty title tells offerButtons that there is nothing to download.
    case Route::elsewhere: return {};
    }
    Q_UNREACHABLE();
}

// Said before the button is pressed, so that nobody waits for what will not happen.
QString UpdateSheet::offerText() const
{
    switch (updater.phase.value().route) {
    case Route::replace: return "Pelorin installs the update and reopens by itself.";
    case Route::saveImage:
        return "This copy can't replace itself: the verified update will be saved to Downloads and shown in the file "
               "manager.";
    case Route::installPackage:
        return "The verified Debian package goes to the system's installer, which asks for an administrator's "
               "password.";
    // The file does not exist yet, so the command is built from the name in the package's URL.
    case Route::savePackage:
        return "The verified Debian package will be saved to Downloads and shown in the file manager, to be "
               "installed in a terminal with:\n" +
               aptCommand(packageName(updater.phase.value().info));
    case Route::elsewhere:
        return "This copy was installed as a Debian package, and this release comes without one. Get it from https://" +
               host(Endpoint::website) + ".";
    }
    Q_UNREACHABLE();
}

QString UpdateSheet::progressText() const
{
    switch (updater.phase.value().route) {
    case Route::replace: return "Pelorin will reopen when the update is installed.";
    case Route::saveImage:
    case Route::savePackage: return "The verified update will be saved to Downloads.";
    case Route::installPackage:
    // downloadAndInstall starts nothing for elsewhere; the case is here to complete the switch.
    case Route::elsewhere: return "The system's installer may ask for an administrator's password.";
    }
    Q_UNREACHABLE();
}

// Otherwise the window, closed by its frame, would count as shown and never open again.
void UpdateSheet::closeEvent(QCloseEvent*)
{
    // The phase is left alone, so the window shows the current state when it is opened again.
    updater.isPresented = false;
}

View UpdateSheet::offerButtons()
{
    const QString action = actionTitle();
    // Here OK just closes the window and takes both shortcuts.
    if (action.isEmpty())
        return Row{
            // The release is read from the phase when the button is pressed, so no copy of it can
            // grow old in the handler.
            Button{"Skip This Version", [this] { updater.skip(updater.phase.value().info); }},
            Spacer{},
            Button{"OK", [this] { updater.isPresented = false; }, prominent}.shortcut(defaultAction + cancelAction),
        };
    // The cancel shortcut belongs to Later, which leaves the build on offer for the next check. On
    // Skip, a stray key press would hide it from automatic checks.
    return Row{
        Button{"Skip This Version", [this] { updater.skip(updater.phase.value().info); }},
        Spacer{},
        Button{"Later", [this] { updater.isPresented = false; }}.shortcut(cancelAction),
        Button{action, [this] { updater.downloadAndInstall(updater.phase.value().info); }, prominent}.shortcut(
            defaultAction),
    };
}

} // namespace pelorin
