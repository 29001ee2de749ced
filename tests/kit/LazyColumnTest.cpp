/*
 * Scrolls and tabs through 5000 rows in a 400 by 400 window and checks which rows exist and where
 * they lie.
 */
#include "kit/LazyColumn.h"

#include "kit/Kit.h"
#include "support/Stage.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace pelorin;

namespace {

struct LazyColumnTest : testing::Test {
    static QList<int> numbers(int count)
    {
        QList<int> result(count);
        std::iota(result.begin(), result.end(), 0);
        return result;
    }

    QString focusedName() { return shownTexts(stage.focusWidget()).value(0); }

    // Members are built in this order: the stage reads the keys, and the bar is found inside the
    // stage.
    QProperty<QList<int>> keys{numbers(5000)};
    Stage stage{ScrollView{LazyColumn{[this] { return keys.value(); }, 40,
                                      [](int key) { return Button{QString("Row %1").arg(key), [] {}}; }}},
                {400, 400}};
    QScrollBar& bar = *stage.findChild<QScrollArea*>()->verticalScrollBar();
};

} // namespace

TEST_F(LazyColumnTest, HoldsOnlyTheRowsInSightEachInItsPlace)
{
    bar.setValue(3000 * 40);
    ASSERT_TRUE(stage.waitForText("Row 3009"));
    // Rows are 40 high, so with row 3000 at the top, 3001 lies at 40 and 3009 is the last in
    // sight.
    EXPECT_EQ(button(&stage, "Row 3001")->mapTo(&stage, QPoint()).y(), 40);
    EXPECT_FALSE(stage.shows("Row 0"));
    EXPECT_FALSE(stage.shows("Row 3020"));

    keys = {7, 3};
    ASSERT_TRUE(stage.waitForText("Row 3"));
    EXPECT_EQ(button(&stage, "Row 3")->mapTo(&stage, QPoint()).y(), 40);
}

TEST_F(LazyColumnTest, TabWalksBeyondTheEdgeAndALostFocusDoesNotScrollBack)
{
    ASSERT_TRUE(stage.waitForText("Row 0"));
    button(&stage, "Row 0")->setFocus();
    for (int step = 0; step < 30; ++step)
        stage.press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "Row 30");

    // The focused "Row 30" goes out of sight, and the position must stay put.
    bar.setValue(2000 * 40);
    ASSERT_TRUE(stage.waitForText("Row 2000"));
    EXPECT_EQ(bar.value(), 2000 * 40);
}
