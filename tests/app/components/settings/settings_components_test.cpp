// The settings pages' building blocks: the dividers of a group card follow the rows shown, a
// switch row flips once per tap, a control row stacks in a compact window, the reset card asks
// first, the toggle card reports from the card and its switch, and a link text that is no
// address, or one the system must not open, shows the notice and opens nothing.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/settings/state/product_addresses.h"
#include "app/components/settings/state/settings_links.h"
#include "app/components/settings/ui/legal_links_line.h"
#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/settings/ui/settings_reset_card.h"
#include "app/components/settings/ui/settings_rows.h"
#include "app/components/settings/ui/settings_toggle_card.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/services/external_link.h"
#include "tests/support/event_loop.h"
#include "toolkit/router/motion.h"
#include "toolkit/state/container.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::runTask;

// A shown window of `width` holding what a test adds.
class Host {
public:
    // The stretch at the end takes the spare height, so added widgets stay at the top at their own
    // height. The default width of 720 is above the 600 px under which rows turn compact; tests
    // about narrow windows pass their own.
    explicit Host(int width = 720)
    {
        window = std::make_unique<QWidget>();
        window->resize(width, 700);
        column = new QVBoxLayout(window.get());
        column->addStretch(1);
    }
    // Inserts before the closing stretch: the first widget goes to index 0 with a count of 1, the
    // second to index 1 with a count of 2. The window owns the widget from then on, and the
    // pointer comes back with its own type so that a test can create and add in one expression.
    template<typename W>
    W *add(W *widget)
    {
        column->insertWidget(column->count() - 1, widget);
        return widget;
    }
    // Handles the posted layout events too, so geometry and visibility can be read as soon as this
    // returns.
    void show()
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    }
    std::unique_ptr<QWidget> window;
    // Owned by the window, as its layout.
    QVBoxLayout *column = nullptr;
};

// The rows have no parent until a card takes them. A bare QWidget has no size hint, so the minimum
// height is what gives a row room in the layout.
QList<QWidget *> plainRows(int count)
{
    QList<QWidget *> rows;
    for (int i = 0; i < count; ++i) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("row") + QString::number(i));
        row->setMinimumHeight(40);
        rows.append(row);
    }
    return rows;
}

// Haptic feedback is collected in a list that tests can count. The list is declared before the
// sink that writes to it, so it is destroyed after the sink.
class SettingsComponents : public ::testing::Test {
protected:
    toolkit::motion::ReducedMotionScope m_noMotion{true};
    QList<interaction::haptics::Feedback> m_feedback;
    interaction::haptics::ScopedSink m_sink{[this](interaction::haptics::Feedback f) { m_feedback.append(f); }};
};

// The expected number is the shown rows less one. With three rows and the middle one hidden, two
// remain and share one divider; with two rows and the first hidden, a single row needs none.
TEST_F(SettingsComponents, AGroupCardDividesOnlyBetweenTheRowsShown)
{
    struct Case {
        int rows;
        int hidden; // -1: none
        int dividers;
    };
    const Case cases[] = {{1, -1, 0}, {3, -1, 2}, {3, 1, 1}, {3, 0, 1}, {3, 2, 1}, {2, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, hidden " << c.hidden);
        Host host;
        const QList<QWidget *> rows = plainRows(c.rows);
        auto *card = host.add(new settings::SettingsGroupCard(QStringLiteral("group"), QStringLiteral("Title"),
                                                              QString(), rows));
        host.show();
        // Hidden with plain hide() after the card is shown, so the card has to notice the change
        // by itself.
        if (c.hidden >= 0)
            rows.at(c.hidden)->hide();
        EXPECT_EQ(card->shownDividers(), c.dividers);
        // Counts the divider widgets on screen as well, so the card's own number cannot pass while
        // the wrong dividers are drawn. isVisible() also needs the parents to be shown, hence the
        // show() before.
        int visible = 0;
        for (auto *divider : card->findChildren<settings::SettingsDivider *>())
            visible += divider->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, c.dividers);
    }
}

