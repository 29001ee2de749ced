#pragma once

#include <QAccessible>

namespace pelorin {

// What a table answers for a cell that it does not have, such as one past its end or at a negative place. Qt's bridge
// to the accessibility bus asks the answer for its extent and whether it is selected without checking that there is
// one, so the answer is a cell that is in no row or column, spans one of each and is never selected. It is made when
// first asked for and goes with its owner.
class MissingCell {
public:
    explicit MissingCell(QAccessibleInterface* table) : m_table(table) {}
    ~MissingCell();
    MissingCell(const MissingCell&) = delete;
    MissingCell& operator=(const MissingCell&) = delete;

    QAccessibleInterface* interface();
    bool is(const QAccessibleInterface*) const;

private:
    QAccessibleInterface* m_table;
    QAccessible::Id m_id = 0;
};

} // namespace pelorin
