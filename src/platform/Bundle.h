#pragma once

#include <QString>

// Facts about the running program.
namespace pelorin::Bundle {

inline constexpr char identifier[] = "org.pelorin.Pelorin";

QString shortVersion();
QString buildNumber();
bool isWidget();

QString dataFolder();
QString configFolder();
QString cacheFolder();

} // namespace pelorin::Bundle
