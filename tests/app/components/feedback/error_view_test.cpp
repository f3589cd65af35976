/*
 * Checks how failures reach the user, as a full error view, a compact banner or an inline notice.
 * The helpers wrap API errors in exception pointers; the view turns these into a failure with a
 * kind, a message and a retryable flag, or takes a ready failure. Glyph, text and button are then
 * found by object name and compared with a table row. A retry control needs both a retryable
 * failure and an action, and the tests vary these two separately. The last test measures the
 * wrapping of a long message.
 */
#include "app/components/feedback/state/failure_view_rules.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/theme/ui/text_label.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using api::ApiRequestError;
using api::AppFailure;
using api::FailureKind;

// An error with an HTTP status. The default text serves rows where the server's words are replaced
// or not compared.
std::exception_ptr statusError(int status, const char *message = "Nope")
{
    ApiRequestError::Fields fields;
    fields.statusCode = status;
    fields.message = QString::fromUtf8(message);
    return std::make_exception_ptr(ApiRequestError(std::move(fields)));
}

// No status code is set, because no answer came; the flag alone marks the network failure.
std::exception_ptr networkError()
{
    ApiRequestError::Fields fields;
    fields.message = QStringLiteral("Could not reach the server. Check your connection.");
    fields.isNetworkError = true;
    return std::make_exception_ptr(ApiRequestError(std::move(fields)));
}

// The message is itself the marker: neither a status nor the network flag is set, and the view
// shows "Saved offline" wording in its place.
std::exception_ptr queuedWrite()
{
    ApiRequestError::Fields fields;
    fields.message = QStringLiteral("OFFLINE_QUEUED");
    return std::make_exception_ptr(ApiRequestError(std::move(fields)));
}

struct FullViewCase {
    // Also becomes part of the test's name, where GoogleTest takes letters, digits and underscores
    // but no spaces.
    const char *name;
    // A function and not a finished error, so the exception is created when the test runs.
    std::function<std::exception_ptr()> error;
    char32_t glyph;
    const char *message; // none: whatever the failure says
    bool tryAgain;
};

class ErrorViewFull : public ::testing::TestWithParam<FullViewCase> {};

TEST_P(ErrorViewFull, ShowsTheGlyphOfTheKindTheMessageAndTryAgainOnlyWhenItCanHelp)
{
    const FullViewCase &c = GetParam();
    int retried = 0;
    // An action is passed in every row, so whether the button appears depends on the failure
    // alone.
    feedback::ErrorView view(c.error(), [&] { ++retried; });
    view.resize(600, 400);
    view.show();
    const auto *glyph = view.findChild<feedback::GlyphView *>(QStringLiteral("errorGlyph"));
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->glyph(), c.glyph);
    EXPECT_EQ(glyph->size(), QSize(48, 48));
    const auto *message = view.findChild<theme::TextLabel *>(QStringLiteral("errorMessage"));
    ASSERT_NE(message, nullptr);
    // Where the row gives no text, the label must exist but its wording is left open.
    if (c.message) {
        EXPECT_EQ(message->text(), QString::fromUtf8(c.message));
    }
    auto *button = view.findChild<QPushButton *>(QStringLiteral("errorRetry"));
    EXPECT_EQ(button != nullptr, c.tryAgain);
    // The getter must agree with what is on screen, so it is checked against the same flag as the
    // button.
    EXPECT_EQ(view.offersRetry(), c.tryAgain);
    if (button) {
        EXPECT_EQ(button->text(), QStringLiteral("Try again"));
        EXPECT_FALSE(button->icon().isNull());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(retried, 1);
    }
}

