#pragma once

#include "kit/Page.h"
#include "this-mac/SecurityModel.h"

namespace pelorin {

class SecurityCheckView : public Page {
public:
    // The root is the folder that holds "etc", "proc" and "sys"; empty for this machine's own.
    explicit SecurityCheckView(const QString& root = {});

private:
    void showEvent(QShowEvent*) override;

    View summary() const;
    View protections() const;

    SecurityModel m_model;
};

} // namespace pelorin
