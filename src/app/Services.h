#pragma once

namespace pelorin {

// Starts the long-lived models and joins them to each other.
void startServices();

// Writes what must survive the end of the process.
void saveBeforeExit();

} // namespace pelorin
