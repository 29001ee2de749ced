#pragma once

#include "kit/Dynamic.h"

namespace pelorin {

// As high as all of its rows, while it holds only those that can be seen through the scroll views around it.
class LazyRows : public QWidget {
public:
    explicit LazyRows(int rowHeight);

    void setCount(qsizetype);
    // The view of the rows in the range.
    void setContent(View);

    // The index of the first row to hold, and their number.
    QProperty<std::pair<qsizetype, qsizetype>> range;

private:
    bool event(QEvent*) override;
    bool eventFilter(QObject*, QEvent*) override;
    void scheduleUpdate();
    void updateRange();

    int m_rowHeight;
    qsizetype m_count = 0;
    QWidget* m_content = nullptr;
    bool m_isUpdateDue = false;
};

// A ForEach for long lists of rows of one height. A row exists only while it is in sight, or nearly so.
struct LazyColumn : View {
    template <std::invocable Keys, typename Build>
    LazyColumn(Keys keys, int rowHeight, Build build) : View(new LazyRows(rowHeight))
    {
        auto& rows = as<LazyRows>();
        follow<qsizetype>(&rows, [keys] { return keys().size(); }, [&rows](qsizetype count) { rows.setCount(count); });
        const auto keysInSight = [keys, &rows] {
            const auto [first, count] = rows.range.value();
            return keys().mid(first, count);
        };
        const auto row = [build, rowHeight](const auto& key) { return View(build(key)).height(rowHeight); };
        rows.setContent(ForEach{keysInSight, row}.align(Align::fill));
    }
};

} // namespace pelorin
