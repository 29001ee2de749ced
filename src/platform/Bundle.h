#pragma once

#include <QString>

#include <optional>

// Facts about the running program. It may lie in a relocatable Pelorin.app folder, which then tells its version.
namespace pelorin::Bundle {

inline constexpr char identifier[] = "org.pelorin.Pelorin";
inline constexpr char folderName[] = "Pelorin.app";

// The Pelorin.app that holds the program; absent for one in a build folder or from a system package.
std::optional<QString> path();
// Pelorin or PelorinWidget, beside the running program.
QString programPath(const QString& name);

// Empty when the bundle does not tell.
QString shortVersion();
QString buildNumber();
bool isWidget();

QString dataFolder();
QString configFolder();
QString cacheFolder();

} // namespace pelorin::Bundle
