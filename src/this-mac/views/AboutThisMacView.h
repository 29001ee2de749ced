#pragma once

#include "kit/Page.h"
#include "this-mac/MacInfoModel.h"

namespace pelorin {

class AboutThisMacView : public Page {
public:
    // The root is the folder that holds "etc", "proc" and "sys"; empty for this machine's own.
    explicit AboutThisMacView(const QString& root = {});

private:
    void showEvent(QShowEvent*) override;

    View header() const;
    View cards(const QList<MacInfoSection::Kind>&) const;

    MacInfoModel m_model;
};

} // namespace pelorin
