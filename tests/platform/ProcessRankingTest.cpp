/*
 * Reads a made-up proc folder through the ranking and checks how awkward process names come out in
 * the list by memory.
 */
#include "platform/ProcessRanking.h"
#include "support/FakeRoot.h"
#include "support/Support.h"

using namespace pelorin;

TEST(ProcessRanking, CleansSeparatorsOutOfNamesAndKeepsTheirSpaces)
{
    // pid, the name in the kernel's record, and as it is listed.
    const std::tuple<int, QByteArray, QString> processes[] = {
        {11, "Web Content", "Web Content"},     {12, "two  spaces ", "two  spaces "},
        {13, "tab\tand\nline", "tab and line"}, {14, "bell\x07", "bell?"},
        {15, "(odd) name)", "(odd) name)"},     {16, " ", "?"},
    };
    FakeRoot::Table files;
    for (const auto& [pid, name, listed] : processes) {
        // The name stands in parentheses, so pid 15 gives "15 ((odd) name)) S 1", where the first
        // closing parenthesis is not the end of the name.
        files.append({QString("proc/%1/stat").arg(pid),
                      QByteArray::number(pid) + " (" + name + ") S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5 0 0"});
    }
    const FakeRoot root(files);
    ProcessRanking ranking(root.path());
    const QString byMemory = ranking.read().byMemory;
    // The line break after the name shows that trailing spaces are kept.
    for (const auto& [pid, name, listed] : processes)
        EXPECT_TRUE(byMemory.contains(QString::asprintf("%7d %9.1f ", pid, 0.0) + listed + '\n')) << listed << byMemory;
}
