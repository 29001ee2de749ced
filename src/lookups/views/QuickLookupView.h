#pragma once

#include "kit/MacTool.h"
#include "kit/Stacks.h"

class QLineEdit;

namespace pelorin {

// The field of the quick-lookup panel and the tools that fit what is typed into it.
class QuickLookupView : public Box {
public:
    static constexpr int barHeight = 58;

    explicit QuickLookupView(Action close);

    // Empties the field and puts the caret in it.
    void reset();

    QList<MacTool> suggestions() const;
    void open(MacTool);
    void submit();
    void watch();

private:
    QString normalizedText() const;
    View searchBar();
    View suggestionButton(MacTool, int number);
    View hints();

    Action m_close;
    QProperty<QString> m_text;
    QLineEdit* m_field = nullptr;
};

QString shortToolTitle(MacTool);

} // namespace pelorin
