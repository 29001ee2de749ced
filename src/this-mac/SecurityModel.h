#pragma once

#include "platform/DesktopApplications.h"
#include "platform/Run.h"
#include "platform/Task.h"

#include <QProperty>

#include <variant>

namespace pelorin {

struct SecurityItem {
    // A guide on the web, or a settings program that is installed.
    using Link = std::variant<QUrl, DesktopTarget>;

    QString title;
    QString detail;
    // Absent when the state could not be determined.
    std::optional<bool> ok;
    QString symbol;
    std::optional<Link> settingsURL;
    // The settings program that the link opens, or the system whose guide it is; empty for a guide of no system.
    QString linkName;

    bool operator==(const SecurityItem&) const = default;
};

// "Open in Settings", or "Read Debian's guide to turning this on".
QString linkHelp(const SecurityItem&);
// What the checks are, and what a click on a protection does where one does something.
QString footnoteText(const QString& systemName, const QList<SecurityItem>&);

// An output with markers of both kinds counts as on.
std::optional<bool> securityState(const QString& output, const QStringList& onMarkers, const QStringList& offMarkers);

// Checks five protections of the system, and changes nothing.
class SecurityModel {
public:
    // The root is the folder that holds "etc", "proc" and "sys"; empty for this machine's own.
    explicit SecurityModel(QString root = {});

    // A newer run replaces one that is under way.
    Task<> run();
    int passedCount() const;

    // "Debian GNU/Linux"
    const QString systemName;
    QProperty<QList<SecurityItem>> items;
    QProperty<bool> isLoading;

private:
    QString m_root;
    QStringList m_family;
    Run m_run;
};

} // namespace pelorin
