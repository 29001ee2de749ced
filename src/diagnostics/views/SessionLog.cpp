#include "diagnostics/views/SessionLog.h"

#include "kit/Kit.h"
#include "kit/SelectableText.h"

#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace pelorin {

namespace {

constexpr Font logFont = Font::callout.monospaced();
// More rows of text than the log is high.
constexpr int rowsPerBatch = 24;
// More than fit in one row: some 160 characters of up to three bytes.
constexpr int mostBytesPerRow = 500;

struct LineLook {
    const char* mark;
    Tint markTint;
    Tint textTint;
};

LineLook look(SocketLine::Kind kind)
{
    switch (kind) {
    case SocketLine::Kind::sent: return {"→", Tint::blue, Tint::primary};
    case SocketLine::Kind::received: return {"←", Tint::green, Tint::primary};
    case SocketLine::Kind::info: return {"•", Tint::secondary, Tint::secondary};
    case SocketLine::Kind::error: return {"!", Tint::red, Tint::red};
    }
    Q_UNREACHABLE();
}

View logRow(const SocketLine& line, const Value<ByteFormat>& format)
{
    const auto [mark, markTint, textTint] = look(line.kind);
    return Row{
        Text{logTimeText(line.time), logFont, Tint::tertiary}.lineLimit(1),
        Text{mark, logFont, markTint}.lineLimit(1),
        SelectableText([=] { return line.displayText(format()); }, logFont, textTint),
    }
        .align(Align::top);
}

// How many of the newest lines to show, in order to have a batch of rows above those that are shown now.
qsizetype withAnotherBatch(const QList<SocketLine>& lines, qsizetype count)
{
    for (qsizetype rows = 0; count < lines.size() && rows < rowsPerBatch; ++count)
        rows += 1 + lines[lines.size() - count - 1].data.value_or("").size() / mostBytesPerRow;
    return count;
}

class LogBox : public Box {
public:
    LogBox(const Observed<QList<SocketLine>>& lines, const Value<ByteFormat>& format) : m_lines(lines)
    {
        follow<QUuid>(this, [&lines] { return lines->value(lines->size() - 1).id; }, [this](QUuid) { showNewest(); });
        ForEach rows{[this] { return m_lines->mid(m_lines->size() - m_shownCount); },
                     [format](const SocketLine& line) { return logRow(line, format); }};
        const ScrollView scroll{rows.spacing(3).padding(16, 8), Qt::ScrollBarAlwaysOff};
        scroll.widget()->setFocusPolicy(Qt::StrongFocus);
        stack().append(scroll.accessibilityLabel("Session log").widget());

        m_bar = static_cast<QScrollArea*>(scroll.widget())->verticalScrollBar();
        connect(m_bar, &QScrollBar::rangeChanged, this, [this] { restorePosition(); });
        connect(m_bar, &QScrollBar::valueChanged, this, [this] { notePosition(); });
    }

private:
    void showNewest()
    {
        m_shownCount = withAnotherBatch(m_lines.value(), 0);
        m_distanceFromEnd = 0;
        if (m_bar)
            restorePosition();
    }

    void restorePosition() { m_bar->setValue(m_bar->maximum() - m_distanceFromEnd); }

    void notePosition()
    {
        m_distanceFromEnd = m_bar->maximum() - m_bar->value();
        if (m_distanceFromEnd > 0 && m_bar->value() < m_bar->pageStep())
            m_shownCount = withAnotherBatch(m_lines.value(), m_shownCount);
    }

    const Observed<QList<SocketLine>>& m_lines;
    QProperty<qsizetype> m_shownCount;
    QScrollBar* m_bar = nullptr;
    int m_distanceFromEnd = 0;
};

} // namespace

View SessionLog(const Observed<QList<SocketLine>>& lines, Value<ByteFormat> format)
{
    return View(new LogBox(lines, format)).fillWidth();
}

void announceSession(QWidget* owner, const Observed<QList<SocketLine>>& lines, Value<ByteFormat> format)
{
    constexpr int pause = 1000;
    constexpr qsizetype longest = 300;
    auto* pacing = new QTimer(owner);
    pacing->setSingleShot(true);
    pacing->setInterval(pause);
    auto heard = std::make_shared<QStringList>();
    const auto flush = [owner, pacing, heard] {
        if (heard->isEmpty())
            return;
        const QString text = heard->join(' ');
        heard->clear();
        announce(owner, text.size() > longest ? text.left(longest) + "…" : text);
        pacing->start();
    };
    QObject::connect(pacing, &QTimer::timeout, owner, flush);
    onChange(
        owner, [&lines] { return lines->isEmpty() ? QUuid() : lines->last().id; },
        [&lines, format, heard, pacing, flush, newest = QUuid()](const QUuid& id) mutable {
            const QList<SocketLine>& all = lines.value();
            const auto known = std::ranges::find(all, newest, &SocketLine::id);
            const qsizetype first = known == all.end() ? all.size() - 1 : known - all.begin() + 1;
            newest = id;
            bool isUrgent = false;
            for (const SocketLine& line : all.mid(std::max<qsizetype>(first, 0))) {
                if (line.kind == SocketLine::Kind::sent)
                    continue;
                const bool isData = line.kind == SocketLine::Kind::received;
                heard->append(isData ? "Received: " + line.displayText(format()) : line.text);
                isUrgent |= !isData;
            }
            if (isUrgent || !pacing->isActive())
                flush();
        });
}

QString logTimeText(const QDateTime& time, const QLocale& locale)
{
    static const QRegularExpression zone(R"(\s*[(\[]?t+[)\]]?\s*)");
    return locale.toString(time.toLocalTime().time(), locale.timeFormat(QLocale::LongFormat).remove(zone));
}

} // namespace pelorin
