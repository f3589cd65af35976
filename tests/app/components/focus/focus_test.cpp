// The typing guard, where focus came from, the update banner's focus rule and the caption's
// maximized flag.

#include "app/components/focus/state/banner_focus_rule.h"
#include "app/components/focus/ui/banner_focus.h"
#include "app/components/focus/ui/editing_text.h"
#include "app/components/focus/ui/focus_origin.h"
#include "app/components/focus/ui/window_maximized_flag.h"
#include "app/components/overlay/ui/overlay_stack.h"

#include "toolkit/router/motion.h"

#include "tests/support/release_log.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A page with a text field, a button, an editor-like view holding a child, and a banner with
// its primary action.
struct Page {
    // The window is the only owner. The other widgets are raw pointers that become its children
    // through the layout, directly or inside editor and banner, and are deleted with it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit *field = new QLineEdit;
    QPushButton *button = new QPushButton(QStringLiteral("Open"));
    QWidget *editor = new QWidget;
    // Needs editor to exist already, and members are initialised in declaration order, so this
    // must stay below it. The same goes for update and banner.
    QPushButton *insideEditor = new QPushButton(QStringLiteral("Bold"), editor);
    QWidget *banner = new QWidget;
    QPushButton *update = new QPushButton(QStringLiteral("Update now"), banner);

    Page()
    {
        auto *layout = new QVBoxLayout(window.get());
        for (QWidget *w : {static_cast<QWidget *>(field), static_cast<QWidget *>(button), editor, banner})
            layout->addWidget(w);
        // The editor has no layout, so its child gives it no height; the minimum keeps it from
        // collapsing.
        editor->setMinimumHeight(40);
        update->setObjectName(QStringLiteral("Update primary action"));
        window->resize(800, 600);
        window->show();
        // Keyboard focus settles only in an active window, so the page waits for that before a
        // test moves the focus. EXPECT is used because ASSERT returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The banner's first frame and the queued step behind it.
    void settle()
    {
        // Several passes, because an event handled in one may queue work that only a later one
        // runs.
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }
};

TEST(IsEditingText, EditableTextViewsAndMarkedEditorsAnywhereAbove)
{
    Page page;
    // The mark goes on the editor, not on the button inside it, so the last case passes only if
    // the check walks up through the parents.
    focus::markAsTextEditor(page.editor);
    auto *readOnly = new QLineEdit(page.window.get());
    readOnly->setReadOnly(true);
    auto *plain = new QPlainTextEdit(page.window.get());
    auto *combo = new QComboBox(page.window.get());
    combo->setEditable(true);
    struct Case {
        const char *name;
        QWidget *focus;
        bool editing;
    };
    const Case cases[] = {
        {"text field", page.field, true},
        {"read-only field", readOnly, false},
        {"plain text view", plain, true},
        {"editable combo box", combo, true},
        {"button", page.button, false},
        {"inside the marked editor", page.insideEditor, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Children added to a window that is already on screen stay hidden until shown, and a
        // hidden widget cannot take the focus.
        c.focus->show();
        c.focus->setFocus();
        // A widget with a focus proxy hands the focus on to it, so either of the two is accepted.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.focus
                                                 || QApplication::focusWidget() == c.focus->focusProxy(); }));
        EXPECT_EQ(focus::isEditingText(), c.editing);
    }
    // No widget at all counts as not editing, so callers may pass an empty focus widget.
    EXPECT_FALSE(focus::isEditingTextAt(nullptr));
}

TEST(BannerFocusRule, OnlyWhenTheUserIsNotBusyElsewhere)
{
    using focus::BannerFocusFacts;
    struct Case {
        const char *name;
        BannerFocusFacts facts;
        bool takes;
    };
    // The first fact is false only in the row where the banner is gone, and the answer is no
    // although nothing holds the focus. The typing and overlay rows are refused even though they
    // also carry the last fact, which is enough in the "taken on creation" row. The last two rows
    // show that either of the final two facts is enough by itself.
    const Case cases[] = {
        {"nothing focused", {true, false, false, false, false, false}, true},
        {"banner gone", {false, false, false, false, false, false}, false},
        {"typing", {true, true, true, true, false, true}, false},
        {"in an overlay", {true, false, true, false, true, true}, false},
        {"moved by the user", {true, false, true, true, false, false}, false},
        {"taken on creation", {true, false, true, true, false, true}, true},
        {"a page's scope", {true, false, true, true, true, false}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(focus::bannerMayTakeFocus(c.facts), c.takes);
    }
}

TEST(BannerFocus, LeavesTheFocusInATextField)
{
    // Even a field that took the focus by itself: the user may be typing in it.
    Page page;
    focus::takeFocusOnCreation(page.field);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.field->hasFocus(); }));
    // Only asks for the focus; the decision falls later, so the page has to settle before the
    // result means anything.
    focus::focusBannerActionAfterFirstFrame(page.banner, page.update);
    page.settle();
    EXPECT_TRUE(page.field->hasFocus());

    // Inside the note editor.
    focus::markAsTextEditor(page.editor);
    focus::takeFocusOnCreation(page.insideEditor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.insideEditor->hasFocus(); }));
    // The immediate form decides within the call and returns whether it took the focus, so no
    // settling is needed.
    EXPECT_FALSE(focus::focusBannerActionNow(page.banner, page.update));
    EXPECT_TRUE(page.insideEditor->hasFocus());
}

