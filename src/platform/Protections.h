#pragma once

#include "platform/Task.h"

#include <QStringList>

#include <optional>

// The state of the system's protections, as far as it can be read without privileges, below a root folder that holds
// "etc", "proc" and "sys". Nothing is changed.
namespace pelorin::Protections {

struct Report {
    // Of what was really checked.
    QString name;
    // In the words of a status tool; empty when the state cannot be told.
    QString output;
};

// Which of the units that matter here are active; absent when there is no service manager to ask.
using ActiveUnits = std::optional<QStringList>;
Task<ActiveUnits> activeUnits();

// Secure Boot or kernel lockdown: "status: enabled" or "status: disabled".
Report systemIntegrity(const QString& root);
// AppArmor or SELinux: "assessments enabled" or "assessments disabled".
Report accessControl(const QString& root, const ActiveUnits&);
// Of the root volume: "filevault is on" or "filevault is off".
Report diskEncryption(const QString& root);
// ufw, firewalld or nftables: "state = 1" or "state = 0".
Report firewall(const QString& root, const ActiveUnits&);
// Whether APT or DNF installs them by itself: "1" or "0".
Report securityUpdates(const QString& root, const ActiveUnits&);

} // namespace pelorin::Protections
