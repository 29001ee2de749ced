#include "platform/Defaults.h"
#include "platform/Files.h"
#include "platform/Observer.h"
#include "support/Support.h"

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
        second.set("number", 1.5);
    }
    const Defaults later(path);
    EXPECT_EQ(later.get<QString>("word"), "false");
    EXPECT_EQ(later.get<bool>("word"), std::nullopt);
    EXPECT_EQ(later.get<QByteArray>("bytes"), QByteArray("\0\xff", 2));
    EXPECT_EQ(later.get<double>("number"), 1.5);
    EXPECT_EQ(later.get<int>("number"), std::nullopt);
}

TEST(Defaults, ArgumentsOverlayUntilSetAndChangesAreNoticedOnce)
{
    const QTemporaryDir folder;
    Defaults defaults(folder.filePath("defaults.json"), {"-demo", "-on", "NO", "--flag", "-q", "-1"});
    EXPECT_EQ(defaults.get<QString>("q"), "-1");
    QObject owner;
    QList<bool> seen;
    observe(&owner, [&] { return defaults.get<bool>("on").value_or(true); }, [&](bool on) { seen.append(on); });
    defaults.set("on", false);
    defaults.set("on", true);
    settle();
    EXPECT_THAT(seen, testing::ElementsAre(false, true));
    defaults.synchronize();
    EXPECT_FALSE(Defaults(folder.filePath("defaults.json")).contains("q"));
}
