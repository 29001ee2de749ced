/*
 * Fake root trees, built from tables of relative paths and contents, are put before the protection
 * checks, and the verdicts are compared at three levels. The Protections functions are called
 * directly for their raw output, SecurityModel is run for its items, and SecurityCheckView is
 * staged for the texts and links that the user gets. Small tables are joined with + into larger
 * machines, so a case states just what differs. A verdict has three values, and much of the
 * testing is about keeping "undetermined" apart from "off".
 */
#include "platform/Protections.h"
#include "support/FakePrograms.h"
#include "support/Stage.h"
#include "this-mac/views/SecurityCheckView.h"

#include <QTextDocument>

using namespace pelorin;
using namespace testing;

namespace {

using Table = FakeRoot::Table;

// An efivars file starts with four bytes of attributes, here each 6, and the variable's data
// follows. The value is therefore the fifth byte, and it is the number 0 or 1, not the character
// '0' or '1'.
Table secureBoot(char value)
{
    return {{"sys/firmware/efi/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c", QByteArray(4, 6) + value}};
}

// The number is the root's major:minor, and what follows " - " is its file system and source. With
// "254:1" the root is dm-1, an LVM volume without encryption of its own, whose slave dm-0 is
// CRYPT-LUKS2, so the disk counts as encrypted. The second mount, /boot on plain sda1, is there in
// each case and must not decide the answer.
Table mountedRoot(const QByteArray& number, const QByteArray& typeAndSource)
{
    // A key that ends in a slash stands for a folder, and its value lists the files in it as
    // path=content, separated by "|".
    return {{"proc/self/mountinfo", "22 1 " + number + " / / rw shared:1 - " + typeAndSource +
                                        " rw\n23 22 8:1 / /boot rw - ext4 /dev/sda1 rw\n"},
            {"sys/class/block/", "sda1/dev=8:1|dm-0/dev=254:0|dm-0/dm/name=vault|dm-0/dm/uuid=CRYPT-LUKS2-1|"
                                 "dm-1/dev=254:1|dm-1/dm/uuid=LVM-1|dm-1/slaves/dm-0/dm/uuid=CRYPT-LUKS2-1|"
                                 "dm-2/dev=254:2|dm-2/dm/uuid=CRYPT-VERITY-1|dm-2/slaves/sda1/dev=8:1"}};
}

// The settings go into 99local, which is read after 20auto-upgrades and so can override its "1".
// The "0" in 30old.bak must be passed over because of its extension: if it counted, the cases that
// expect updates to be on would fail.
Table apt(const QByteArray& settings)
{
    return {{"usr/bin/unattended-upgrade", ""},
            {"etc/apt/apt.conf.d/20auto-upgrades", "APT::Periodic::Unattended-Upgrade \"1\";\n"},
            {"etc/apt/apt.conf.d/30old.bak", "APT::Periodic::Unattended-Upgrade \"0\";\n"},
            {"etc/apt/apt.conf.d/99local", settings}};
}

// This says only that the module is enabled. Without a list of profiles or an active service the
// verdict stays undetermined.
const Table appArmor{{"sys/module/apparmor/parameters/enabled", "Y\n"}};
const QString profiles = "sys/kernel/security/apparmor/policy/profiles/";
const Table ufwEnabled{{"etc/ufw/ufw.conf", "# Set to yes\nENABLED=yes\n"}};
// Built from the constants above, which are initialised in the order they are defined in, so it
// has to stay below them. Each of the five protections is on here.
const Table protectedMachine = secureBoot(1) + appArmor + Table{{profiles, "man.1/mode=enforce"}} +
                               mountedRoot("254:1", "ext4 /dev/mapper/root") + ufwEnabled + apt("");

// The tool tip is parsed as HTML and read back as plain text, so that expectations hold the words
// without the markup.
QString toolTipOf(QWidget* widget)
{
    QTextDocument document;
    document.setHtml(widget->toolTip());
    return document.toPlainText();
}

QStringList outcomes(const Table& files)
{
    const FakeRoot root(files);
    SecurityModel model(root.path());
    wait(model.run());
    QStringList lines;
    // The verdict is an optional bool, so !item.ok asks whether there is none, not whether it is
    // false. That has to be asked first, as *item.ok may not be read when empty. A verdict of
    // false on the firewall gives "Firewall off".
    for (const SecurityItem& item : model.items.value())
        lines.append(item.title + (!item.ok ? " undetermined" : *item.ok ? " on" : " off"));
    return lines;
}

} // namespace

