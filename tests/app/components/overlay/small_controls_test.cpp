/*
 * Drives a search field and a selection control with synthetic keys and clicks inside a host
 * window, and checks a map of text drafts through a state container. The widget tests build a
 * HostWindow, place the control in its window or let an adaptive surface hold it, send input, then
 * compare the widget's state with what its callbacks recorded in local variables. The draft test
 * needs no window: it counts the notifications that reach a subscription while the notifier is
 * changed directly.
 */
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/state/draft_map_notifier.h"
#include "app/components/overlay/ui/selection_control.h"
#include "overlay_fixture.h"
#include "tests/support/event_loop.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace overlay;
using overlay_testing::HostWindow;
using overlay_testing::OverlayTest;

TEST_F(OverlayTest, SearchFieldClearButtonComesAndGoesWithText)
{
    HostWindow host;
    QStringList reported;
    auto *field = new AppSearchField({QStringLiteral("Search"), QChar(kGlyphSearch), SearchFieldVariant::filled,
                                      [&](const QString &text) { reported.append(text); }, {}},
                                     host.window.get());
    field->show();
    // Focus starts in the line edit so that the last check can tell whether a click on the clear
    // button leaves it there.
    field->lineEdit()->setFocus();
    EXPECT_EQ(field->lineEdit()->placeholderText(), QStringLiteral("Search"));
    EXPECT_FALSE(field->clearButton()->isVisible());

    QTest::keyClicks(field->lineEdit(), QStringLiteral("a"));
    EXPECT_TRUE(field->clearButton()->isVisible());
    EXPECT_EQ(field->clearButton()->toolTip(), QStringLiteral("Clear"));
    EXPECT_EQ(field->clearButton()->size(), QSize(36, 32));

    // One click must empty the text, hide the button and report once: the list ends as "a" and an
    // empty string, so a doubled report would fail.
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(field->clearButton()->isVisible());
    EXPECT_EQ(reported, (QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(host.focused(), field->lineEdit());
}

TEST_F(OverlayTest, SearchFieldEscapeGoesToOnEscapeOrToTheSurface)
{
    for (bool handled : {true, false}) {
        HostWindow host;
        int escapes = 0;
        AppSearchField *field = nullptr;
        // The builder hands the field out through the captured pointer and has to run before the
        // call returns, because the next statement dereferences it.
        Surface *surface = openAdaptiveSurface(host.field, [&](Surface &) -> QWidget * {
            AppSearchFieldOptions options;
            if (handled)
                options.onEscape = [&escapes] { ++escapes; };
            field = new AppSearchField(options);
            return field;
        }, SurfaceIntent::compose);
        // Escape is sent to the host, not to the field, so the pass means nothing unless the line
        // edit holds the focus.
        ASSERT_EQ(host.focused(), field->lineEdit());
        host.pressEscape();
        EXPECT_EQ(escapes, handled ? 1 : 0);
        EXPECT_EQ(surface->isOpen(), handled) << "left to the enclosing surface without onEscape";
        if (surface->isOpen())
            surface->dismiss();
    }
}

TEST_F(OverlayTest, SearchFieldClearTargetGrowsInACompactWindow)
{
    // The same button measures 36 × 32 in the default host; a window 500 wide switches it to the
    // larger target.
    HostWindow host({500, 600});
    auto *field = new AppSearchField({}, host.window.get());
    field->show();
    EXPECT_EQ(field->clearButton()->size(), QSize(44, 44));
}

TEST_F(OverlayTest, SelectionControlReportsTapsAndTheOwnerSetsTheState)
{
    HostWindow host;
    int taps = 0;
    auto *control = new SelectionControl(false, [&taps] { ++taps; }, host.window.get());
    control->show();
    EXPECT_EQ(control->size(), QSize(44, 44));
    EXPECT_EQ(control->accessibleName(), QStringLiteral("Select"));
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(2, 2)); // the corner of the target counts
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(control->isSelected()) << "a tap alone changes nothing";
    control->setSelected(true);
    EXPECT_TRUE(control->isChecked());
    EXPECT_EQ(control->selectionProgress(), 1) << "no motion: at its end at once";
}

namespace {

// Adds nothing to the template; it only gives the provider a concrete notifier type to name.
class TestDrafts final : public DraftMapNotifier<QString> {};
const toolkit::state::NotifierUnit<TestDrafts> testDraftsProvider(QStringLiteral("testDraftsProvider"),
                                                                  toolkit::state::Life::Kept);

} // namespace

TEST(DraftMap, PutAndRemovePublishANewMapOnlyWhenSomethingChanged)
{
    toolkit::state::Container container;
    int notified = 0;
    // The count is 1 after the first put, so neither subscribing nor looking up a missing draft
    // notifies.
    toolkit::state::Subscription s = container.listen(testDraftsProvider, [&](const auto *, const auto &) { ++notified; });
    TestDrafts &drafts = container.notifier(testDraftsProvider);
    EXPECT_EQ(drafts.draftOf(QStringLiteral("habit")), std::nullopt);

    drafts.putDraft(QStringLiteral("habit"), QStringLiteral("Run"));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(drafts.draftOf(QStringLiteral("habit")), std::optional<QString>(QStringLiteral("Run")));

    drafts.removeDraft(QStringLiteral("goal"));
    EXPECT_EQ(notified, 1) << "an absent key publishes nothing";

    drafts.removeDraft(QStringLiteral("habit"));
    EXPECT_EQ(notified, 2);
    EXPECT_TRUE(container.read(testDraftsProvider).isEmpty());
}
