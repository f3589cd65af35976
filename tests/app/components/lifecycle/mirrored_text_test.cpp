/*
 * Checks when text from a record may overwrite what is in an input. TitleView keeps its record in
 * an InputsHolder, and setInputs passes the old and new titles to mirrorRecordText together with
 * the editing flag. The text is written only if the title changed between the two records and the
 * input neither has focus nor is marked as being edited. The fixture shows one such view and waits
 * until its window is exposed, so that focus and key events work on a real window.
 */
#include "app/components/lifecycle/ui/inputs_sync.h"
#include "app/components/lifecycle/ui/mirrored_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

namespace {

struct Record {
    std::optional<QString> title;
    friend bool operator==(const Record &, const Record &) = default;
};

// A view that shows a record's title in an input and takes new records from its parent.
class TitleView final : public QWidget {
public:
    // The record is copied into m_inputs rather than moved, because the body still reads its title
    // for the first text.
    explicit TitleView(Record record) : m_inputs(record)
    {
        auto *layout = new QVBoxLayout(this);
        input = new QLineEdit(this);
        other = new QPushButton(QStringLiteral("Other"), this);
        layout->addWidget(input);
        layout->addWidget(other);
        lifecycle::setTextFromCode(*input, record.title.value_or(QString()));
    }
    void setInputs(Record next)
    {
        m_inputs.replace(std::move(next), [this](const Record &old, const Record &now) {
            // The editing flag is read when the update arrives, so a caller has to set it before
            // setInputs. An absent title counts as empty text.
            lifecycle::mirrorRecordText(*input, old.title, now.title, editing);
        });
    }
    QLineEdit *input;
    QPushButton *other;
    bool editing = false;

private:
    lifecycle::InputsHolder<Record> m_inputs;
};

class MirroredText : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    TitleView view{Record{QStringLiteral("x")}};
};

TEST_F(MirroredText, AnUpdateWhileTypingKeepsTheTypedTextAndCursor)
{
    view.input->setFocus();
    view.input->clear();
    // Typing three characters into the cleared input leaves the cursor at 3. Rewriting the text
    // would move it, so the position is checked as well as the text.
    QTest::keyClicks(view.input, QStringLiteral("abc"));
    view.setInputs(Record{QStringLiteral("from server")});
    EXPECT_EQ(view.input->text(), QStringLiteral("abc"));
    EXPECT_EQ(view.input->cursorPosition(), 3);
}

TEST_F(MirroredText, FocusInAnInactiveWindowStillCountsAsEditing)
{
    view.input->setFocus();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    // Lets the change of active window take effect. The input stays the focus widget of its own
    // window, which is why the record's "y" is held back and "x" remains.
    QApplication::processEvents();
    view.setInputs(Record{QStringLiteral("y")});
    EXPECT_EQ(view.input->text(), QStringLiteral("x"));
}

TEST_F(MirroredText, WritesOnlyWhenTheRecordChangedAndNobodyEdits)
{
    struct Case {
        const char *name;
        bool focused;
        bool editingFlag;
        std::optional<QString> next;
        QString expected;
    };
    const Case cases[] = {
        {"changed, not focused", false, false, QStringLiteral("y"), QStringLiteral("y")},
        {"absent becomes empty", false, false, std::nullopt, QString()},
        {"changed, focused", true, false, QStringLiteral("y"), QStringLiteral("typed")},
        {"changed, editing flag", false, true, QStringLiteral("y"), QStringLiteral("typed")},
        // compared with the old record, not the input's text
        {"unchanged record", false, false, QStringLiteral("x"), QStringLiteral("typed")},
    };
    for (const Case &c : cases) {
        TitleView v(Record{QStringLiteral("x")});
        v.show();
        // The input now differs from the record's "x", so the result tells a skipped update
        // ("typed") from a written one. In the last case the record goes from "x" to "x", and
        // "typed" stays although it matches neither.
        lifecycle::setTextFromCode(*v.input, QStringLiteral("typed"));
        if (c.focused)
            v.input->setFocus();
        else
            v.other->setFocus();
        v.editing = c.editingFlag;
        // Focus and flag must be settled before this call, since the decision to write is made
        // inside it.
        v.setInputs(Record{c.next});
        EXPECT_EQ(v.input->text(), c.expected) << c.name;
    }
}

TEST_F(MirroredText, TextFromCodeReplacesTheSelection)
{
    view.input->setText(QStringLiteral("hello"));
    view.input->setSelection(0, 3);
    // Focus has to leave the input first, or the update would be held back and the selection would
    // stay.
    view.other->setFocus();
    view.setInputs(Record{QStringLiteral("new")});
    EXPECT_EQ(view.input->text(), QStringLiteral("new"));
    EXPECT_FALSE(view.input->hasSelectedText());
}

TEST(MirroredPlainText, FollowsTheSameRule)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QPlainTextEdit(&window);
    auto *other = new QPushButton(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    window.show();
    edit->setFocus();
    // The result says whether the text was written. The refused call leaves nothing pending: the
    // second call passes the same pair again and writes once focus has moved.
    EXPECT_FALSE(lifecycle::mirrorRecordText(*edit, QStringLiteral("a"), QStringLiteral("b")));
    other->setFocus();
    EXPECT_TRUE(lifecycle::mirrorRecordText(*edit, QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("b"));
}

} // namespace