// Rows can be told to show or hide while they still have no parent, and the card must keep to that
// when it takes them. Row 0 is untouched, row 1 shown and row 2 hidden, so two rows share one
// divider.
TEST_F(SettingsComponents, ARowThatHidesItselfBeforeTheCardTakesItLeavesNoDividerAndAnEmptyCardHides)
{
    Host host;
    QList<QWidget *> rows = plainRows(3);
    // As a block whose rows watch a unit hides them while it is built.
    settings::setRowShown(rows.at(2), false);
    settings::setRowShown(rows.at(1), true);
    auto *card = host.add(new settings::SettingsGroupCard(QStringLiteral("group"), QString(), QString(), rows));
    // A title alone must not keep a card without rows on screen.
    auto *empty = host.add(new settings::SettingsGroupCard(QStringLiteral("empty"), QStringLiteral("Nothing"),
                                                           QString(), {}));
    host.show();
    EXPECT_TRUE(rows.at(1)->isVisible());
    EXPECT_FALSE(rows.at(2)->isVisible());
    EXPECT_EQ(card->shownDividers(), 1);
    EXPECT_FALSE(empty->isVisible());
    // Every row gone: the card goes with its title; one back, it comes back.
    for (QWidget *row : rows)
        settings::setRowShown(row, false);
    // Read without running the event loop, so the card has to follow its rows within the
    // setRowShown call.
    EXPECT_FALSE(card->isVisible());
    // This is the row that was hidden before the card existed; it must be able to appear later as
    // well.
    settings::setRowShown(rows.at(2), true);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->shownDividers(), 0);
}

TEST_F(SettingsComponents, ARowForCompactWindowsFollowsTheWindowsWidth)
{
    Host host(560);
    QList<QWidget *> rows = plainRows(2);
    // Called before the row belongs to a window, so the width can only be judged later, once the
    // row is in one.
    settings::showWhileCompact(rows.at(1), true);
    auto *card = host.add(new settings::SettingsGroupCard(QStringLiteral("group"), QString(), QString(), rows));
    host.show();
    EXPECT_TRUE(rows.at(1)->isVisible());
    EXPECT_EQ(card->shownDividers(), 1);
    // Goes from 560 up to 1000 and back to 599, so the row must follow the width in both
    // directions and not just its first value.
    host.window->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_FALSE(rows.at(1)->isVisible());
    EXPECT_EQ(card->shownDividers(), 0);
    host.window->resize(599, 700);
    QApplication::processEvents();
    EXPECT_TRUE(rows.at(1)->isVisible());
}

TEST_F(SettingsComponents, ASwitchRowTappedOffItsSwitchFlipsOncePerTap)
{
    Host host;
    QList<bool> reported;
    auto *row = host.add(new settings::SettingsSwitchRow(QStringLiteral("row"), QStringLiteral("Title"),
                                                         QStringLiteral("Subtitle"),
                                                         [&](bool on) { reported.append(on); }));
    host.show();
    EXPECT_GE(row->height(), settings::kSettingsRowMinHeight);
    // x = 20 lies at the row's start, away from the switch. If both the row and its switch handled
    // the tap, the value would flip twice and the list would hold true and false.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    EXPECT_EQ(reported, QList<bool>{true});
    EXPECT_TRUE(row->toggle()->isChecked());
    // A click on the switch itself must also report once, without the row adding a second report.
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    EXPECT_EQ(reported, (QList<bool>{true, false}));
    // The owner's value wins over a tap: a refusal comes back through show().
    row->show(true);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    // show(true) turned the switch on again without adding a report, so this tap gives false once
    // more. Had the value stayed off, it would have given true.
    EXPECT_EQ(reported, (QList<bool>{true, false, false}));
    // One for each of the three taps; the change made through show() gives no feedback.
    EXPECT_EQ(m_feedback.count(interaction::haptics::Feedback::selectionClick), 3);
}

// 599 and 600 are the two sides of the limit: at 600 the control still stands beside the text.
TEST_F(SettingsComponents, AControlRowStacksItsControlBelow600Px)
{
    for (const int width : {599, 600}) {
        SCOPED_TRACE(width);
        Host host(width);
        auto *control = new QPushButton(QStringLiteral("Choose"));
        auto *row = host.add(new settings::SettingsControlRow(QStringLiteral("row"), QStringLiteral("Title"),
                                                              QStringLiteral("Subtitle"), control));
        host.show();
        const auto *title = row->findChild<theme::TextLabel *>(QStringLiteral("rowTitle"));
        EXPECT_EQ(row->isStacked(), width < 600);
        // Compares real positions, so the row's own isStacked() answer is checked against what the
        // layout did.
        EXPECT_EQ(control->geometry().top() > title->geometry().bottom(), width < 600);
        // Stacked, the control takes the row's width.
        if (width < 600)
            EXPECT_GT(control->width(), width / 2);
    }
}

