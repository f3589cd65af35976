// The ways into the account: the drawer header's lines and initial, and the account button.
#include "app/features/auth/ui/account_button.h"
#include "app/features/navigation/ui/drawer_account_header.h"
#include "tests/support/event_loop.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QEnterEvent>
#include <gtest/gtest.h>

namespace {

using navigation::AccountHeaderText;

// A null name and an empty one mean different things: null is a signed-out state, while "" is a
// signed-in user without a display name.
struct HeaderCase {
    const char *name; // none: signed out
    const char *email;
    AccountHeaderText expected;
};

models::AuthState withUser(const HeaderCase &c)
{
    models::AuthState state{models::AuthStatus::authenticated};
    // Returns before the email is touched, as it is null too in the signed-out row.
    if (!c.name)
        return models::AuthState{models::AuthStatus::unauthenticated};
    models::User user;
    user.id = QStringLiteral("u");
    user.displayName = QString::fromUtf8(c.name);
    user.email = QString::fromUtf8(c.email);
    state.user = user;
    return state;
}

class HeaderText : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderText, TitleSecondLineAndInitial)
{
    const HeaderCase c = GetParam();
    EXPECT_EQ(navigation::accountHeaderText(withUser(c)), c.expected);
}

// Without a name the email becomes the title and the second line stays empty, so it isn't shown
// twice; a name equal to the email is treated the same way. The initial skips leading spaces and
// is upper-cased, so "  bob  " gives "B" while the title keeps its spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderText,
    ::testing::Values(
        HeaderCase{"Ann Lee", "ann@example.test", {"Ann Lee", "ann@example.test", "A"}},
        HeaderCase{"  bob  ", "bob@example.test", {"  bob  ", "bob@example.test", "B"}},
        HeaderCase{"", "cy@example.test", {"cy@example.test", "", "C"}},
        HeaderCase{"dee@example.test", "dee@example.test", {"dee@example.test", "", "D"}},
        // A whole emoji, not half of one.
        HeaderCase{"\xF0\x9F\x8C\xB1 Garden", "g@example.test", {"\xF0\x9F\x8C\xB1 Garden", "g@example.test", "\xF0\x9F\x8C\xB1"}},
        HeaderCase{nullptr, nullptr, {"Signed out", "", "S"}}));

TEST(AccountButton, IsAnAccountButtonWhoseFillFollowsThePointer)
{
    // With motion reduced the hover fill jumps straight to its end, so the progress can be read as
    // exactly 1.0 or 0.0 right after each event instead of somewhere between.
    toolkit::motion::ReducedMotionScope still(true);
    toolkit::state::Container container;
    auth::AccountButton button(container);
    button.show();
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Account"));
    EXPECT_EQ(button.sizeHint(), QSize(40, 40));
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.hoverProgress(), 0.0);
    // The events are sent by hand and handled before sendEvent returns, so the test depends
    // neither on the real pointer nor on waiting.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.hoverProgress(), 1.0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.hoverProgress(), 0.0);
}

} // namespace
