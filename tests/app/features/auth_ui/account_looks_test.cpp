// How the account screens are drawn in the themed window: the faces their painted rows use, the
// room beside the profile's pencils, and the account section inside the settings page.

#include "account_screen_fixture.h"

#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/auth/auth_module.h"
#include "app/features/auth/ui/account_settings_section.h"
#include "app/features/auth/ui/profile_screen.h"
#include "app/features/auth/ui/sessions_screen.h"
#include "app/features/settings/ui/settings_screen.h"
#include "tests/support/screen_shots.h"

#include <QLabel>
#include <QListView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

using namespace account_testing;

namespace {

// A paint device that keeps the family of every font text is drawn in.
class FontRecorder final : public QPaintDevice {
public:
    // In drawing order and with repeats, one entry for each text item.
    QStringList families() const { return m_engine.families; }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    // The values agree with one another: 900 pixels at 96 dpi are 900 / 96 * 25.4, or about 238
    // mm, and 200 pixels are about 53 mm. Font sizes in points are turned into pixels through the
    // dpi, so it must not be 0.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 900;
        case PdmHeight: return 200;
        case PdmWidthMM: return 238;
        case PdmHeightMM: return 53;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        // Qt expects this ratio as a whole number multiplied by its fixed scale, so a ratio of 1
        // is the scale itself.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine {
    public:
        // Claiming all features keeps QPainter from emulating missing ones, which could deliver
        // text as paths or pixmaps that are dropped here.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        // A false result would leave the painter inactive, and no text would be recorded.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        // QFont::family() gives the family that was asked for, not the one the system may have put
        // in its place, so the check does not depend on the installed fonts.
        void drawTextItem(const QPointF &, const QTextItem &item) override { families << item.font().family(); }
        Type type() const override { return QPaintEngine::User; }
        QStringList families;
    };
    // Mutable because Qt declares paintEngine() const and yet wants a pointer through which the
    // engine can be changed.
    mutable Engine m_engine;
};

// The widest run of empty columns between the text and the icon drawn at its right.
int gapBeforeTrailingIcon(QWidget *button)
{
    // Walks from the right edge to the left, column by column. With an icon in columns 80 to 95
    // and text ending at 69, x stops at 95, then at 79, and the count over 79 down to 70 gives 10.
    const QImage shot = button->grab().toImage();
    // This pixel stands for the background of the whole button, so it must lie clear of text, icon
    // and border.
    const QColor background = shot.pixelColor(1, 1);
    auto inked = [&](int x) {
        for (int y = 0; y < shot.height(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            // Faint differences do not count as ink: 20 in each channel adds up to 60 and is still
            // background, while 21 in each gives 63 and is ink.
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue())
                > 60)
                return true;
        }
        return false;
    };
    int x = shot.width() - 1;
    while (x >= 0 && !inked(x))
        --x; // to the icon's right edge
    // Ends at the first empty column, so the icon is taken to have none within itself.
    while (x >= 0 && inked(x))
        --x; // across the icon
    int gap = 0;
    while (x >= 0 && !inked(x)) {
        --x;
        ++gap;
    }
    // Running off the left edge means that no text was found; -1 then fails any check for a
    // minimum gap.
    return x >= 0 ? gap : -1;
}

class AccountLooksTest : public AccountScreenTest {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    void SetUp() override
    {
        AccountScreenTest::SetUp();
        // Comes after the base SetUp, which has to provide the window first.
        theme::applyTheme(m_window.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    }
};

TEST_F(AccountLooksTest, SessionRowsAreDrawnInTheApplicationsFace)
{
    configure();
    signIn(QStringLiteral("ann@example.test"));
    auto *screen = new auth::SessionsScreen(m_container);
    showInWindow(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->shown() == auth::SessionsScreen::Shown::list; }));
    auto *list = find<QListView>(QStringLiteral("sessionsList"));
    ASSERT_NE(list, nullptr);
    // Without a row the index below would be invalid and there would be nothing to paint.
    ASSERT_GT(list->model()->rowCount(), 0);

    const QModelIndex first = list->model()->index(0, 0);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.font = list->font(); // what the view hands its delegate
    // initFrom() fills in the viewport's whole rectangle, so the row's own has to be set
    // afterwards.
    option.rect = list->visualRect(first);
    FontRecorder recorder;
    {
        // The inner scope ends the painting before the recorder is read, and before the recorder
        // itself goes away.
        QPainter painter(&recorder);
        list->itemDelegate()->paint(&painter, option, first);
    }
    const QString face = m_window->font().family();
    // With nothing recorded, the loop below would pass without comparing anything.
    ASSERT_FALSE(recorder.families().isEmpty());
    for (const QString &family : recorder.families())
        EXPECT_EQ(family.toStdString(), face.toStdString());
}

