#include "diagnostics/SocketLine.h"

#include "diagnostics/HexBytes.h"

namespace pelorin {

QString SocketLine::displayText(ByteFormat format) const
{
    if (!data)
        return text;
    if (format == ByteFormat::hex)
        return hexByteStrings(*data).join(' ');
    QString decoded = QString::fromUtf8(QByteArrayView(*data));
    return decoded.replace("\r\n", "⏎").replace('\n', "⏎") + "  (" + QString::number(data->size()) + " B)";
}

} // namespace pelorin