TEST(BannerFocus, TakesFocusOnlyFromWhatTookItByItself)
{
    {
        // The blocks build their own pages, so focus and marks from one situation cannot reach the
        // next.
        SCOPED_TRACE("moved by the user");
        Page page;
        // Focus without the creation mark counts as the user's own choice, and the banner must
        // leave it where it is.
        page.button->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.button->hasFocus(); }));
        focus::focusBannerActionAfterFirstFrame(page.banner, page.update);
        page.settle();
        EXPECT_TRUE(page.button->hasFocus());
    }
    {
        SCOPED_TRACE("taken on creation");
        Page page;
        focus::takeFocusOnCreation(page.button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.button->hasFocus(); }));
        focus::focusBannerActionAfterFirstFrame(page.banner, page.update);
        // Not before the banner's first frame has passed.
        EXPECT_TRUE(page.button->hasFocus());
        page.settle();
        EXPECT_TRUE(page.update->hasFocus());
    }
    {
        SCOPED_TRACE("the page's scope");
        Page page;
        // A plain QWidget starts with the NoFocus policy, unlike the button in the other blocks.
        page.editor->setFocusPolicy(Qt::StrongFocus);
        // The mark says that the focus rests on the page as a whole and not on a control somebody
        // picked, so the banner may take it.
        focus::markAsFocusScope(page.editor);
        page.editor->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return page.editor->hasFocus(); }));
        EXPECT_TRUE(focus::focusBannerActionNow(page.banner, page.update));
        EXPECT_TRUE(page.update->hasFocus());
    }
    {
        SCOPED_TRACE("banner hidden meanwhile");
        Page page;
        focus::focusBannerActionAfterFirstFrame(page.banner, page.update);
        // The request is already waiting when the banner hides, so the banner's state has to be
        // looked at when the step runs, not when it was asked for.
        page.banner->hide();
        page.settle();
        EXPECT_FALSE(page.update->hasFocus());
    }
}

TEST(BannerFocus, FocusInAnOverlayIsLeftAlone)
{
    // Without motion the surface opens and closes with no animation to wait for.
    toolkit::motion::ReducedMotionScope noMotion(true);
    Page page;
    QPushButton *inSurface = nullptr;
    overlay::SurfaceSetup setup;
    // The callback builds the content and keeps a pointer to the button. It must have run by the
    // time open returns, since the button is used right after.
    overlay::Surface *surface = overlay::Surface::open(page.button, setup, [&](overlay::Surface &) {
        inSurface = new QPushButton(QStringLiteral("Done"));
        return inSurface;
    });
    ASSERT_NE(surface, nullptr);
    // Even focus the surface's content took on creation.
    focus::takeFocusOnCreation(inSurface);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inSurface->hasFocus(); }));
    EXPECT_FALSE(focus::focusBannerActionNow(page.banner, page.update));
    EXPECT_TRUE(inSurface->hasFocus());
    surface->dismiss();
}

TEST(FocusOrigin, TheMarkEndsWhenTheFocusFirstLeaves)
{
    Page page;
    focus::takeFocusOnCreation(page.button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.button->hasFocus(); }));
    EXPECT_TRUE(focus::holdsFocusTakenOnCreation(page.button));
    // The focus goes to the field and comes back by mouse. The mark has to end at the first step,
    // or the button would still count as focused by itself after the user picked it.
    page.field->setFocus(Qt::TabFocusReason);
    page.button->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.button->hasFocus(); }));
    EXPECT_FALSE(focus::holdsFocusTakenOnCreation(page.button));
}

TEST(WindowMaximizedFlag, ReadsTheWindowThenFollowsItsStateChanges)
{
    QWidget window;
    auto *caption = new QWidget(&window);
    // Set before follow, so the first true must come from follow reading the window's present
    // state and not from a change event.
    window.setWindowState(Qt::WindowMaximized);
    focus::WindowMaximizedFlag flag;
    QSignalSpy changes(&flag, &focus::WindowMaximizedFlag::changed);
    // Given a child, the flag finds the window around it and follows that one, as the window()
    // check shows.
    flag.follow(caption);
    EXPECT_TRUE(flag.isMaximized());
    EXPECT_EQ(flag.window(), &window);

    window.setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(flag.isMaximized());
    window.setWindowState(Qt::WindowMinimized); // not a change of the flag
    window.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(flag.isMaximized());
    // The three are true from follow, false on restoring and true on maximizing again. Minimizing
    // adds none, because the flag was already false. The ASSERT guards the indexing below.
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[0][0].toBool(), true);
    EXPECT_EQ(changes[1][0].toBool(), false);
    EXPECT_EQ(changes[2][0].toBool(), true);

    // Let go: nothing more is followed.
    flag.follow(nullptr);
    // The flag was still true when it was let go, so follow(nullptr) lowers it and sends the
    // fourth signal. The later maximizing adds no fifth.
    window.setWindowState(Qt::WindowNoState);
    EXPECT_FALSE(flag.isMaximized());
    EXPECT_EQ(changes.size(), 4);
    window.setWindowState(Qt::WindowMaximized);
    EXPECT_EQ(changes.size(), 4);
}

TEST(WindowMaximizedFlag, TheCaptionStateStopsListeningToItsWindowWhenItGoes)
{
    QWidget window;
    release_log::ReleaseLog log;
    {
        // Follows nothing before it is destroyed, so the log must hold no entry for it.
        focus::WindowMaximizedFlag idle;
    }
    EXPECT_FALSE(log.departed(QStringLiteral("caption state"))) << "nothing followed, nothing to stop";
    {
        focus::WindowMaximizedFlag flag;
        // Destroyed at the end of this block while the window lives on, so the flag itself has to
        // take its listener off the window.
        flag.follow(&window);
    }
    EXPECT_TRUE(log.follows({QStringLiteral("caption state"), {"window listener"}, {}, false}));
    window.setWindowState(Qt::WindowMaximized); // the window's events no longer reach the gone flag
}

} // namespace
