// The update overlay as the root's last layer: by phase the banner (signed in only) or the
// forced-update screen (signed out too, over "/login"), its texts and progress, "Later" and
// Escape, and it staying above a dialog opened after it; under the forced-update screen no key
// reaches the page.

#include "app_root_test_support.h"

#include "app/components/message_text/ui/release_notes_view.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/pickers/ui/update_primary_button.h"
#include "app/components/pickers/ui/update_progress_view.h"
#include "app/components/pickers/ui/update_prompt_card.h"
#include "app/features/updates/ui/forced_update_screen.h"
#include "app/features/updates/ui/update_banner.h"
#include "app/features/updates/ui/update_overlay.h"
#include "tests/app/features/updates/update_state_stand_in.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace app_root_testing;
using models::UpdatePhase;
using testing_support::waitUntil;
using updates::UpdateOverlay;

namespace {

class UpdateOverlayTest : public AppRootTest {
protected:
    void SetUp() override
    {
        AppRootTest::SetUp();
        if (HasFatalFailure())
            return;
        m_updates = updates_test::standInUpdates(m_container);
    }
    // The cast is unchecked: the root must really hold an UpdateOverlay here. A null pointer stays
    // null, which the first test asserts against before using it.
    UpdateOverlay *overlay() const { return static_cast<UpdateOverlay *>(m_root->updateOverlay()); }
    void show(updates::UpdateState state)
    {
        m_updates->show(std::move(state));
        settle();
    }
    pickers::UpdatePromptCard *card() const
    {
        // Null while no banner is up, so tests assert on it before reaching for a button.
        return overlay()->banner() ? overlay()->banner()->card() : nullptr;
    }
    static QStringList texts(QWidget *within)
    {
        QStringList shown;
        // Visibility is asked relative to `within`, so a label under a hidden part is left out
        // even though it exists. Only QLabels are read, so a text drawn by a button itself does
        // not turn up here.
        for (QLabel *label : within->findChildren<QLabel *>())
            if (label->isVisibleTo(within) && !label->text().isEmpty())
                shown.append(label->text());
        return shown;
    }
    // The widget a click at the window's point `at` reaches.
    QWidget *at(QPoint point) const { return m_root->window()->childAt(point); }
    // A widget counts as inside itself, and null is inside nothing. The walk up the parents is
    // needed because childAt() gives the deepest widget at a point, not the screen that holds it.
    static bool inside(QWidget *widget, QWidget *ancestor)
    {
        for (QWidget *w = widget; w; w = w->parentWidget())
            if (w == ancestor)
                return true;
        return false;
    }

    updates_test::ShownUpdates *m_updates = nullptr;
};

TEST_F(UpdateOverlayTest, TheBannerByPhaseWhileSignedIn)
{
    mount();
    signIn();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->shown(), UpdateOverlay::Shown::nothing) << "idle shows nothing";

