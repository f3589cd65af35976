// The one-line quick-add composer over a page, light and dark, for people to look at.

#include "app/components/icons/ui/icons.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/shell/one_line_composer.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/state/state.h"
#include "toolkit/time/today.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The test builds a page with a header, opens the quick-add composer over it with tomorrow as the
// preset date and types a title, so the pictures show a half-filled composer. The suite set-up
// prepares the application once, while the container and the reduced-motion scope are made anew
// for each test. The shared renderer gets two callbacks: one fills the window, the other runs the
// event loop.
class ComposerRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    // Declared before the container, so it is destroyed after it and reduced motion covers the
    // container's whole life.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
    toolkit::state::Container m_container;
};

TEST_F(ComposerRender, OverAPageInLightAndDark)
{
    screen_shots::renderInBothThemes(
        QStringLiteral("quick_add_one_line_composer"), QSize(900, 560),
        [this](QWidget *window) {
            toolkit::state::Container *container = &m_container;
            auto *page = new QWidget(window);
            auto *layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(new structure::PageHeader(*container, {QStringLiteral("Next 7 Days")}, page));
            layout->addStretch();
            // The window must already have a layout here, because the pointer is used unchecked.
            window->layout()->addWidget(page);
            const toolkit::time::LocalDate tomorrow = toolkit::time::todayLocalDate().addDays(1);
            shell::ComposerPreset preset;
            preset.initialDate = QDate(tomorrow.year(), tomorrow.month(), tomorrow.day());
            overlay::Surface *surface = shell::OneLineComposer::open(page, *container, preset);
            // A fatal assertion returns from this lambda only, which is why the lambda must return
            // void.
            ASSERT_NE(surface, nullptr);
            auto *composer = surface->findChild<shell::OneLineComposer *>();
            ASSERT_NE(composer, nullptr);
            QTest::keyClicks(composer->lineEdit(), QStringLiteral("Call the plumber"));
        },
        [] {
            // Handling one event can post another, so a single pass might leave work queued.
            for (int i = 0; i < 5; ++i)
                testing_support::processEvents();
        });
}

} // namespace
