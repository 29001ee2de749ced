#pragma once

#include "platform/Files.h"

#include <QTemporaryDir>

namespace pelorin {

// A folder that stands in for "/", filled from a table of paths and what they hold.
class FakeRoot {
public:
    using Table = QList<std::pair<QString, QByteArray>>;

    explicit FakeRoot(const Table& files = {}) { write(files); }

    QString path() const { return m_folder.path(); }

    // A path that ends in a slash is a folder, and its line lists files as "name=contents|name=contents".
    void write(const Table& files) const
    {
        for (const auto& [name, contents] : files) {
            if (!name.endsWith('/')) {
                writeAtomically(m_folder.filePath(name), contents);
                continue;
            }
            for (const QByteArray& file : contents.split('|')) {
                const qsizetype end = file.indexOf('=');
                writeAtomically(m_folder.filePath(name + file.left(end)), file.mid(end + 1) + '\n');
            }
        }
    }

private:
    QTemporaryDir m_folder;
};

} // namespace pelorin