    struct Case {
        const char *name;
        updates::UpdateState state;
        QStringList expected;
        // Whether the card should carry a release notes view.
        bool notes;
    };
    // Still the available phase: only the message differs, and it is expected in place of the
    // usual sentence about a new version.
    updates::UpdateState failed = updates_test::phaseState(UpdatePhase::available);
    failed.message = QString::fromLatin1(updates::kBackgroundDownloadFailed);
    // The last text of each row must be the primary button's, as the loop compares that button
    // with expected.last(). Without an offered version the title names no number, and empty notes
    // leave the notes view out.
    const Case cases[] = {
        {"available", updates_test::phaseState(UpdatePhase::available),
         {"Update to 1.5.0", "A new version of Varnoset is ready to install.", "Later", "Update now"}, true},
        {"available without info", updates_test::phaseState(UpdatePhase::available, std::nullopt),
         {"Update available", "A new version of Varnoset is ready to install.", "Later", "Update now"}, false},
        {"a failed automatic download", failed,
         {"Update to 1.5.0", QString::fromLatin1(updates::kBackgroundDownloadFailed), "Later", "Update now"}, true},
        {"ready", updates_test::phaseState(UpdatePhase::readyToInstall),
         {"Update to 1.5.0 ready", "Restart Varnoset to finish updating.", "Later", "Restart now"}, true},
        {"ready without notes", updates_test::phaseState(UpdatePhase::readyToInstall, updates_test::offered("1.5.0", QString())),
         {"Update to 1.5.0 ready", "Restart Varnoset to finish updating.", "Later", "Restart now"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Back to idle between the cases, so that each banner comes up from nothing and a text
        // left by the case before cannot satisfy the next.
        show(updates::UpdateState{});
        show(c.state);
        ASSERT_EQ(overlay()->shown(), UpdateOverlay::Shown::banner);
        ASSERT_NE(card(), nullptr);
        QStringList shown = texts(card());
        // A text may be a label's, a child's object name or the accessible name of one of the two
        // buttons; any of these counts as present.
        for (const QString &text : c.expected)
            EXPECT_TRUE(shown.contains(text) || card()->findChild<QWidget *>(text) || card()->laterButton()->accessibleName() == text
                        || card()->primaryButton()->accessibleName() == text)
                << text.toStdString() << " in " << shown.join(" | ").toStdString();
        EXPECT_EQ(card()->primaryButton()->accessibleName(), c.expected.last());
        EXPECT_EQ(card()->releaseNotes() != nullptr, c.notes);
        // At most 440 px, at the bottom, centred.
        const QRect banner = overlay()->geometry();
        EXPECT_LE(banner.width(), updates::UpdateBanner::kMaxWidth);
        // One pixel of play for whole-number halves: a 440 px banner in a 1280 px window runs from
        // 420 to 859, whose centre comes out as 639, against 640 for the window.
        EXPECT_NEAR(banner.center().x(), m_root->window()->width() / 2, 1);
        EXPECT_GT(banner.top(), m_root->window()->height() / 2);
    }

    // Downloading: the progress alone, rounded to a whole percent.
    updates::UpdateState downloading = updates_test::phaseState(UpdatePhase::downloading);
    show(downloading);
    ASSERT_NE(card(), nullptr);
    ASSERT_NE(card()->progressView(), nullptr);
    // There is nothing to press during the download, so the button is absent from the card, not
    // just hidden.
    EXPECT_EQ(card()->primaryButton(), nullptr);
    EXPECT_EQ(card()->progressView()->text(), QStringLiteral("Downloading update\u2026 0%"));
    EXPECT_GE(overlay()->height(), card()->progressView()->sizeHint().height()) << "the progress has room";
    EXPECT_TRUE(m_root->window()->rect().contains(overlay()->geometry()));
    // 42.6 percent tells rounding from cutting off: rounding gives 43, cutting off would give 42.
    downloading.progress = 0.426;
    show(downloading);
    EXPECT_EQ(card()->progressView()->text(), QStringLiteral("Downloading update\u2026 43%"));
}

TEST_F(UpdateOverlayTest, LaterAndEscapeDismissAndTheBannerWaitsForASignIn)
{
    mount();
    signIn();
    // The reference shares its name with the namespace. Before `::` only namespaces, types and the
    // like are looked up, so `updates::updateControllerProvider` below still means the namespace.
    updates_test::ShownUpdates &updates = *m_updates;
    updates.show(updates_test::phaseState(UpdatePhase::readyToInstall));
    settle();
    ASSERT_NE(card(), nullptr);
    QTest::mouseClick(card()->laterButton(), Qt::LeftButton);
    settle();
    // Comparing the whole state shows that "Later" resets the controller and does not merely hide
    // the banner.
    EXPECT_EQ(m_container.read(updates::updateControllerProvider), updates::UpdateState{});
    EXPECT_EQ(overlay()->shown(), UpdateOverlay::Shown::nothing);

    updates.show(updates_test::phaseState(UpdatePhase::available));
    settle();
    // The wait checks card() first, since the banner may not be up on the early rounds. Escape is
    // sent only once the primary button has the focus, as it would be for someone at the keyboard.
    ASSERT_TRUE(waitUntil([&] { return card() && card()->primaryButton()->hasFocus(); })) << "the focus rested nowhere";
    QTest::keyClick(card()->primaryButton(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(m_container.read(updates::updateControllerProvider).phase, UpdatePhase::idle);

    // Signed out: the state stays, the banner waits.
    updates.show(updates_test::phaseState(UpdatePhase::available));
    signOut();
    EXPECT_EQ(overlay()->shown(), UpdateOverlay::Shown::nothing);
    EXPECT_EQ(m_container.read(updates::updateControllerProvider).phase, UpdatePhase::available);
    signIn();
    // No new state was pushed after the sign-in: the banner comes back from the state that
    // outlived the sign-out.
    EXPECT_EQ(overlay()->shown(), UpdateOverlay::Shown::banner);
}

TEST_F(UpdateOverlayTest, TheForcedUpdateScreenCoversTheSignInScreenAndTakesTheKeys)
{
    mount();
    // No signIn() in this test, so everything below holds for a signed-out window.
    ASSERT_EQ(location(), QStringLiteral("/login"));
    updates::UpdateState forced = updates_test::phaseState(UpdatePhase::forced);
    show(forced);
    ASSERT_EQ(overlay()->shown(), UpdateOverlay::Shown::forcedScreen);
    updates::ForcedUpdateScreen *screen = overlay()->forcedScreen();
    // The banner takes only a strip at the bottom, but this screen must match the window exactly,
    // or the page would show and take clicks at the edges.
    EXPECT_EQ(overlay()->geometry(), m_root->window()->rect());
    EXPECT_TRUE(inside(at(QPoint(10, 10)), screen)) << "opaque over the whole window";
    EXPECT_TRUE(texts(screen).contains(QStringLiteral("Update required")));
    EXPECT_TRUE(texts(screen).contains(QString::fromLatin1(updates::kForcedUpdateReason)));
    EXPECT_LE(screen->column()->width(), updates::ForcedUpdateScreen::kMaxColumnWidth);
    EXPECT_NE(screen->findChild<message_text::ReleaseNotesView *>(), nullptr);
    EXPECT_TRUE(screen->primaryButton()->isVisible());
    EXPECT_TRUE(screen->primaryButton()->hasFocus());

    // Nothing dismisses it, and the page under it gets no key.
    QTest::keyClick(m_root->window(), Qt::Key_Escape);
    // The field sits on the covered page, is focused and gets the keys addressed to it directly.
    // Its empty text therefore means they were held back, not that they went to another widget.
    auto *field = new QLineEdit(m_root->router()->currentPage());
    field->show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("typed"));
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(overlay()->shown(), UpdateOverlay::Shown::forcedScreen);

    // A dialog opened later goes under it.
    overlay::SurfaceSetup setup;
    // Opened from the page while the forced screen is already up, which is the order that could
    // put the dialog on top. The window's centre is then probed for whichever is uppermost.
    overlay::Surface::open(m_root->router()->currentPage(), setup, [](overlay::Surface &) { return new QLabel("dialog"); });
    settle();
    EXPECT_TRUE(inside(at(m_root->window()->rect().center()), screen));

    // Its download stays on it, the progress above its label; a failure keeps it with the message.
    updates::UpdateState downloading = forced.withProgress(0.5, UpdatePhase::downloading);
    show(downloading);
    EXPECT_EQ(overlay()->shown(), UpdateOverlay::Shown::forcedScreen);
    // Hidden but still there, unlike the banner's button, which is null while downloading. The
    // same `screen` pointer is read through download and failure, so the screen has to be updated
    // in place.
    EXPECT_FALSE(screen->primaryButton()->isVisible());
    EXPECT_EQ(screen->progressView()->text(), QStringLiteral("Downloading\u2026 50%"));
    // A failed download is the forced phase again with a message added, and the button returns so
    // that the update can be tried once more.
    forced.message = QString::fromLatin1(updates::kDownloadFailed);
    show(forced);
    EXPECT_TRUE(texts(screen).contains(QString::fromLatin1(updates::kDownloadFailed)));
    EXPECT_TRUE(screen->primaryButton()->isVisible());

    show(updates::UpdateState{});
    EXPECT_EQ(overlay()->shown(), UpdateOverlay::Shown::nothing);
    // The same field as before. Exactly one "typed" also shows that the earlier keys were dropped
    // and not kept back for later.
    QTest::keyClicks(field, QStringLiteral("typed"));
    EXPECT_EQ(field->text(), QStringLiteral("typed")) << "the keys are the page's again";
}

} // namespace