TEST_F(SettingsComponents, TheResetCardAsksAndResetsOnlyWhenConfirmed)
{
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        // Both rounds share one fixture, so feedback from the first must not count in the second.
        m_feedback.clear();
        Host host(1000);
        int resets = 0;
        auto *card = host.add(new settings::SettingsResetCard(QStringLiteral("reset"), QStringLiteral("Reset it?"),
                                                              QStringLiteral("There is no undo."), [&] { ++resets; }));
        host.show();
        QTest::mouseClick(card, Qt::LeftButton);
        // Looks the stack up from the window the card stands in. The check for a top surface comes
        // first because the next lines read from it.
        overlay::OverlayStack *stack = overlay::OverlayStack::existing(host.window.get());
        ASSERT_TRUE(stack && stack->top());
        overlay::Surface *question = stack->top();
        EXPECT_EQ(question->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Reset it?"));
        // Looked up in the cancelled round too, so the button's label is checked whichever answer
        // follows.
        auto *accept = question->findChild<QPushButton *>(QStringLiteral("confirmAccept"));
        ASSERT_NE(accept, nullptr);
        EXPECT_EQ(accept->text(), QStringLiteral("Reset"));
        QTest::mouseClick(question->findChild<QPushButton *>(confirm ? QStringLiteral("confirmAccept")
                                                                     : QStringLiteral("confirmCancel")),
                          Qt::LeftButton);
        // The answer may be handled after the click returns. Waiting for the surface to go and
        // then running the events left gives a wrong reset in the cancelled round time to show up.
        testing_support::waitUntil([&] { return stack->surfaces().isEmpty(); });
        QApplication::processEvents();
        EXPECT_EQ(resets, confirm ? 1 : 0);
        EXPECT_EQ(m_feedback.count(interaction::haptics::Feedback::lightImpact), confirm ? 1 : 0);
    }
}

// The callback carries no value: the card reports that a toggle is wanted, and the owner sets the
// result through setValue(). Two clicks, one on the card and one on its switch, must give exactly
// two calls.
TEST_F(SettingsComponents, TheToggleCardRunsItsToggleFromTheCardAndTheSwitch)
{
    Host host;
    int toggles = 0;
    auto *card = host.add(new settings::SettingsToggleCard(QStringLiteral("card"), 0xE047, QStringLiteral("Tags"),
                                                           QStringLiteral("Labels"), true, [&] { ++toggles; }));
    host.show();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(60, card->height() / 2));
    QTest::mouseClick(card->toggle(), Qt::LeftButton);
    EXPECT_EQ(toggles, 2);
    // The title's weight follows the value: 500 while on, 400 once setValue(false) turns it off.
    EXPECT_EQ(card->titleLabel()->style().weight, 500);
    card->setValue(false);
    EXPECT_EQ(card->titleLabel()->style().weight, 400);
    EXPECT_FALSE(card->toggle()->isChecked());
}

