/*
 * Checks Defaults against real files in temporary folders, mostly by writing through one object
 * and then opening a fresh one on the same path to see what reached the disk. The tests differ in
 * when the file goes wrong: before it is opened, while it is held, or when a save finds no space
 * left. A save that went through makes synchronize answer with nothing, even if a damaged file had
 * to be moved aside first. What goes wrong after loading is told through laterProblems.
 */
#include "platform/Defaults.h"
#include "platform/Files.h"
#include "platform/Observer.h"
#include "support/Support.h"

#include <QDir>
#include <QTemporaryDir>

using namespace pelorin;

TEST(Defaults, AreTypedAndSurviveDamageAndASecondWriter)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("defaults.json");
    writeAtomically(path, QByteArray("{\"cut off"));
    {
        Defaults first(path);
        Defaults second(path);
        first.set("word", "false");
        first.setData("bytes", QByteArray("\0\xff", 2));
        first.synchronize();
        // Not followed by synchronize, so leaving the scope has to save it. This object was opened
        // before the first one saved, and a save that wrote back just what it had read at the
        // start would lose "word" and "bytes".
        second.set("number", 1.5);
    }
    const Defaults later(path);
    EXPECT_EQ(later.get<QString>("word"), "false");
    // Values are not converted between types: the text "false" is no bool, and 1.5 is not cut to
    // an int below.
    EXPECT_EQ(later.get<bool>("word"), std::nullopt);
    EXPECT_EQ(later.get<QByteArray>("bytes"), QByteArray("\0\xff", 2));
    EXPECT_EQ(later.get<double>("number"), 1.5);
    EXPECT_EQ(later.get<int>("number"), std::nullopt);
}

TEST(Defaults, ArgumentsOverlayUntilSetAndChangesAreNoticedOnce)
{
    const QTemporaryDir folder;
    Defaults defaults(folder.filePath("defaults.json"), {"-demo", "-on", "NO", "--flag", "-q", "-1"});
    // A value may itself begin with a dash, so "-1" belongs to "-q" and is no key of its own.
    EXPECT_EQ(defaults.get<QString>("q"), "-1");
    QObject owner;
    QList<bool> seen;
    observe(&owner, [&] { return defaults.get<bool>("on").value_or(true); }, [&](bool on) { seen.append(on); });
    defaults.set("on", false);
    defaults.set("on", true);
    settle();
    EXPECT_THAT(seen, testing::ElementsAre(false, true));
    defaults.synchronize();
    // The save above stores what was set, but an argument such as "q" must not end up in the file.
    EXPECT_FALSE(Defaults(folder.filePath("defaults.json")).contains("q"));
}

TEST(Defaults, AFileDamagedWhileTheyAreHeldGetsThemAllAndIsTold)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("defaults.json");
    writeAtomically(path, R"({"appearance": "dark", "speedTestHistory": {"$data": "W10="}})");
    Defaults settings(path);
    // Edited by hand while they are held.
    const QByteArray damaged = R"({"appearance": "dark",})";
    writeAtomically(path, damaged);
    // The object has loaded good values by now, so this save is the first to meet the damage. It
    // has to write "appearance" and "speedTestHistory" too, although neither was changed, as the
    // file can no longer supply them.
    settings.set("menuBarCPU", false);
    EXPECT_EQ(settings.synchronize(), std::nullopt);
    const QStringList kept = QDir(folder.path()).entryList({"defaults.json.unreadable-*"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(folder.filePath(kept.first())), damaged);
    ASSERT_TRUE(waitUntil([&] { return !settings.laterProblems().isEmpty(); }));
    EXPECT_EQ(settings.laterProblems(),
              QStringList("Your settings in “defaults.json” were damaged while Pelorin ran. All the settings that it "
                          "holds are saved in their place, and the damaged file is kept as “" +
                          kept.first() + "”."));
    const Defaults later(path);
    EXPECT_EQ(later.get<QString>("appearance"), "dark");
    EXPECT_EQ(later.get<QByteArray>("speedTestHistory"), "[]");
    EXPECT_EQ(later.get<bool>("menuBarCPU"), false);
}

TEST(Defaults, ASaveOnAFullDiskIsToldAndTriedAgain)
{
    const QTemporaryDir folder;
    shell("on client mount -t tmpfs -o size=64k tmpfs " + folder.path());
    // Declared after the folder and before the settings, so the settings make their last save
    // while the disk is still mounted, and the folder is removed after the unmounting.
    const auto unmount = qScopeGuard([&] { shell("on client umount " + folder.path()); });
    const QString path = folder.filePath("defaults.json");
    Defaults settings(path);
    settings.set("appearance", "dark");
    EXPECT_EQ(settings.synchronize(), std::nullopt);
    const QByteArray before = readFile(path).value_or("");
    // Asks for 1 MB on a disk of 64 KB, so head takes all the space that is left and fails, which
    // "true" hides from the shell.
    shell("head -c 1M /dev/zero >" + folder.filePath("filler") + " 2>/dev/null; true");
    settings.setData("speedTestHistory", "[]");
    const QString failure = "Your settings in “defaults.json” couldn't be saved: the disk is full. Pelorin tries again "
                            "at the next change and when it quits.";
    EXPECT_EQ(settings.synchronize(), failure);
    EXPECT_EQ(settings.laterProblems(), QStringList(failure));
    EXPECT_EQ(readFile(path), before);

    QFile::remove(folder.filePath("filler"));
    // The next change brings the failed one along: both must be in the file afterwards, and the
    // problem is withdrawn.
    settings.set("menuBarCPU", false);
    EXPECT_EQ(settings.synchronize(), std::nullopt);
    settle();
    EXPECT_EQ(settings.laterProblems(), QStringList());
    const Defaults later(path);
    EXPECT_EQ(later.get<QByteArray>("speedTestHistory"), "[]");
    EXPECT_EQ(later.get<bool>("menuBarCPU"), false);
}
