// Renders every page of the component gallery in the light and the dark theme to PNG files, so
// each component group can be looked at without starting the gallery. A page must build, show
// and differ between the two themes.

#include "tools/gallery/gallery_page.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include "tests/support/screen_shots.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPageWidth = 1100;

class GalleryRenders : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite()
    {
        icons::ensureFontsLoaded();
        theme::installThemeStyle();
    }
    // Entrance motion would be caught half-way; the end state is what people should see.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
};

TEST_P(GalleryRenders, InLightAndDark)
{
    const gallery::Page *page = gallery::findPage(QString::fromStdString(GetParam()));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QDir().mkpath(screen_shots::screensDir()));

    QImage lightShot;
    for (const auto &[themeName, theme] :
         {std::pair{"light", &theme::buildLightTheme()}, std::pair{"dark", &theme::buildDarkTheme()}}) {
        SCOPED_TRACE(themeName);
        toolkit::time::FakeTime time;
        toolkit::time::setClock(&time);
        toolkit::time::setTimerSource(&time);
        {
            toolkit::state::Container container;
            auto window = std::make_unique<QWidget>();
            theme::applyTheme(window.get(), std::make_shared<const theme::Theme>(*theme));
            auto *layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            gallery::PageContext context{container, [](const QString &) {}};
            QWidget *content = page->build(context);
            ASSERT_NE(content, nullptr);
            content->setContentsMargins(24, 24, 24, 24);
            layout->addWidget(content);
            const int height = std::max(640, content->hasHeightForWidth() ? content->heightForWidth(kPageWidth)
                                                                           : content->sizeHint().height());
            window->resize(kPageWidth, height);
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            // Delayed placeholders and after-frame work settle.
            for (int step = 0; step < 10; ++step) {
                time.advance(std::chrono::milliseconds(200));
                QApplication::processEvents();
            }
            const QImage shot = window->grab().toImage();
            ASSERT_FALSE(shot.isNull());
            const QString path = screen_shots::screensDir() + QStringLiteral("/gallery_%1_%2.png").arg(page->name, QLatin1String(themeName));
            EXPECT_TRUE(shot.save(path)) << path.toStdString();
            if (lightShot.isNull())
                lightShot = shot;
            else
                EXPECT_NE(shot, lightShot) << "the dark theme did not reach " << page->name.toStdString();
            window.reset();
        }
        toolkit::time::setClock(nullptr);
        toolkit::time::setTimerSource(nullptr);
    }
}

std::vector<std::string> pageNames()
{
    std::vector<std::string> names;
    for (const gallery::Page &page : gallery::pages())
        names.push_back(page.name.toStdString());
    return names;
}

// Test names take letters, digits and underscores: "task-elements" runs as task_elements.
INSTANTIATE_TEST_SUITE_P(Pages, GalleryRenders, ::testing::ValuesIn(pageNames()), [](const auto &info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

} // namespace
