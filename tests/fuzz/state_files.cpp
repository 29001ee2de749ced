// Compiled here, so that the fuzzer sees their branches.
#include "infra-monitor/CheckHistory.cpp"
#include "infra-monitor/MonitorTexts.cpp"
#include "infra-monitor/StateFiles.cpp"
#include "platform/PropertyListReader.cpp"

#include <QBuffer>

// Gives the same input to the three readers of state files, so one corpus serves them all.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pelorin;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    for (const auto read : {&StateFiles::readHistory, &StateFiles::readNewerResults, &StateFiles::readStatus}) {
        try {
            // The seeds' monitor.
            read(file, {{QUuid::fromString(QStringView(u"0F6A2C1E-5B7D-4E8A-9C3F-2D4B6A8E1C70")), {}}});
        } catch (const Error&) {
            // An Error is how a reader refuses malformed input, so the next reader still gets its
            // turn. An exception of another type is not caught and ends the fuzzer as a finding.
            continue;
        }
    }
    return 0;
}
