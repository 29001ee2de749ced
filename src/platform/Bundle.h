#pragma once

#include <QString>

#include <optional>

// Facts about the running program. It may lie in a relocatable Pelorin.app folder, which then tells its version.
namespace pelorin::Bundle {

inline constexpr char identifier[] = "org.pelorin.Pelorin";
inline constexpr char folderName[] = "Pelorin.app";

// The Pelorin.app that holds the program; absent for one in a build folder or from a system package.
std::optional<QString> path();
enum class Program { main, widget };
// Beside the running program: Pelorin or PelorinWidget in a build or Pelorin.app folder, pelorin or pelorin-widget
// where a package installed them.
QString programPath(Program);

// Empty when the bundle does not tell.
QString shortVersion();
QString buildNumber();
bool isWidget();

QString dataFolder();
QString configFolder();
QString cacheFolder();

} // namespace pelorin::Bundle
