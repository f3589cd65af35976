/*
 * Asks confirm questions over a host window and checks the texts, the focus and the answer for
 * each way of closing. The task form is opened through a helper that pairs the pending answer with
 * its surface, so a test can act on the dialog first and read the answer afterwards. The callback
 * form is checked for reporting exactly once, also when there is no window to ask in.
 */
#include "app/components/overlay/ui/confirm_dialog.h"
#include "overlay_fixture.h"
#include "tests/support/event_loop.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace overlay;
using overlay_testing::HostWindow;
using overlay_testing::OverlayTest;

namespace {

// The surface is not owned: it belongs to the host's overlay and must not be used once the
// question is closed and events have run. The task can only be moved, so each answer is read once.
struct OpenQuestion {
    QCoro::Task<bool> answer;
    Surface *surface;
};

OpenQuestion ask(HostWindow &host, bool destructive)
{
    QCoro::Task<bool> answer = showConfirmDialog(host.field, QStringLiteral("Delete task?"),
                                                 QStringLiteral("This cannot be undone."),
                                                 QStringLiteral("Delete"), destructive);
    // The dialog is on top only because the task above started running at once; the stack has to
    // be read after that call.
    return {std::move(answer), host.stack()->top()};
}

QPushButton *button(Surface *surface, const char *name)
{
    return surface->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

TEST_F(OverlayTest, ConfirmDialogShowsItsTextsAndButtonsInOrder)
{
    HostWindow host;
    OpenQuestion q = ask(host, false);
    ASSERT_NE(q.surface, nullptr);
    EXPECT_EQ(q.surface->presentation(), SurfacePresentation::dialog);
    EXPECT_EQ(q.surface->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Delete task?"));
    EXPECT_EQ(q.surface->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(),
              QStringLiteral("This cannot be undone."));
    QPushButton *cancel = button(q.surface, "confirmCancel");
    QPushButton *confirm = button(q.surface, "confirmAccept");
    ASSERT_TRUE(cancel && confirm);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(confirm->text(), QStringLiteral("Delete"));
    // Positions are mapped to the surface, since x() alone is relative to each button's own
    // parent.
    EXPECT_LT(cancel->mapTo(q.surface, QPoint()).x(), confirm->mapTo(q.surface, QPoint()).x());
    q.surface->dismiss();
    EXPECT_FALSE(testing_support::runTask(std::move(q.answer)));
}

TEST_F(OverlayTest, ConfirmDialogAnswers)
{
    // Actions get both host and surface because keys go to whatever has the focus, while clicks
    // need a widget of the dialog.
    struct Case {
        const char *name;
        bool destructive;
        std::function<void(HostWindow &, Surface *)> act;
        bool expected;
    };
    const Case cases[] = {
        {"confirm pressed", true, [](HostWindow &, Surface *s) { QTest::mouseClick(button(s, "confirmAccept"), Qt::LeftButton); }, true},
        {"cancel pressed", false, [](HostWindow &, Surface *s) { QTest::mouseClick(button(s, "confirmCancel"), Qt::LeftButton); }, false},
        // Enter right after opening: the safe answer for a destructive question.
        {"enter, destructive", true, [](HostWindow &h, Surface *) { QTest::keyClick(h.focused(), Qt::Key_Return); }, false},
        {"enter, not destructive", false, [](HostWindow &h, Surface *) { QTest::keyClick(h.focused(), Qt::Key_Return); }, true},
        {"escape", false, [](HostWindow &h, Surface *) { h.pressEscape(); }, false},
        {"tap outside", false, [](HostWindow &, Surface *s) { QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(2, 2)); }, false},
    };
    for (const auto &c : cases) {
        // A new host for each case, so that no focus or open surface carries over to the next.
        HostWindow host;
        OpenQuestion q = ask(host, c.destructive);
        c.act(host, q.surface);
        EXPECT_EQ(testing_support::runTask(std::move(q.answer)), c.expected) << c.name;
        EXPECT_TRUE(host.surfaces().isEmpty()) << c.name;
        EXPECT_EQ(host.focused(), host.field) << c.name;
    }
}

TEST_F(OverlayTest, ConfirmFocusStartsOnTheSafeButton)
{
    for (bool destructive : {true, false}) {
        HostWindow host;
        OpenQuestion q = ask(host, destructive);
        // This is what makes Enter answer no to a destructive question and yes to any other.
        EXPECT_EQ(host.focused(), button(q.surface, destructive ? "confirmCancel" : "confirmAccept")) << destructive;
        q.surface->dismiss();
    }
}

TEST_F(OverlayTest, ConfirmCallbackFormReportsOnce)
{
    HostWindow host;
    QList<bool> answers;
    Surface *surface = openConfirmDialog(host.field, QStringLiteral("Archive?"), QStringLiteral("Later"),
                                         QStringLiteral("Archive"), false, [&](bool yes) { answers.append(yes); });
    button(surface, "confirmAccept")->click();
    // A second close right after the click. The surface is still there because no events have run,
    // and the callback must not be called again.
    surface->dismiss();
    EXPECT_EQ(answers, QList<bool>{true});

    // With a null opener the callback is called before the function returns, so a caller waiting
    // for an answer still gets one.
    EXPECT_EQ(openConfirmDialog(nullptr, QString(), QString(), QString(), false, [&](bool yes) { answers.append(yes); }),
              nullptr);
    EXPECT_EQ(answers, (QList<bool>{true, false})) << "no window to ask in is a no";
}
