#pragma once

#include "platform/Error.h"

#include <QDateTime>
#include <QIODevice>

namespace pelorin {

// Reads a binary property list object by object, holding only a few blocks of it in memory. The caller walks the
// shape that it expects, so cycles lead nowhere. Everything throws Malformed for damage or an object of another type.
class PropertyListReader {
public:
    struct Malformed : Error {
        Malformed() : Error("The property list is damaged.") {}
    };

    using Object = quint64;
    // The contents of an array, a dictionary or a string.
    struct Items {
        quint64 start = 0;
        quint64 count = 0;
    };

    explicit PropertyListReader(QIODevice&);

    Object root() const { return m_root; }

    bool boolean(Object);
    // A real or an integer.
    double number(Object);
    QDateTime date(Object);
    QString string(Object);
    Items array(Object);
    Items dictionary(Object);

    // An element of an array, or a key of a dictionary.
    Object element(Items, quint64 index);
    Object value(Items dictionary, quint64 index);

private:
    struct Block {
        quint64 start = 0;
        QByteArray bytes;
    };

    quint64 offsetOf(Object);
    Items items(quint64 offset, quint8 marker, quint64 itemSize);
    quint64 read(quint64 offset, quint64 size);
    const Block& blockAt(quint64 offset);

    QIODevice& m_device;
    std::array<Block, 16> m_blocks;
    size_t m_oldestBlock = 0;
    quint64 m_offsetSize = 0;
    quint64 m_referenceSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_table = 0;
    Object m_root = 0;
};

} // namespace pelorin