TEST_F(SettingsComponents, ALinkTextThatIsNoAddressOrNotAWebLinkShowsTheNoticeAndOpensNothing)
{
    QList<QUrl> launched;
    // Takes the place of the system's launcher while it is in scope. Returning true reports the
    // address as opened, so a false result below comes from the link check and not from a failed
    // launch.
    services::UrlLauncherOverride launcher([&](const QUrl &url) {
        launched.append(url);
        return true;
    });
    struct Case {
        const char *link;
        // A text given here replaces the standard notice; without one the standard notice is
        // shown.
        std::optional<QString> failure;
        QString notice;
    };
    // The file address is well formed, so it is refused for its scheme, while "not a url" is
    // refused as text.
    const Case cases[] = {
        {"not a url", std::nullopt, settings::kLinkNotOpened},
        {"file:///etc/passwd", std::nullopt, settings::kLinkNotOpened},
        {"", QStringLiteral("Could not open your mail app."), QStringLiteral("Could not open your mail app.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        // A new container for each case, so a notice left by the case before cannot satisfy the
        // check.
        toolkit::state::Container container;
        EXPECT_FALSE(runTask(settings::openLinkText(container, QString::fromLatin1(c.link), c.failure)));
        const auto &toast = container.read(feedback::currentToastProvider);
        ASSERT_TRUE(toast.has_value());
        EXPECT_EQ(toast->message(), c.notice);
    }
    // Checked once after the loop, so it covers all the cases before the accepted links add their
    // entries.
    EXPECT_TRUE(launched.isEmpty());

    // A web page and a mail link go to the system.
    toolkit::state::Container container;
    EXPECT_TRUE(runTask(settings::openLinkText(container, settings::supportMailLink())));
    EXPECT_TRUE(runTask(settings::openLinkText(container, settings::productPageUrl(settings::ProductPage::terms).toString())));
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(launched.size(), 2);
    EXPECT_EQ(launched[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(launched[1].path(), QStringLiteral("/terms.html"));
    // This container has seen accepted links alone, so it must hold no notice.
    EXPECT_FALSE(container.read(feedback::currentToastProvider).has_value());
}

// Only the path of each page is pinned; the host may change without breaking this test.
TEST_F(SettingsComponents, TheProductAddressesAreOneTable)
{
    const std::pair<settings::ProductPage, const char *> pages[] = {
        {settings::ProductPage::terms, "/terms.html"},
        {settings::ProductPage::privacy, "/privacy.html"},
        {settings::ProductPage::security, "/security.html"},
        {settings::ProductPage::serviceProviders, "/service-providers.html"}};
    for (const auto &[page, path] : pages) {
        const QUrl url = settings::productPageUrl(page);
        EXPECT_TRUE(url.isValid()) << path;
        EXPECT_EQ(url.path(), QString::fromLatin1(path));
    }
    EXPECT_TRUE(settings::supportEmail().startsWith(QStringLiteral("support@")));
    // This build names no MCP endpoint.
    EXPECT_FALSE(settings::mcpEndpointUrl().has_value());
}

TEST_F(SettingsComponents, TheLegalLineNamesEachLinkAndOpensItsPage)
{
    toolkit::state::Container container;
    QList<QUrl> launched;
    services::UrlLauncherOverride launcher([&](const QUrl &url) {
        launched.append(url);
        return true;
    });
    // Narrow like a phone, where the sentence may need more than one line and the links must still
    // get a place in it.
    Host host(360);
    auto *line = host.add(new settings::LegalLinksLine(container, QStringLiteral("By creating an account, you agree to our")));
    host.show();
    QWidget *terms = line->termsLink();
    QWidget *privacy = line->privacyLink();
    ASSERT_TRUE(terms && privacy);
    EXPECT_EQ(terms->accessibleName(), QStringLiteral("Terms of Service, opens in browser"));
    EXPECT_EQ(privacy->accessibleName(), QStringLiteral("Privacy Policy, opens in browser"));
    // Assistive technology goes by the role, so the widget must announce itself as a link, and its
    // name says beforehand that a browser will open.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(terms)->role(), QAccessible::Link);
    EXPECT_FALSE(terms->geometry().isEmpty());
    // The caller gives the opening words; the line adds the link names, the "and" and the full
    // stop.
    EXPECT_EQ(line->text(), QStringLiteral("By creating an account, you agree to our Terms of Service and Privacy Policy."));
    // One link is opened by mouse and the other by keyboard, so both ways are covered.
    QTest::mouseClick(terms, Qt::LeftButton);
    QTest::keyClick(privacy, Qt::Key_Return);
    // Opening is asynchronous, so the test waits for both addresses. Their order in the list is
    // the order in which the links were used.
    ASSERT_TRUE(testing_support::waitUntil([&] { return launched.size() == 2; }));
    EXPECT_EQ(launched[0].path(), QStringLiteral("/terms.html"));
    EXPECT_EQ(launched[1].path(), QStringLiteral("/privacy.html"));
}

} // namespace
