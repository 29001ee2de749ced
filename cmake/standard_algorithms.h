// Clang 19 reports libstdc++ 12's own use of get_temporary_buffer inside the stable algorithms.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <algorithm>
#pragma clang diagnostic pop
