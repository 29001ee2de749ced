/*
 * Compares JsonWriter with QJsonDocument byte for byte, so Qt's own output is the expected text
 * and none is written out by hand. A recursive helper walks a Qt document and makes the matching
 * calls to the writer, once for each form.
 */
#include "core/JsonWriter.h"
#include "support/Support.h"

#include <QJsonDocument>

using namespace pelorin;
using Form = JsonWriter::Form;

namespace {

// Keys in the order that QJsonObject keeps them, which is sorted.
void write(JsonWriter& json, const QJsonValue& value)
{
    // Begin and end calls come in pairs around the members, and each key directly precedes its
    // value; the recursion keeps that order at any depth.
    if (value.isObject()) {
        json.beginObject();
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            // The keys used here must stay within Latin-1, as "ké" does, since this conversion
            // can't carry other characters. The named array keeps the bytes alive while key()
            // reads them.
            const QByteArray key = member.key().toLatin1();
            json.key(key.constData());
            write(json, member.value());
        }
        json.endObject();
    } else if (value.isArray()) {
        json.beginArray();
        for (const QJsonValue element : value.toArray())
            write(json, element);
        json.endArray();
    } else if (value.isBool()) {
        json.value(value.toBool());
    } else if (value.isString()) {
        json.value(value.toString());
    } else {
        // Whatever is left is taken as a whole number. Null or a fraction would be written as 0,
        // so the documents below hold neither.
        json.value(value.toInteger());
    }
}

QByteArray written(const QJsonDocument& document, Form form)
{
    JsonWriter json(form);
    write(json, document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
    return json.take();
}

QString everyControlCharacter()
{
    QString text;
    // Covers U+0000 to U+001F. They are appended one at a time, as a NUL inside a literal would
    // end the text.
    for (char16_t unit = 0; unit < 0x20; ++unit)
        text.append(QChar(unit));
    return text;
}

} // namespace

TEST(JsonWriter, WritesWhatQtWritesInBothForms)
{
    // Halves of a surrogate pair. The commas keep them from joining, low before high makes no pair
    // either, and the last high half ends the text, with nothing behind it to look at.
    const QString loneHigh(QChar(0xd83d)), loneLow(QChar(0xde00));
    // The extreme 64-bit values would lose digits if they passed through a double. The empty
    // containers, alone and nested, show where separators and line breaks are left out.
    const QJsonObject records{
        {"empty", QJsonObject{}},
        {"none", QJsonArray{}},
        {"nested", QJsonArray{QJsonArray{}, QJsonArray{QJsonObject{}}, QJsonObject{{"a", QJsonArray{1, 2}}}}},
        {"numbers",
         QJsonArray{0, -1, qint64(1) << 53, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}},
        {"truths", QJsonArray{true, false}},
        {"controls", everyControlCharacter()},
        {"marks", R"(" \ / ')" + QString(QChar(0x7f))},
        {"scripts", "é مرحبا 你好 👍🏽 e\u0301 \u200f\uffff\ufffe"},
        {"surrogates", loneHigh + "," + loneLow + "," + loneLow + loneHigh + "," + loneHigh},
        {"\"quoted\\key\"", "é"},
        {"ké", ""},
    };
    const QJsonDocument documents[]{
        QJsonDocument(records),
        QJsonDocument(QJsonObject{}),
        QJsonDocument(QJsonArray{}),
        QJsonDocument(QJsonArray{records, QJsonArray{"x"}, 7}),
    };
    for (const QJsonDocument& document : documents) {
        for (const auto form : {Form::indented, Form::compact}) {
            const auto qtForm = form == Form::indented ? QJsonDocument::Indented : QJsonDocument::Compact;
            // Spacing, escapes and the line break at the end all count in this comparison.
            EXPECT_EQ(written(document, form), document.toJson(qtForm));
        }
    }
}
