// The inline rename field: Enter commits and Escape cancels once each, Escape brings the initial
// text back after edits, and a click elsewhere commits or is ignored as the outside rule says.

#include "app/components/controls/ui/inline_rename_field.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using controls::InlineRenameField;
using models::InlineRenameOutside;

struct RenameStage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QStringList calls;
    InlineRenameField *field = nullptr;
    // Has no parent until the layout below takes it in, after which the window owns it, as it does
    // the field.
    QPushButton *elsewhere = new QPushButton(QStringLiteral("Elsewhere"));

    explicit RenameStage(InlineRenameOutside outside)
    {
        auto *layout = new QVBoxLayout(window.get());
        // Both handlers hold this stage's address, so a stage must stay where it was built and not
        // be copied or moved.
        field = new InlineRenameField({QStringLiteral("Groceries"),
                                       [this](const QString &text) { calls << QStringLiteral("commit ") + text; },
                                       [this] { calls << QStringLiteral("cancel"); }, outside, 500});
        layout->addWidget(field);
        layout->addWidget(elsewhere);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // A widget gets the keyboard focus only in the active window. The events are then
        // processed so that the focus has arrived before a test types.
        QApplication::setActiveWindow(window.get());
        field->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    void retype(const QString &text)
    {
        // With everything selected the first key replaces the old text; without this the keys
        // would be added to "Groceries".
        field->selectAll();
        QTest::keyClicks(field, text);
    }
};

TEST(InlineRenameField, EscapeRestoresTheInitialTextAfterEditsAndCancelsOnce)
{
    RenameStage stage(InlineRenameOutside::save);
    stage.retype(QStringLiteral("Shopping"));
    QTest::keyClick(stage.field, Qt::Key_Escape);
    EXPECT_EQ(stage.field->text(), QStringLiteral("Groceries"));
    // The field gives up the focus after the key press has been handled, so pending events must
    // run before the focus is checked.
    QApplication::processEvents();
    EXPECT_FALSE(stage.field->hasFocus()) << "the focus goes after the frame";
    // Under the save rule a lost focus commits, so a list holding just the cancel shows that the
    // field counted itself finished before the focus left.
    EXPECT_EQ(stage.calls, QStringList{"cancel"}) << "losing the focus after a cancel saves nothing";
}

TEST(InlineRenameField, EnterCommitsOnceAndRegainingTheFocusStartsAgain)
{
    RenameStage stage(InlineRenameOutside::save);
    stage.retype(QStringLiteral("Shopping"));
    QTest::keyClick(stage.field, Qt::Key_Return);
    // The second Return meets a field that has already committed and must add nothing, and neither
    // may the events processed next.
    QTest::keyClick(stage.field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(stage.calls, QStringList{"commit Shopping"});
    // Getting the focus back opens a new edit; the second commit below depends on it.
    stage.field->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    stage.retype(QStringLiteral("Errands"));
    QTest::keyClick(stage.field, Qt::Key_Return);
    EXPECT_EQ(stage.calls, (QStringList{"commit Shopping", "commit Errands"}));
}

TEST(InlineRenameField, AClickElsewhereCommitsOrIsIgnoredByTheOutsideRule)
{
    struct Case {
        const char *name;
        InlineRenameOutside outside;
        QStringList calls;
    };
    const Case cases[] = {
        {"save", InlineRenameOutside::save, {"commit Shopping"}},
        {"ignore", InlineRenameOutside::ignore, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RenameStage stage(c.outside);
        stage.retype(QStringLiteral("Shopping"));
        // Moves the focus with the reason a click would give, without sending a mouse event. The
        // field reacts to losing the focus, not to the button.
        stage.elsewhere->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(stage.calls, c.calls);
        EXPECT_EQ(stage.field->text(), QStringLiteral("Shopping")) << "the edits stay";
        // Tests something only in the ignore case; for save the second half is false, so the line
        // passes whatever isFinished says.
        EXPECT_FALSE(stage.field->isFinished() && c.outside == InlineRenameOutside::ignore) << "still open";
    }
}

} // namespace
