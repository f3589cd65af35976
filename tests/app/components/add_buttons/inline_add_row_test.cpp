// The inline add row: a click opens its field, Enter hands the text to the owner and keeps the
// field open for the next item, and leaving or Escape close it as their rules say.

#include "app/components/add_buttons/ui/inline_add_row.h"
#include "app/components/interaction/ui/pressable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using add_buttons::InlineAddRow;

// The row and the button are raw pointers that the window owns once the layout has taken them.
struct InlineAddStage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QStringList submitted;
    InlineAddRow *row = nullptr;
    QPushButton *elsewhere = new QPushButton(QStringLiteral("Elsewhere"));

    explicit InlineAddStage(std::optional<int> maxLength = std::nullopt)
    {
        auto *layout = new QVBoxLayout(window.get());
        // The callback reads the field at the moment of submitting, so the text must still be
        // there when the row calls it. It reaches `row` through `this`, which is set by the time
        // Enter can be pressed.
        row = new InlineAddRow({QStringLiteral("Add a nickname or alias"), [this] { submitted << row->field()->text(); },
                                maxLength});
        layout->addWidget(row);
        layout->addWidget(elsewhere);
        window->resize(400, 200);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // hasFocus() is true only in the active window, so the focus checks need this.
        QApplication::setActiveWindow(window.get());
    }
    void open()
    {
        QTest::mouseClick(row->opener(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A click elsewhere takes the focus, as the pointer does.
    void clickElsewhere()
    {
        // Only the focus moves; the button is never pressed. The reason given is the one Qt uses
        // for a real click.
        elsewhere->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
};

TEST(InlineAddRow, AClickOpensTheFieldFocusedAndEnterKeepsItOpenEvenWhenEmpty)
{
    InlineAddStage stage;
    EXPECT_FALSE(stage.row->isEditing());
    EXPECT_EQ(stage.row->opener()->accessibleName(), QStringLiteral("Add a nickname or alias"));
    stage.open();
    ASSERT_TRUE(stage.row->isEditing());
    EXPECT_TRUE(stage.row->field()->hasFocus());
    EXPECT_EQ(stage.row->field()->placeholderText(), QStringLiteral("Add a nickname or alias"));

    QTest::keyClick(stage.row->field(), Qt::Key_Return);
    // Qt treats a null and an empty string as equal, so this holds for either. It shows that the
    // row passes an empty entry on and leaves the refusal to its owner.
    EXPECT_EQ(stage.submitted, QStringList{QString()}) << "the owner refuses an empty one";
    EXPECT_TRUE(stage.row->isEditing());
    EXPECT_TRUE(stage.row->field()->hasFocus());

    QTest::keyClicks(stage.row->field(), QStringLiteral("Bob"));
    QTest::keyClick(stage.row->field(), Qt::Key_Return);
    EXPECT_EQ(stage.submitted.last(), QStringLiteral("Bob"));
    EXPECT_TRUE(stage.row->field()->hasFocus()) << "ready for the next";
}

TEST(InlineAddRow, LeavingClosesOnlyABlankFieldAndEscapeClosesAnyway)
{
    struct Case {
        const char *name;
        const char *typed;
        bool escape;
        bool editingAfter;
    };
    // Three spaces count as blank, so leaving closes the field, while "Bobby" survives a click
    // elsewhere and is dropped only by Escape.
    const Case cases[] = {
        {"only spaces, a click elsewhere", "   ", false, false},
        {"text, a click elsewhere", "Bobby", false, true},
        {"text, Escape", "Bobby", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InlineAddStage stage;
        stage.open();
        QTest::keyClicks(stage.row->field(), QString::fromLatin1(c.typed));
        if (c.escape)
            QTest::keyClick(stage.row->field(), Qt::Key_Escape);
        else
            stage.clickElsewhere();
        QApplication::processEvents();
        EXPECT_EQ(stage.row->isEditing(), c.editingAfter);
        // The opener and the field take turns: one shows exactly when the other does not.
        EXPECT_EQ(stage.row->opener()->isVisible(), !c.editingAfter);
        // Neither way of leaving hands the text over; only Enter submits.
        EXPECT_TRUE(stage.submitted.isEmpty());
    }
}

TEST(InlineAddRow, TheLengthIsCappedWhenGiven)
{
    InlineAddStage stage(60);
    stage.open();
    // Typed key by key, as the cap applies to input: of 70 letters the first 60 are kept and the
    // rest ignored.
    QTest::keyClicks(stage.row->field(), QString(70, QLatin1Char('a')));
    EXPECT_EQ(stage.row->field()->text().size(), 60);
}

} // namespace
