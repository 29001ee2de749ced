/*
 * Decodes the Base64 text in PELORIN_UPDATE_KEY to the key's bytes.
 */
#include "updater/UpdateKey.h"

namespace pelorin {

QByteArray updateKey()
{
    return QByteArray::fromBase64(PELORIN_UPDATE_KEY);
}

} // namespace pelorin
