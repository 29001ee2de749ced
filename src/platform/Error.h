#pragma once

#include <QString>

#include <exception>

namespace pelorin {

// The base of everything Pelorin throws. The description is fit to be shown.
class Error : public std::exception {
public:
    explicit Error(QString description) : m_description(std::move(description)), m_utf8(m_description.toUtf8()) {}

    const QString& errorDescription() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};

} // namespace pelorin
