#include "app/WindowVisibility.h"
#include "core/AppState.h"
#include "support/Support.h"

#include <QWidget>

using namespace pelorin;

namespace {

std::unique_ptr<QWidget> windowAt(const QRect& place, Qt::WindowFlags flags = {})
{
    auto window = std::make_unique<QWidget>(nullptr, flags);
    window->setGeometry(place);
    window->show();
    return window;
}

} // namespace

// Without a compositor, as here, the X server tells which windows are covered.
TEST(WindowVisibility, AWindowThatOthersCoverIsHidden)
{
    const WindowVisibility visibility;
    const QProperty<bool>& isVisible = AppState::shared().hasVisibleWindow;
    const auto page = windowAt({300, 300, 200, 150});
    ASSERT_TRUE(waitUntil([&] { return isVisible.value(); }));

    // A window of another program, in effect: it does not count itself.
    const auto cover = windowAt({200, 200, 500, 400}, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cover->setProperty("isStatusBar", true);
    EXPECT_TRUE(waitUntil([&] { return !isVisible.value(); }));
    cover->move(450, 200);
    EXPECT_TRUE(waitUntil([&] { return isVisible.value(); }));
    cover->move(200, 200);
    EXPECT_TRUE(waitUntil([&] { return !isVisible.value(); }));
    cover->hide();
    EXPECT_TRUE(waitUntil([&] { return isVisible.value(); }));
    page->hide();
    EXPECT_TRUE(waitUntil([&] { return !isVisible.value(); }));
}