TEST(Security, ReadsEachProtectionFromItsFiles)
{
    // ACPI tables without an EFI folder mean no Secure Boot, while an EFI folder without the
    // variable leaves it open. In lockdown the bracketed mode is the active one. Root 0:31 matches
    // no block device, so it is found by its source, as vault is the name of dm-0. Verity on 254:2
    // isn't encryption, and zfs gives nothing to go by. The last case drops the first entry, the
    // unattended-upgrade program, so the "1" in the settings has nothing to run it.
    const std::pair<Table, const char*> cases[] = {
        {secureBoot(1), "Secure Boot on"},
        {secureBoot(0), "Secure Boot off"},
        {{{"sys/firmware/acpi/", "tables="}}, "Secure Boot off"},
        {{{"sys/firmware/efi/", "systab="}}, "Secure Boot undetermined"},
        {secureBoot(0) + Table{{"sys/kernel/security/lockdown", "none [integrity]"}}, "Kernel lockdown on"},
        {secureBoot(0) + Table{{"sys/kernel/security/lockdown", "[none] integrity"}}, "Secure Boot off"},
        {appArmor + Table{{profiles, "a.1/mode=complain|b.2/mode=enforce"}}, "AppArmor on"},
        {appArmor + Table{{profiles, "a.1/mode=complain"}}, "AppArmor off"},
        {appArmor, "AppArmor undetermined"},
        {{{"sys/module/apparmor/parameters/enabled", "N"}}, "AppArmor or SELinux off"},
        {{{"sys/fs/selinux/enforce", "1"}}, "SELinux on"},
        {{{"sys/fs/selinux/enforce", "0"}}, "SELinux off"},
        {mountedRoot("254:1", "ext4 /dev/mapper/root"), "Disk encryption on"},
        {mountedRoot("0:31", "btrfs /dev/mapper/vault"), "Disk encryption on"},
        {mountedRoot("8:1", "ext4 /dev/root"), "Disk encryption off"},
        {mountedRoot("254:2", "ext4 /dev/mapper/verified"), "Disk encryption off"},
        {mountedRoot("0:40", "zfs rpool/ROOT"), "Disk encryption undetermined"},
        {ufwEnabled, "Firewall on"},
        {apt("// APT::Periodic::Unattended-Upgrade \"0\";"), "Security updates on"},
        {apt("APT::Periodic::Unattended-Upgrade \"0\";"), "Security updates off"},
        {apt("APT { Periodic {\n  Enable \"0\";\n}; };"), "Security updates off"},
        {apt("").mid(1), "Security updates off"},
    };
    // One line is looked for among the outcomes, so a case says nothing about the other
    // protections.
    for (const auto& [files, expected] : cases)
        EXPECT_THAT(outcomes(files), Contains(expected));
}

TEST(Security, GoesByTheActiveServices)
{
    using Check = Protections::Report (*)(const QString&, const Protections::ActiveUnits&);
    // The units are passed in as a known list, so an empty one means that none is active. Output
    // "" means undetermined: ufw set to yes but not active is a contradiction, and nftables active
    // without its configuration can't be judged. A "drop" behind a # doesn't count, which gives
    // "state = 0". Updates need both the setting and the timer.
    const std::tuple<Check, Table, QStringList, const char*> cases[] = {
        {Protections::firewall, {}, {}, "state = 0"},
        {Protections::firewall, {}, {"firewalld.service"}, "state = 1"},
        {Protections::firewall, ufwEnabled, {"ufw.service"}, "state = 1"},
        {Protections::firewall, ufwEnabled, {}, ""},
        {Protections::firewall, {{"etc/ufw/ufw.conf", "ENABLED=no"}}, {"ufw.service"}, "state = 0"},
        {Protections::firewall, {{"etc/nftables.conf", "policy drop;"}}, {"nftables.service"}, "state = 1"},
        {Protections::firewall, {{"etc/nftables.conf", "chain input { } # drop"}}, {"nftables.service"}, "state = 0"},
        {Protections::firewall, {}, {"nftables.service"}, ""},
        {Protections::accessControl, appArmor, {"apparmor.service"}, "assessments enabled"},
        {Protections::securityUpdates, apt(""), {}, "0"},
        {Protections::securityUpdates, apt(""), {"apt-daily-upgrade.timer"}, "1"},
        {Protections::securityUpdates,
         {{"etc/dnf/automatic.conf", "apply_updates = yes"}},
         {"dnf-automatic.timer"},
         "1"},
        {Protections::securityUpdates,
         {{"etc/dnf/automatic.conf", "apply_updates = no"}},
         {"dnf-automatic.timer"},
         "0"},
    };
    for (int index = 0; const auto& [check, files, units, expected] : cases)
        EXPECT_EQ(check(FakeRoot(files).path(), units).output, expected) << "case " << index++;
}

