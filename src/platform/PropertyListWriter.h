#pragma once

#include <QDateTime>
#include <QHash>
#include <QIODevice>

#include <deque>
#include <span>

namespace pelorin {

// Streams a binary property list, contents before their containers, remembering one byte for each object.
// Errors are left on the device.
class PropertyListWriter {
public:
    using Object = quint32;
    struct Member {
        Object key;
        Object value;
    };

    explicit PropertyListWriter(QIODevice&);

    // Equal Booleans and strings are written once.
    Object boolean(bool);
    Object string(const QString&);
    Object real(double);
    Object date(const QDateTime&);
    Object array(std::span<const Object>);
    Object dictionary(std::span<const Member>);

    void finish(Object root);

private:
    void put(quint64 value, int size);
    void putMarker(quint8 marker, quint64 count);
    Object endObject();
    void flush();
    quint64 position() const { return m_flushed + m_used; }

    QIODevice& m_device;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    quint64 m_flushed = 0;
    quint64 m_objectStart = 0;
    // Of each object; 0 stands for the next of the large sizes.
    std::deque<quint8> m_sizes;
    std::vector<quint64> m_largeSizes;
    QHash<QString, Object> m_strings;
    std::array<std::optional<Object>, 2> m_booleans;
};

} // namespace pelorin
