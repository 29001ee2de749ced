#include "TestPath.h"
#include "diagnostics/views/SessionLog.h"
#include "diagnostics/views/SocketClientView.h"
#include "kit/Stacks.h"
#include "support/Stage.h"

#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace pelorin {

namespace {

using State = SocketClientModel::State;
using Kind = SocketLine::Kind;
using testing::ElementsAre;

struct SocketClient : testing::Test {
    bool connect(const QString& host, const QString& port, Transport transport = Transport::tcp)
    {
        model.lines.setValue({});
        model.connect(host, port, transport);
        EXPECT_TRUE(waitUntil([&] { return model.state != State::connecting; }));
        return model.state == State::ready;
    }

    // Once it has that many lines, without the first.
    QStringList log(int count, ByteFormat format = ByteFormat::text)
    {
        EXPECT_TRUE(waitUntil([&] { return model.lines->size() > count; }));
        QStringList texts;
        for (const SocketLine& line : model.lines->mid(1))
            texts.append(QString("><.!")[int(line.kind)] + line.displayText(format));
        return texts;
    }

    Peers peers;
    SocketClientModel model;
};

SocketLine received(const QByteArray& data)
{
    return {QUuid::createUuid(), QDateTime::currentDateTime(), Kind::received, data};
}

} // namespace

TEST(SocketLine, ShowsBytesAsTextOrHex)
{
    const SocketLine line = received(QByteArray("Hi\r\n\0\xFF\n", 7));
    EXPECT_EQ(line.displayText(ByteFormat::text), QString("Hi⏎") + QChar(0) + "\uFFFD⏎  (7 B)");
    EXPECT_EQ(line.displayText(ByteFormat::hex), "48 69 0D 0A 00 FF 0A");
}

TEST_F(SocketClient, TalksTextAndHexOverTcp)
{
    ASSERT_TRUE(connect(Peers::address, " 7 "));
    model.send("é", ByteFormat::text, LineEnding::crlf);
    EXPECT_THAT(log(3), ElementsAre(".Connected.", ">é⏎  (4 B)", "<é⏎  (4 B)"));
    // Pasted lines end as the last one does.
    const QString request =
        "47 45 54 20 2F 0D 0A 48 6F 73 74 3A 20 61 0D 0A 55 73 65 72 2D 41 67 65 6E 74 3A 20 62 0D 0A 0D 0A";
    model.send("GET /\nHost: a\r\nUser-Agent: b\r", ByteFormat::text, LineEnding::crlf);
    EXPECT_THAT(log(5, ByteFormat::hex).mid(3), ElementsAre('>' + request, '<' + request));
    model.send("c\nd", ByteFormat::text, LineEnding::none);
    EXPECT_THAT(log(7, ByteFormat::hex).mid(5), ElementsAre(">63 0A 64", "<63 0A 64"));

    ASSERT_TRUE(connect(Peers::address, "7"));
    model.send("0x41", ByteFormat::hex, LineEnding::crlf);
    model.send("00 ff", ByteFormat::hex, LineEnding::crlf);
    EXPECT_THAT(log(4, ByteFormat::hex),
                ElementsAre(".Connected.", "!Hex needs an even number of digits.", ">00 FF", "<00 FF"));
}

