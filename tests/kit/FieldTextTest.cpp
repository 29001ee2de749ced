#include "kit/Kit.h"
#include "support/Stage.h"

#include <QAccessible>
#include <QLineEdit>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace pelorin;

namespace {

// A screen reader asks a field for the character, word, sentence or line at, before and after an offset. Qt's own
// answers never returned at the end of a text, so a hang ends the test program at once rather than at ctest's limit.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fputs("A field's text took too long to answer: it never returns.\n", stderr);
                  std::abort();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

struct Piece {
    QString text;
    int start = 0;
    int end = 0;
    bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& piece, std::ostream* out)
{
    *out << '"' << piece.text.toStdString() << "\" (" << piece.start << '-' << piece.end << ')';
}

struct Case {
    const char* text;
    QAccessible::TextBoundaryType boundary;
    // The pieces that the text falls into, in order, which together make up the text.
    QStringList pieces;
};

const char* boundaryName(QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case QAccessible::CharBoundary: return "characters";
    case QAccessible::WordBoundary: return "words";
    case QAccessible::SentenceBoundary: return "sentences";
    case QAccessible::LineBoundary: return "lines";
    default: return "the whole text";
    }
}

} // namespace

// A word is what Ctrl+Left and Ctrl+Right move over, with the spaces after it. At the end of the text lies its last
// word, sentence or line, but no character; before the first piece and after the last there is nothing.
TEST(FieldText, EveryPieceAtEveryOffsetIncludingTheEnd)
{
    const QList<Case> cases = {
        {"192.168.77.24", QAccessible::WordBoundary, {"192", ".", "168", ".", "77", ".", "24"}},
        {"abc.def", QAccessible::WordBoundary, {"abc", ".", "def"}},
        {"192.168.1.0/24", QAccessible::WordBoundary, {"192", ".", "168", ".", "1", ".", "0", "/", "24"}},
        {"  Office  Mac mini", QAccessible::WordBoundary, {"  ", "Office  ", "Mac ", "mini"}},
        {"https://a.test/x", QAccessible::WordBoundary, {"https", "://", "a", ".", "test", "/", "x"}},
        {"café", QAccessible::CharBoundary, {"c", "a", "f", "é"}},
        {"e\u0301t", QAccessible::CharBoundary, {"e\u0301", "t"}},
        {"It works. Then more.", QAccessible::SentenceBoundary, {"It works. ", "Then more."}},
        {"server.test", QAccessible::SentenceBoundary, {"server.test"}},
        {"one line of text", QAccessible::LineBoundary, {"one line of text"}},
        {"the whole", QAccessible::NoBoundary, {"the whole"}},
    };
    QProperty<QString> text;
    Stage stage(TextField{"Host", text});
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(field(&stage, "Host"))->textInterface();
    ASSERT_TRUE(reader);
    const Watchdog watchdog(std::chrono::seconds(60));

    for (const Case& example : cases) {
        text = QString(example.text);
        settle();
        SCOPED_TRACE(QString("%1 of “%2”").arg(boundaryName(example.boundary), example.text).toStdString());
        ASSERT_EQ(example.pieces.join(""), example.text);
        QList<Piece> pieces;
        for (int start = 0; const QString& piece : example.pieces) {
            pieces.append({piece, start, start + int(piece.size())});
            start += int(piece.size());
        }
        const int length = int(text.value().size());
        const Piece beforeAll{{}, 0, 0}, afterAll{{}, length, length};
        for (int offset = 0; offset <= length; ++offset) {
            SCOPED_TRACE(offset);
            qsizetype at =
                std::find_if(pieces.begin(), pieces.end(),
                             [&](const Piece& piece) { return offset >= piece.start && offset < piece.end; }) -
                pieces.begin();
            if (offset == length && example.boundary != QAccessible::CharBoundary)
                at = pieces.size() - 1;
            const auto piece = [&](qsizetype index) {
                return index < 0 ? beforeAll : index >= pieces.size() ? afterAll : pieces[index];
            };
            Piece answer;
            answer.text = reader->textAtOffset(offset, example.boundary, &answer.start, &answer.end);
            EXPECT_EQ(answer, piece(at));
            answer.text = reader->textBeforeOffset(offset, example.boundary, &answer.start, &answer.end);
            EXPECT_EQ(answer, piece(at - 1));
            answer.text = reader->textAfterOffset(offset, example.boundary, &answer.start, &answer.end);
            EXPECT_EQ(answer, piece(at + 1));
        }
    }
}

// An empty field answers every question with nothing at its start; an offset outside the text with nothing at all.
TEST(FieldText, AnEmptyFieldAndOffsetsOutsideTheText)
{
    QProperty<QString> text;
    Stage stage(TextField{"Host", text});
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(field(&stage, "Host"))->textInterface();
    const Watchdog watchdog(std::chrono::seconds(60));
    using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    for (const Ask ask : {&QAccessibleTextInterface::textAtOffset, &QAccessibleTextInterface::textBeforeOffset,
                          &QAccessibleTextInterface::textAfterOffset}) {
        for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                                    QAccessible::LineBoundary, QAccessible::NoBoundary}) {
            SCOPED_TRACE(boundaryName(boundary));
            text = QString();
            settle();
            Piece answer{"unset", 9, 9};
            answer.text = (reader->*ask)(0, boundary, &answer.start, &answer.end);
            EXPECT_EQ(answer, (Piece{{}, 0, 0}));
            text = QString("a b");
            settle();
            for (const int outside : {-1, 4}) {
                answer.text = (reader->*ask)(outside, boundary, &answer.start, &answer.end);
                EXPECT_EQ(answer, (Piece{{}, -1, -1}));
            }
        }
    }
}
