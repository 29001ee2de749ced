// Compiled here, so that the fuzzer sees their branches.
#include "infra-monitor/CheckHistory.cpp"
#include "infra-monitor/MonitorTexts.cpp"
#include "infra-monitor/StateFiles.cpp"
#include "platform/PropertyListReader.cpp"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pelorin;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    for (const auto read : {&StateFiles::readHistory, &StateFiles::readNewerResults, &StateFiles::readStatus}) {
        try {
            // Any key that is not an id reads as the null one.
            read(file, {{QUuid(), {}}});
        } catch (const Error&) {
            continue;
        }
    }
    return 0;
}