TEST(Security, AsksTheServiceManager)
{
    // Plays systemd on the system bus and, like it, returns only units whose state and name were
    // asked for. The failed ufw.service tests the states and the active ssh.service tests the
    // patterns, since neither may come back.
    Background manager(R"py(python3 -c "
import dbus.mainloop.glib, dbus.service, fnmatch
from gi.repository import GLib
class Manager(dbus.service.Object):
    @dbus.service.method('org.freedesktop.systemd1.Manager', 'asas', 'a(ssssssouso)')
    def ListUnitsByPatterns(self, states, patterns):
        units = {'apparmor.service': 'active', 'ufw.service': 'failed', 'firewalld.service': 'active', 'ssh.service': 'active'}
        return [(name, '', 'loaded', state, '', '', '/', 0, '', '/') for name, state in units.items()
                if state in states and any(fnmatch.fnmatch(name, pattern) for pattern in patterns)]
bus = dbus.SystemBus(mainloop=dbus.mainloop.glib.DBusGMainLoop())
manager = Manager(dbus.service.BusName('org.freedesktop.systemd1', bus), '/org/freedesktop/systemd1')
print(flush=True)
GLib.MainLoop().run()")py");
    // The script prints a line once it owns the bus name, and flushes it because output to a pipe
    // is buffered. Asking before that could find no service manager.
    ASSERT_TRUE(manager.process.waitForReadyRead());
    EXPECT_THAT(wait(Protections::activeUnits()), Optional(ElementsAre("apparmor.service", "firewalld.service")));
    // Neither verdict could come from the files: the table has no profiles and no firewall
    // configuration. Both rest on the units that the manager reported.
    EXPECT_THAT(outcomes(appArmor), IsSupersetOf({"AppArmor on", "Firewall on"}));
}

TEST(SecurityCheck, ClaimsNothingThatItCannotDetermine)
{
    const FakeRoot root;
    Stage stage(new SecurityCheckView(root.path()));
    ASSERT_TRUE(stage.waitForText("0 of 5 protections on"));
    // Anchored at both ends, this counts the visible labels. The later filter, open at the start,
    // counts the longer texts that end with the state.
    EXPECT_EQ(stage.texts().filter(QRegularExpression("^Couldn't be determined$")).size(), 5);
    // The headline and each protection are reached by Tab.
    EXPECT_TRUE(stage.shows("Some protections are off, 0 of 5 protections on"));
    EXPECT_EQ(stage.texts().filter(QRegularExpression("Couldn't be determined, Undetermined$")).size(), 5);
    EXPECT_EQ(stage.notice(), "Some protections are off, 0 of 5 protections on.");

    const FakeRoot unreadable(apt(""));
    // 20auto-upgrades says "1", but a later file that can't be read might override it, so the
    // answer must be empty. Permissions don't stop root, so this needs an ordinary user.
    QFile::setPermissions(unreadable.path() + "/etc/apt/apt.conf.d/99local", {});
    EXPECT_EQ(Protections::securityUpdates(unreadable.path(), std::nullopt).output, "");
}

