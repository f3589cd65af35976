// "/settings/quick-add" against a real server: each card shows whether its button is shown and
// hides or shows it, the set is stored per user as a list of names, the reset shows every button
// again after asking and stores "[]", and signed out a change shows but nothing is written.

#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/settings/ui/settings_toggle_card.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/quick_add/ui/quick_add_settings_page.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/app/features/settings/settings_on_server.h"
#include "toolkit/router/motion.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace quick_add_page_test {

using models::QuickAddAttribute;
using tasks_test::waitUntil;

// Shows the quick-add page for a chosen user. The user scope has to be set before page() is
// called, and card() and confirmReset() work only after it, since they search the page it creates.
class QuickAddPageTest : public settings_test::SettingsOnServer {
protected:
    void signedInAs(const QString &id)
    {
        // Fixes the scope the page's settings are stored under, without going through a sign-in on
        // the server.
        window().overrideValue(task_views::preferenceScopeProvider,
                               task_views::PreferenceScope{id, models::AuthStatus::authenticated});
    }
    quick_add_ui::QuickAddSettingsPage &page()
    {
        // Each call replaces the window, so pointers taken from an earlier page are no longer
        // valid.
        m_host = std::make_unique<QWidget>();
        m_host->resize(720, 1400);
        auto *column = new QVBoxLayout(m_host.get());
        m_page = new quick_add_ui::QuickAddSettingsPage(window(), m_host.get());
        column->addWidget(m_page);
        m_host->show();
        QTest::qWait(20);
        return *m_page;
    }
    settings::SettingsToggleCard *card(QuickAddAttribute attribute)
    {
        return m_page->findChild<settings::SettingsToggleCard *>(QStringLiteral("quickAddAttribute_")
                                                                 + models::enumNameText(attribute));
    }
    std::optional<QString> stored(const QString &id)
    {
        // For "u1" the key is quick_add_attributes_u_u1_hidden. An empty optional means that
        // nothing was stored, which is different from a stored "[]".
        return m_store->getString(QStringLiteral("quick_add_attributes_u_") + id + QStringLiteral("_hidden"));
    }
    void confirmReset()
    {
        tap(m_page->findChild<QWidget *>(QStringLiteral("quickAddResetCard")));
        // Only looks up the stack, so that a missing dialog is noticed instead of being hidden by
        // a newly made stack.
        overlay::OverlayStack *stack = overlay::OverlayStack::existing(m_host.get());
        // A failed ASSERT leaves this helper but not the test that called it, which carries on to
        // its next line.
        ASSERT_TRUE(stack && stack->top());
        EXPECT_EQ(stack->top()->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(),
                  QStringLiteral("Show every button again?"));
        tap(stack->top()->findChild<QPushButton *>(QStringLiteral("confirmAccept")));
    }
    void TearDown() override
    {
        // The page was built on window(), so it is destroyed before the base takes down what it
        // set up.
        m_host.reset();
        SettingsOnServer::TearDown();
    }

    std::unique_ptr<QWidget> m_host;
    quick_add_ui::QuickAddSettingsPage *m_page = nullptr;
    // As a member it covers the whole test, from before the page is built until after it is gone,
    // so that no check has to wait for an animation.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
};

TEST_F(QuickAddPageTest, CardsHideAndShowButtonsAndTheResetStoresAnEmptyList)
{
    signedInAs(QStringLiteral("u1"));
    page();
    ASSERT_EQ(m_page->cards().size(), 6);
    EXPECT_EQ(m_page->introduction()->text(), quick_add_ui::kQuickAddPageIntroduction);
    // A card's value is true when its button is shown, the reverse of the stored set, which names
    // the hidden ones. Nothing is hidden at the start.
    for (auto *each : m_page->cards())
        EXPECT_TRUE(each->value());
    // The card and its switch both toggle.
    tap(card(QuickAddAttribute::location));
    tap(card(QuickAddAttribute::deadline)->toggle());
    window().flush();
    EXPECT_EQ(window().read(quick_add::hiddenQuickAddAttributesProvider),
              (QSet<QuickAddAttribute>{QuickAddAttribute::deadline, QuickAddAttribute::location}));
    EXPECT_FALSE(card(QuickAddAttribute::location)->value());
    EXPECT_FALSE(card(QuickAddAttribute::deadline)->toggle()->isChecked());
    // Location was hidden first, yet deadline comes first in the text, so the stored order does
    // not depend on the order of the taps.
    EXPECT_EQ(stored(QStringLiteral("u1")), QStringLiteral(R"(["deadline","location"])"));
    tap(card(QuickAddAttribute::location));
    // A second tap shows the button again and takes only its own name out of the list.
    EXPECT_EQ(stored(QStringLiteral("u1")), QStringLiteral(R"(["deadline"])"));

    confirmReset();
    // The reset writes an empty list and does not remove the key, so the stored value must be "[]"
    // and not an empty optional.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("u1")) == QStringLiteral("[]"); }));
    window().flush();
    for (auto *each : m_page->cards())
        EXPECT_TRUE(each->value());
}

TEST_F(QuickAddPageTest, SignedOutAChangeShowsButNothingIsWritten)
{
    // Without a user id there is no user key to store the choice under.
    window().overrideValue(task_views::preferenceScopeProvider,
                           task_views::PreferenceScope{std::nullopt, models::AuthStatus::unauthenticated});
    page();
    tap(card(QuickAddAttribute::priority));
    window().flush();
    EXPECT_FALSE(card(QuickAddAttribute::priority)->value());
    EXPECT_TRUE(window().read(quick_add::hiddenQuickAddAttributesProvider).contains(QuickAddAttribute::priority));
    // Compares the common prefix and not one full key, so that an entry written under any scope
    // would fail the test.
    for (const QString &key : m_store->keys())
        EXPECT_FALSE(key.startsWith(QStringLiteral("quick_add_attributes_"))) << key.toStdString();
}

TEST_F(QuickAddPageTest, ThePageReadsTheTitleAsTheRegionalGroupDoes)
{
    signedInAs(QStringLiteral("u1"));
    page();
    QWidget *reading = m_page->findChild<QWidget *>(QStringLiteral("titleReadingSection"));
    ASSERT_NE(reading, nullptr);
    EXPECT_TRUE(reading->isVisible());
    tap(m_page->findChild<QWidget *>(QStringLiteral("titleParsingRow"))->findChild<theme::Switch *>());
    // Switching title reading off here changes the unit itself, and the details hide with it while
    // the section stays on the page.
    EXPECT_FALSE(window().read(quick_add::titleParsingEnabledProvider));
    EXPECT_FALSE(m_page->findChild<QWidget *>(QStringLiteral("titleReadingDetails"))->isVisible());
}

} // namespace quick_add_page_test
