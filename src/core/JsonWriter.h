#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace pelorin {

// Writes a JSON document as QJsonDocument::toJson() does, byte for byte, without building the document first: a list
// of a few hundred thousand records takes a fraction of the time and of the memory. The keys of an object are written
// in the order given, so a caller that wants them sorted gives them sorted.
class JsonWriter {
public:
    enum class Form { indented, compact };

    explicit JsonWriter(Form, qsizetype expectedSize = 0);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Inside an object, before each value. Keys are Latin-1.
    void key(const char* name);

    void value(const QString&);
    void value(bool);
    void value(qint64);
    void value(int number) { value(qint64(number)); }
    void value(const char*) = delete;

    template <typename Value>
    void member(const char* name, const Value& value)
    {
        key(name);
        this->value(value);
    }

    // The document, once every object and array has ended.
    QByteArray take();

private:
    void beginValue();
    void begin(char opening);
    void end(char closing);
    void indent(qsizetype depth);

    Form m_form;
    QByteArray m_text;
    // For each open object or array, whether it has had an element yet.
    std::vector<bool> m_isFilled;
    bool m_isAfterKey = false;
};

} // namespace pelorin