TEST(SecurityCheck, LinksToWhatIsInstalledAndChecksAgainOnReturn)
{
    const FakePrograms programs({"gufw", "xdg-open"});
    // The Name in this entry is what the tool tip and the footnote call the program.
    writeAtomically(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/gufw.desktop",
                    "[Desktop Entry]\nName=Firewall Configuration\nExec=gufw\n");
    // Mint has no guide of its own here, and of the two systems in ID_LIKE the first, Ubuntu, is
    // the one whose guide is offered.
    const FakeRoot root(protectedMachine + Table{{"etc/os-release", "ID=linuxmint\nID_LIKE=\"ubuntu debian\"\n"}});
    Stage stage(new SecurityCheckView(root.path()));
    ASSERT_TRUE(stage.waitForText("This computer is well protected"));
    // A protection that is on and has no program to change it is no button, so looking for one
    // throws.
    EXPECT_THROW(button(&stage, "Secure Boot, Only signed boot loaders and kernels start, On"), std::exception);
    EXPECT_THROW(button(&stage, "Disk encryption, System disk is encrypted, On"), std::exception);
    EXPECT_TRUE(stage.shows("Read-only checks using Linux's own tools. Click a protection to change it in Firewall "
                            "Configuration."));
    EXPECT_EQ(toolTipOf(button(&stage, "Firewall, Blocks unwanted incoming connections, On")),
              "Open in Firewall Configuration");
    stage.click("Firewall, Blocks unwanted incoming connections, On");
    EXPECT_TRUE(waitUntil([&] { return programs.hasRun("gufw"); }));

    // Only the Secure Boot variable is overwritten. The other files stay, hence 4 of 5.
    root.write(secureBoot(0));
    // Sent by hand, as when the user comes back to the window. Nothing else tells the view to
    // check again.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(stage.waitForText("4 of 5 protections on"));
    EXPECT_TRUE(stage.shows("Some protections are off"));
    EXPECT_EQ(toolTipOf(button(&stage, "Secure Boot, Off. Unsigned boot loaders and kernels can start")),
              "Read Ubuntu's guide to turning this on");
    stage.click("Secure Boot, Off. Unsigned boot loaders and kernels can start");
    EXPECT_TRUE(waitUntil([&] { return programs.hasRun("xdg-open", "https://wiki.ubuntu.com/UEFI/SecureBoot"); }));
}

TEST(SecurityCheck, GuidesFollowTheSystemOrTheOneItDerivesFrom)
{
    const FakePrograms programs({"xdg-open"});
    // A system without a known guide, such as Gentoo here, gets the general one, and the help then
    // names no system.
    const std::tuple<QByteArray, QString, QString> cases[] = {
        {"ID=debian", "Read Debian's guide to turning this on", "https://wiki.debian.org/SecureBoot"},
        {"ID=\"opensuse-tumbleweed\"\nID_LIKE=\"opensuse suse\"", "Read openSUSE's guide to turning this on",
         "https://en.opensuse.org/openSUSE:UEFI"},
        {"ID=gentoo", "Read a guide to turning this on", "https://en.wikipedia.org/wiki/UEFI#Secure_Boot"},
    };
    for (const auto& [release, help, guide] : cases) {
        const FakeRoot root(secureBoot(0) + Table{{"etc/os-release", release + '\n'}});
        SecurityModel model(root.path());
        wait(model.run());
        // Relies on Secure Boot being the first item of the model.
        const SecurityItem item = model.items.value().first();
        EXPECT_EQ(linkHelp(item), help) << release.toStdString();
        EXPECT_EQ(item.settingsURL, SecurityItem::Link(QUrl(guide))) << release.toStdString();
    }
}

TEST(SecurityCheck, TheFootnoteSaysWhatAClickDoes)
{
    const SecurityItem plain{.title = "Plain"};
    const SecurityItem guide{.settingsURL = QUrl("https://example.org/"), .linkName = "Debian"};
    // The target is the same for each item, as the footnote depends on the link's name.
    const auto opens = [](const QString& name) {
        return SecurityItem{.settingsURL = DesktopTarget::securitySettings, .linkName = name};
    };
    // A program named by several items is mentioned once, in the order of first appearance, with
    // "or" before the last. Settings, Disks, Settings and Firewall Configuration thus give three
    // names. Guides add one clause without their names, and items without links add nothing.
    const std::pair<QList<SecurityItem>, QString> cases[] = {
        {{plain}, ""},
        {{plain, guide}, " Click a protection to read how to turn it on."},
        {{opens("Settings"), plain, opens("Settings")}, " Click a protection to change it in Settings."},
        {{opens("Settings"), opens("Disks"), opens("Settings"), opens("Firewall Configuration"), guide},
         " Click a protection to change it in Settings, Disks or Firewall Configuration, or to read how to turn it "
         "on."},
    };
    for (const auto& [items, click] : cases)
        EXPECT_EQ(footnoteText("Debian GNU/Linux", items),
                  "Read-only checks using Debian GNU/Linux's own tools." + click);
}
