#pragma once

#include <QWidget>

namespace pelorin {

// Asks for one file without waiting. The handler gets its path, unless the panel is cancelled or its owner goes away.
struct FilePanel {
    using Handler = std::function<void(const QString& path)>;

    QString message;
    // Such as "json".
    QString extension;

    void open(QWidget* owner, Handler) const;
    void save(QWidget* owner, const QString& suggestedName, Handler) const;
};

} // namespace pelorin
