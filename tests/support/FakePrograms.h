#pragma once

#include "support/FakeRoot.h"

namespace pelorin {

// For as long as this lives, the search path holds these programs alone. Each does nothing but note that it has run.
class FakePrograms {
public:
    explicit FakePrograms(const QStringList& names)
    {
        for (const QString& name : names) {
            m_folder.write({{name, "#!/bin/sh\necho \"$@\" > \"$0.arguments\"\n"}});
            QFile::setPermissions(m_folder.path() + '/' + name, QFile::ReadOwner | QFile::ExeOwner);
        }
        qputenv("PATH", m_folder.path().toUtf8());
    }
    ~FakePrograms() { qputenv("PATH", m_earlierPath); }

    bool hasRun(const QString& name, const QByteArray& arguments = {}) const
    {
        return readFile(m_folder.path() + '/' + name + ".arguments") == arguments + '\n';
    }

private:
    FakeRoot m_folder;
    QByteArray m_earlierPath = qgetenv("PATH");
};

} // namespace pelorin