// Failures that the same request would meet again, such as 404, 401 and 422, offer no retry; 503
// and a lost network do. 401 shows the session text and drops the "Nope" it was given, while 404,
// 422 and 503 keep the server's words.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorViewFull,
    ::testing::Values(
        // Not a failure of our own: the catch-all words, retryable.
        FullViewCase{"PlainException", [] { return std::make_exception_ptr(std::runtime_error("boom")); },
                     feedback::failure_glyphs::errorOutline, "That did not go through. Try again.", true},
        FullViewCase{"NotFound", [] { return statusError(404, "Project not found"); },
                     feedback::failure_glyphs::searchOff, "Project not found", false},
        FullViewCase{"SessionExpired", [] { return statusError(401); }, feedback::failure_glyphs::lockOutline,
                     "Your session expired. Sign in again to continue.", false},
        FullViewCase{"Validation", [] { return statusError(422, "Name is required"); },
                     feedback::failure_glyphs::errorOutline, "Name is required", false},
        FullViewCase{"Network", networkError, feedback::failure_glyphs::connectionLost, nullptr, true},
        FullViewCase{"Server", [] { return statusError(503, "Down for maintenance"); },
                     feedback::failure_glyphs::cloudOff, "Down for maintenance", true},
        // A queued write already counts as done: a retry would queue it twice.
        FullViewCase{"SavedOffline", queuedWrite, feedback::failure_glyphs::errorOutline,
                     "Saved offline. Will sync when connected.", false},
        FullViewCase{"RateLimited", [] { return statusError(429); }, feedback::failure_glyphs::errorOutline,
                     nullptr, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The same exception as in the PlainException row, which is retryable there. Here no action is
// passed, and that alone must remove the button.
TEST(ErrorView, ARetryableFailureWithoutAnActionOffersNoDeadButton)
{
    feedback::ErrorView view(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_EQ(view.findChild<QPushButton *>(QStringLiteral("errorRetry")), nullptr);
    EXPECT_FALSE(view.offersRetry());
}

TEST(ErrorView, AnAppFailureIsShownAsItStands)
{
    // Already classified, so the view must unwrap it and keep kind and text, not sort it again as
    // an unknown exception.
    const AppFailure failure(FailureKind::server, QStringLiteral("The server is having a moment."), true);
    feedback::ErrorView view(std::make_exception_ptr(api::AppFailureError(failure)), [] {});
    EXPECT_EQ(view.failure().kind(), FailureKind::server);
    EXPECT_EQ(view.findChild<theme::TextLabel *>(QStringLiteral("errorMessage"))->text(),
              QStringLiteral("The server is having a moment."));
}

// ---- banner --------------------------------------------------------------------------------

struct BannerCase {
    const char *name;
    bool retryable;
    bool withAction;
    bool button;
};

// Empty on purpose: it ties the row type to the TEST_P below.
class ErrorBannerRetry : public ::testing::TestWithParam<BannerCase> {};

TEST_P(ErrorBannerRetry, ShowsTheButtonOnlyWithAnActionForARetryableFailure)
{
    const BannerCase &c = GetParam();
    int retried = 0;
    // Stays empty unless the row asks for an action; an empty one counts as no action.
    feedback::RetryAction action;
    if (c.withAction)
        action = [&] { ++retried; };
    // Takes the failure directly, without an exception pointer, and the last argument selects the
    // banner layout.
    feedback::ErrorView view(AppFailure(FailureKind::network, QStringLiteral("Offline"), c.retryable), action,
                             /*compact=*/true);
    view.resize(700, 60);
    view.show();
    ASSERT_TRUE(view.isCompact());
    EXPECT_EQ(view.findChild<QPushButton *>(), nullptr) << "the banner has no full-size button";
    auto *retry = view.findChild<interaction::Pressable *>(QStringLiteral("errorBannerRetry"));
    // Rows without a button are finished once its absence is confirmed, so the code below may use
    // the pointer.
    ASSERT_EQ(retry != nullptr, c.button);
    if (!retry)
        return;
    // Read from the shared target size and not written as a number, so the test holds when that
    // size changes.
    const int side = interaction::touchTargetSize(&view);
    EXPECT_EQ(retry->size(), QSize(side, side));
    EXPECT_EQ(retry->accessibleName(), QStringLiteral("Try again"));
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(retried, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorBannerRetry,
                         ::testing::Values(BannerCase{"RetryableWithAction", true, true, true},
                                           BannerCase{"RetryableWithoutAction", true, false, false},
                                           BannerCase{"NotRetryableWithAction", false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- wrapping ------------------------------------------------------------------------------

const QString kLongMessage = QStringLiteral(
    "The export could not be written because the folder you picked is read-only; choose another "
    "folder or ask the owner of this one to let you write there, then try the export again.");

TEST(FailureBoxes, ALongMessageWrapsAndTheNoticeGlyphStaysLevelWithTheFirstLine)
{
    feedback::ErrorBanner banner(AppFailure(FailureKind::server, kLongMessage, true), [] {});
    feedback::InlineErrorNotice notice(kLongMessage);
    // The casts give both boxes one pointer type, which the braced list needs.
    for (QWidget *box : {static_cast<QWidget *>(&banner), static_cast<QWidget *>(&notice)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // A box may report this itself or through its layout. Without it, the height would not
        // follow the width and a wrapped message would be cut.
        ASSERT_TRUE(box->hasHeightForWidth() || box->layout()->hasHeightForWidth());
        const int wide = box->layout()->totalHeightForWidth(1200);
        const int narrow = box->layout()->totalHeightForWidth(260);
        EXPECT_GT(narrow, wide) << "the message wraps onto more lines";
        // The box gets exactly the height its layout asked for at 260 pixels, and the events are
        // processed so that the layout runs. Only then does an unshortened label prove that the
        // height was enough.
        box->resize(260, narrow);
        box->show();
        QApplication::processEvents();
        const auto *text = box->findChild<theme::TextLabel *>();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->isElided());
    }
    const auto *glyph = notice.findChild<feedback::GlyphView *>(QStringLiteral("inlineErrorGlyph"));
    const auto *message = notice.findChild<theme::TextLabel *>(QStringLiteral("inlineErrorMessage"));
    EXPECT_EQ(glyph->size(), QSize(18, 18));
    // Level with the top of the text, not centred on it, which would differ once the message takes
    // several lines.
    EXPECT_EQ(glyph->geometry().top(), message->geometry().top());
    EXPECT_EQ(notice.message(), kLongMessage);
}

} // namespace