TEST_F(SocketClient, AUdpSessionSurvivesRepliesAndOversizedMessages)
{
    ASSERT_TRUE(connect(Peers::address, "7", Transport::udp));
    model.send("one", ByteFormat::text, LineEnding::none);
    log(3);
    model.send(QString(70'000, 'x'), ByteFormat::text, LineEnding::none);
    model.send("two", ByteFormat::text, LineEnding::none);
    EXPECT_THAT(log(6), ElementsAre(".Ready. UDP is connectionless, so replies show up here.", ">one  (3 B)",
                                    "<one  (3 B)", "!Message too long", ">two  (3 B)", "<two  (3 B)"));
    EXPECT_EQ(model.state, State::ready);
}

TEST_F(SocketClient, MessagesBeyondTheSendBufferArriveWholeAndInOrder)
{
    ASSERT_TRUE(connect(Peers::address, "7"));
    const QString first(6 << 20, 'a');
    model.send(first, ByteFormat::text, LineEnding::none);
    model.send("b", ByteFormat::text, LineEnding::none);

    QByteArray echoed;
    ASSERT_TRUE(waitUntil([&] {
        for (const SocketLine& line : model.lines.value())
            echoed += line.kind == Kind::received ? *line.data : "";
        model.lines.setValue({});
        return echoed.size() > first.size();
    }));
    EXPECT_TRUE(echoed == first.toUtf8() + 'b');
}

TEST_F(SocketClient, TellsHowASessionEnded)
{
    const struct {
        QString host, port;
        Transport transport;
        State state;
        QString lastLine;
    } cases[] = {
        {" ", "7", Transport::tcp, State::idle, "Enter a host and a port (1–65535)."},
        {"server.test", "65543", Transport::tcp, State::idle, "Enter a host and a port (1–65535)."},
        {"missing.test", "7", Transport::tcp, State::failed, "Couldn't resolve “missing.test”."},
        {"server.test", "9", Transport::tcp, State::failed, "Connection refused"},
        {"server.test", "http", Transport::tcp, State::failed, "Enter a host and a port (1–65535)."},
        {"server.test", "7000", Transport::tcp, State::idle, "Closed by the server."},
        {Peers::address, "22", Transport::tcp, State::idle, "Connection reset by peer"},
        {"v6only.test", "9", Transport::udp, State::idle, "Connection refused"},
    };
    for (const auto& [host, port, transport, state, lastLine] : cases) {
        SCOPED_TRACE(host + ':' + port);
        connect(host, port, transport);
        model.send("close bye", ByteFormat::text, LineEnding::crlf);
        ASSERT_TRUE(waitUntil([&] { return !model.isActive(); }));
        EXPECT_EQ(model.state, state);
        EXPECT_EQ(model.lines->last().text, lastLine);
    }
}

TEST_F(SocketClient, AnAbandonedConnectIsClosedAndSaysNothing)
{
    const auto isConnecting = [] { return !shell("ss -Htan dst 192.0.2.99").isEmpty(); };
    model.connect("blackhole.test", "7", Transport::tcp);
    ASSERT_TRUE(waitUntil(isConnecting));
    ASSERT_TRUE(connect(Peers::address, "7"));
    EXPECT_FALSE(isConnecting());
    EXPECT_THAT(log(1), ElementsAre(".Connected."));
}

TEST_F(SocketClient, AFloodKeepsOnlyTheNewestLines)
{
    ASSERT_TRUE(connect(Peers::address, "19"));
    ASSERT_TRUE(waitUntil([&] { return model.lines->first().kind == Kind::received; }));
    EXPECT_EQ(model.lines->size(), 500);
}

TEST_F(SocketClient, ThePageSendsAndCanBeUsedDuringAFlood)
{
    const ScopedSetting host("socketHost", Peers::address), port("socketPort", "7"), hex("socketHex", false);
    Stage stage(new SocketClientView);
    EXPECT_FALSE(button(&stage, "Send")->isEnabled());
    stage.click("Connect");
    ASSERT_TRUE(stage.waitForText("Connected."));
    stage.type("Message", "Hi");
    stage.press(Qt::Key_Return);
    ASSERT_TRUE(stage.waitForText("←"));
    EXPECT_EQ(stage.texts().count("Hi⏎  (4 B)"), 2);
    EXPECT_EQ(field(&stage, "Message")->text(), "");

    stage.click("Hex");
    EXPECT_EQ(stage.texts().count("48 69 0D 0A"), 2);
    EXPECT_FALSE(stage.shows("CRLF"));

    stage.click("Hex");
    stage.type("Port", "19");
    stage.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !stage.shows("→"); }));
    // The flood is read out at most once a second, a part of it each time.
    QTest::qWait(2500);
    const QStringList heard = stage.notices().filter(QRegularExpression("^Received: "));
    EXPECT_GE(heard.size(), 2);
    EXPECT_LE(heard.size(), 5) << heard.size();
    EXPECT_TRUE(std::ranges::all_of(heard, [](const QString& text) { return text.size() <= 301; }));
    stage.click("Disconnect");
    stage.click("Clear");
    EXPECT_TRUE(stage.shows("No session yet"));
}

TEST(SessionLog, ScrollsBackToTheOldestLineAndOnToEveryNewOne)
{
    Observed<QList<SocketLine>> lines;
    lines.modify([](QList<SocketLine>& log) {
        for (int number = 0; number < 100; ++number)
            log.append(received(QByteArray::number(number)));
    });
    Stage stage(Column{SessionLog(lines, ByteFormat::text).height(320)});
    QScrollBar& bar = *stage.findChild<QScrollArea*>()->verticalScrollBar();
    EXPECT_FALSE(stage.shows("0  (1 B)"));
    ASSERT_TRUE(waitUntil([&] {
        bar.triggerAction(QScrollBar::SliderPageStepSub);
        return stage.shows("0  (1 B)") && bar.value() == 0;
    }));

    lines.modify([](QList<SocketLine>& log) {
        log.removeFirst();
        log.append(received(QByteArray("word ").repeated(2000)));
    });
    EXPECT_TRUE(stage.shows(lines->last().displayText(ByteFormat::text)));
    EXPECT_GT(bar.value(), 0);
    EXPECT_EQ(bar.value(), bar.maximum());
}

TEST(SessionLog, CopiesWhatIsSelected)
{
    Observed<QList<SocketLine>> lines;
    lines.setValue({received("first second")});
    Stage stage(SessionLog(lines, ByteFormat::text));
    const QList<QWidget*> widgets = stage.findChildren<QWidget*>();
    QWidget* text = *std::ranges::find(widgets, "first second  (12 B)", &QWidget::accessibleName);
    const QPoint inSecondWord = text->mapTo(&stage, QPoint(text->fontMetrics().horizontalAdvance("first sec"), 5));
    QTest::mouseDClick(stage.windowHandle(), Qt::LeftButton, {}, inSecondWord);
    stage.press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "second");
}

TEST(SessionLog, TellsTheTimeAsTheLocaleDoes)
{
    const QDateTime time({2026, 1, 5}, {14, 5, 9});
    EXPECT_EQ(logTimeText(time, QLocale("en_US")).simplified(), "2:05:09 PM");
    EXPECT_EQ(logTimeText(time, QLocale("de_DE")), "14:05:09");
    EXPECT_EQ(logTimeText(time, QLocale::c()), "14:05:09");
}

} // namespace pelorin
