#include "window/RootWindow.h"

#include "kit/Kit.h"
#include "window/Router.h"
#include "window/SettingsNotice.h"
#include "window/Sidebar.h"

#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace pelorin {

namespace {

constexpr QSize smallestWindow{1000, 800};
constexpr int smallestPageWidth = 780;
const Setting<QString> selectionRaw{"selectedTool", "overview"};

// The line beside the sidebar, by which it is made wider or narrower.
class SidebarHandle : public QWidget {
public:
    explicit SidebarHandle(QWidget* sidebar) : m_sidebar(sidebar)
    {
        setCursor(Qt::SplitHCursor);
        View(this).width(4).fillHeight();
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Tint::sidebar.color());
        painter.fillRect(width() - 1, 0, 1, height(), Tint::hairline.color());
    }
    void mousePressEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const int widest = std::min(280, window()->width() - smallestPageWidth);
        m_sidebar->setFixedWidth(std::max(200, std::min(mapToParent(event->pos()).x(), widest)) - width());
    }

    QWidget* m_sidebar;
};

} // namespace

RootWindow::RootWindow(View menuButton)
{
    const QRect visibleArea = screen()->availableGeometry();
    setMinimumSize(smallestWindow.boundedTo(visibleArea.size()));
    setGeometry(defaultPlacement(visibleArea));

    const Defaults& defaults = Defaults::standard();
    if (const auto tool = macTool(defaults.get<QString>("startTool").value_or("")))
        open(*tool, defaults.get<QString>("q"));
    takePendingRequest();
    onChange(this, [] { return Navigator::shared().pending.value(); }, [this](const auto&) { takePendingRequest(); });
    Navigator::shared().openTool = [this](MacTool tool, std::optional<QString> query) { open(tool, std::move(query)); };

    setContent(splitView(menuButton));
    observe(this, [this] { return title(selectedTool()); }, [this](const QString& text) { setWindowTitle(text); });
    installCopyToastHost(this, Qt::BottomEdge);
}

RootWindow::~RootWindow()
{
    Navigator::shared().openTool = nullptr;
}

View RootWindow::splitView(View menuButton)
{
    const Binding<MacTool> selection{[this] { return selectedTool(); },
                                     [this](MacTool tool) {
                                         if (tool != selectedTool())
                                             open(tool, std::nullopt);
                                     }};
    const View sidebar = Sidebar(selection, menuButton).width(216);
    const Switch detail{[this] { return std::pair(selectedTool(), m_queryNonce.value()); },
                        [this](std::pair<MacTool, int> identity) -> QWidget* {
                            return m_page = makePage(identity.first, m_pendingQuery);
                        }};
    const View side = Column{SettingsNotice(), detail}.spacing(0).align(Align::fill);
    return Row{sidebar, new SidebarHandle(sidebar.widget()), side}.spacing(0).align(Align::fill);
}

void RootWindow::open(MacTool tool, std::optional<QString> query)
{
    m_pendingQuery = std::move(query);
    selectionRaw.setValue(rawValue(tool));
    if (m_pendingQuery && !m_pendingQuery->isEmpty())
        m_queryNonce = m_queryNonce + 1;
}

MacTool RootWindow::selectedTool() const
{
    return macTool(selectionRaw.value()).value_or(MacTool::overview);
}

void RootWindow::takePendingRequest()
{
    if (const auto request = Navigator::shared().pending.value()) {
        open(request->tool, request->query);
        Navigator::shared().pending = std::nullopt;
        // A request comes from another window, such as the quick lookup: the page it opens starts with its first
        // control focused, so that a person who lands in it can read and go on.
        QTimer::singleShot(0, this, [this] {
            Observer::flush();
            if (QWidget* stop = m_page ? firstFocusStop(m_page) : nullptr)
                stop->setFocus(Qt::OtherFocusReason);
        });
    }
}

QRect defaultPlacement(const QRect& visibleArea)
{
    const QSize size = QSize(std::clamp(qRound(0.8 * visibleArea.width()), smallestWindow.width(), 1320),
                             std::clamp(qRound(0.88 * visibleArea.height()), smallestWindow.height(), 920))
                           .boundedTo(visibleArea.size());
    const QSize spare = (visibleArea.size() - size) / 2;
    return {visibleArea.topLeft() + QPoint(spare.width(), spare.height()), size};
}

} // namespace pelorin