TEST_F(AccountLooksTest, TheProfilesPencilsStandClearOfTheirText)
{
    configure();
    signIn(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee Smith"));
    showInWindow(new auth::ProfileScreen(m_container));
    QTest::qWait(100);
    for (const char *name : {"displayNameButton", "emailButton"}) {
        SCOPED_TRACE(name);
        auto *button = find<QPushButton>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        // The result of -1 for a button without visible text in front of its icon fails here as
        // well.
        EXPECT_GE(gapBeforeTrailingIcon(button), 8);
    }
}

// The strongest difference of a pixel from the widget's top-left one as its window shows it, summed
// over the channels.
int strongestInk(QWidget *widget)
{
    // Grabs the window and cuts out the widget's area, so that the background is the one really
    // seen behind it, including what its parents paint. The result runs from 0 for a plain area to
    // 765 for black against white.
    QWidget *window = widget->window();
    const QImage shot = window->grab(QRect(widget->mapTo(window, QPoint()), widget->size())).toImage();
    const QColor background = shot.pixelColor(0, 0);
    int strongest = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            const int ink = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                          + std::abs(c.blue() - background.blue());
            strongest = std::max(strongest, ink);
        }
    return strongest;
}

TEST_F(AccountLooksTest, TheSettingsPagesAccountRowsReadInTheDarkTheme)
{
    configure();
    signIn(QStringLiteral("ann@example.test"));
    // The module is registered before the settings page is built, since the test expects to find
    // the account section on that page.
    auth::registerModule();
    theme::applyTheme(m_window.get(), std::make_shared<const theme::Theme>(theme::buildDarkTheme()));
    showInWindow(new settings::SettingsScreen(m_container));
    auto *section = find<auth::AccountSettingsSection>(QStringLiteral("accountSettingsSection"));
    ASSERT_NE(section, nullptr);
    for (QPushButton *row : {section->passwordRow(), section->deleteRow()}) {
        SCOPED_TRACE(row->text().toStdString());
        // On a background of 30 in each channel, text at 100 gives 210 and passes, while text at
        // 90 gives 180 and is too dark to read.
        EXPECT_GT(strongestInk(row), 200);
    }
}

TEST_F(AccountLooksTest, TheSettingsPageHeadsTheAccountSectionOnce)
{
    configure();
    signIn(QStringLiteral("ann@example.test"));
    auth::registerModule();
    showInWindow(new settings::SettingsScreen(m_container));
    QWidget *section = find(QStringLiteral("accountSettingsSection"));
    ASSERT_NE(section, nullptr);
    // Only whole texts count, in any case: "ACCOUNT" is a heading, while a row whose text merely
    // contains the word is not. Hidden labels are left out.
    QList<QLabel *> headings;
    for (QLabel *label : m_window->findChildren<QLabel *>())
        if (label->isVisible() && label->text().compare(QStringLiteral("Account"), Qt::CaseInsensitive) == 0)
            headings.append(label);
    // Stops the test on any other count, because the first heading is used right below.
    ASSERT_EQ(headings.size(), 1);
    // The heading sits right above the section's rows, in line with them.
    const QRect heading(headings[0]->mapTo(m_window.get(), QPoint()), headings[0]->size());
    // Both rectangles are mapped to the window, as positions within different parents could not be
    // compared.
    const QRect rows(section->mapTo(m_window.get(), QPoint()), section->size());
    EXPECT_EQ(heading.left(), rows.left());
    // QRect::bottom() is the last row inside the rectangle. For a heading at 100 with height 20 it
    // is 119, so the section may start anywhere from 119 to 135.
    EXPECT_LE(rows.top() - heading.bottom(), 16);
    EXPECT_GE(rows.top(), heading.bottom());
}

} // namespace
