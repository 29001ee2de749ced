#pragma once

#include "domain/DomainReportModel.h"
#include "kit/View.h"

namespace pelorin {

// The score in its ring, beside the domain and its health checks.
View ScoreHeader(const DomainReportModel&);

Tint scoreTint(int score);

} // namespace pelorin
