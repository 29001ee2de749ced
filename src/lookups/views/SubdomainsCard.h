/*
 * Declares the subdomain card, whose closures keep a reference to the model.
 */
#pragma once

#include "domain/DomainReportModel.h"
#include "kit/View.h"

namespace pelorin {

View SubdomainsCard(const DomainReportModel&);

} // namespace pelorin
