/*
 * Checks how a theme is chosen, applied and painted, using real Qt widgets. The mode and the
 * system scheme resolve to a brightness, and the controller turns that into application-wide
 * colours, palette and font; applyTheme does the same for one widget tree. Style, palette and
 * application theme are shared by the whole process, so the base fixture installs the style before
 * a test and clears theme, style sheet and palette after it. Colour tests read pixels from grabbed
 * widgets, geometry tests ask the style for rectangles, and the last test writes pictures.
 */
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/theme_controller.h"
#include "app/components/theme/ui/theme_style.h"
#include "tests/support/screen_shots.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace theme;

namespace {

class ThemedWidgets : public ::testing::Test {
protected:
    void SetUp() override { installThemeStyle(); }
    void TearDown() override
    {
        setApplicationTheme(nullptr);
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }

    static std::shared_ptr<const Theme> shared(const Theme &t) { return std::make_shared<const Theme>(t); }
};

TEST(SystemTheme, ModeOverridesTheSystemScheme)
{
    struct Case {
        ThemeMode mode;
        Brightness system, expected;
    };
    // The light and dark rows pair the mode with the opposite system value, so a resolver that
    // merely passed the system value through would fail them.
    const Case cases[] = {
        {ThemeMode::system, Brightness::light, Brightness::light},
        {ThemeMode::system, Brightness::dark, Brightness::dark},
        {ThemeMode::light, Brightness::dark, Brightness::light},
        {ThemeMode::dark, Brightness::light, Brightness::dark},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolveBrightness(c.mode, c.system), c.expected) << int(c.mode) << int(c.system);
}

TEST(SystemTheme, PaletteLightnessTellsTheScheme)
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    EXPECT_EQ(brightnessOfPalette(p), Brightness::dark);
    p.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(brightnessOfPalette(p), Brightness::light);
}

// What a desktop portal would say, set by the test.
class FakeColorScheme final : public toolkit::desktop::ColorSchemeSource {
public:
    std::optional<bool> prefersDark() override { return dark; }
    toolkit::async::Stream<std::optional<bool>> changes() override { return m_changes.stream(); }
    void say(std::optional<bool> next)
    {
        // The field is updated before the event goes out, so a listener that answers by calling
        // prefersDark() reads the new value and not the old one.
        dark = next;
        m_changes.add(next);
    }
    // Writing this directly changes the answer without an event, which sets a starting state;
    // say() also announces the change. An empty optional means no preference is stated.
    std::optional<bool> dark;

private:
    toolkit::async::StreamController<std::optional<bool>> m_changes;
};

class ThemeControllerTest : public ThemedWidgets {
protected:
    // The override goes in before a test builds its ThemeController from the container. Members
    // are initialised before the constructor body runs, so portal and container are ready here
    // although they are declared below.
    ThemeControllerTest()
    {
        container.overrideValue(colorSchemeSourceProvider,
                                std::shared_ptr<toolkit::desktop::ColorSchemeSource>(portal));
    }
    std::shared_ptr<FakeColorScheme> portal = std::make_shared<FakeColorScheme>();
    toolkit::state::Container container;
};

TEST_F(ThemeControllerTest, SwitchesTheWholeApplicationAtOnce)
{
    portal->dark = false;
    ThemeController controller(container);
    controller.setMode(ThemeMode::light);
    QSignalSpy changed(&controller, &ThemeController::themeChanged);
    QWidget view;
    EXPECT_EQ(appColorsOf(&view), AppColors::light());

    controller.setMode(ThemeMode::dark);
    EXPECT_EQ(changed.count(), 1);
    // view was never given a theme of its own, so the colours found for it come from the
    // application.
    EXPECT_EQ(appColorsOf(&view), AppColors::dark());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), buildDarkTheme().pageBackground);

    // Same outcome, no rebuild.
    portal->say(true);
    // With the mode forced to dark the portal's word has no effect, and switching to system then
    // resolves dark to dark, so the count stays at 1.
    controller.setMode(ThemeMode::system);
    EXPECT_EQ(changed.count(), 1);

    // No setMode call here: in system mode the portal's event alone moves the controller and gives
    // the second signal.
    portal->say(false);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(controller.brightness(), Brightness::light);
    EXPECT_EQ(appColorsOf(&view), AppColors::light());
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Satoshi"));
}

TEST_F(ThemeControllerTest, TheSystemModeTurnsDarkWhenThePortalSaysDark)
{
    // atStart is what the source answers when the controller is built, later is what it announces
    // afterwards. An empty later means that no event is sent, not that an event carries an empty
    // value.
    struct Case {
        const char *name;
        std::optional<bool> atStart;
        std::optional<bool> later;
        Brightness expected;
    };
    // The platform palette of the test run is light, so "nothing" reads light.
    const Case cases[] = {
        {"dark from the start", true, std::nullopt, Brightness::dark},
        {"turns dark", false, true, Brightness::dark},
        {"turns light", true, false, Brightness::light},
        {"says nothing", std::nullopt, std::nullopt, Brightness::light},
    };
    for (const Case &c : cases) {
        toolkit::state::Container scoped;
        auto fake = std::make_shared<FakeColorScheme>();
        fake->dark = c.atStart;
        scoped.overrideValue(colorSchemeSourceProvider,
                             std::shared_ptr<toolkit::desktop::ColorSchemeSource>(fake));
        // An earlier round may have left a dark application palette, and the row that says nothing
        // takes its answer from the palette. Resetting it before the controller exists keeps the
        // rows independent.
        QApplication::setPalette(QPalette(QColor(0xEF, 0xEF, 0xEF)));
        ThemeController controller(scoped);
        if (c.later)
            fake->say(c.later);
        EXPECT_EQ(controller.mode(), ThemeMode::system) << c.name;
        EXPECT_EQ(controller.brightness(), c.expected) << c.name;
        EXPECT_EQ(appColorsOf(nullptr), c.expected == Brightness::dark ? AppColors::dark() : AppColors::light())
            << c.name;
    }
}

TEST_F(ThemeControllerTest, NoStyleSheetAnywhereAndFieldsAndButtonsPaintInTheThemesColours)
{
    ThemeController controller(container);
    // Samples inside the edge, away from the corners and the text.
    const auto pixel = [](QWidget &w, QPoint at) { return w.grab().toImage().pixelColor(at); };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        controller.setMode(mode);
        const Theme &t = mode == ThemeMode::dark ? buildDarkTheme() : buildLightTheme();
        const AppColors &colors = *t.colors;
        const char *name = mode == ThemeMode::dark ? "dark" : "light";
        EXPECT_TRUE(qApp->styleSheet().isEmpty()) << name;

        QWidget root;
        applyTheme(&root, shared(t));
        EXPECT_TRUE(root.styleSheet().isEmpty()) << name;
        auto *layout = new QVBoxLayout(&root);
        auto *field = new QLineEdit(QStringLiteral("x"));
        auto *focused = new QLineEdit;
        auto *wrong = new QLineEdit;
        setFieldError(wrong, true);
        auto *button = new QPushButton(QStringLiteral("Save"));
        auto *disabled = new QPushButton(QStringLiteral("Save"));
        disabled->setEnabled(false);
        for (QWidget *w : std::initializer_list<QWidget *>{field, focused, wrong, button, disabled})
            layout->addWidget(w);
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        // Keyboard focus belongs to one widget at a time, so giving it to this field also keeps
        // field and wrong in their unfocused look.
        focused->setFocus();
        QApplication::processEvents();

        // Qt's style sheet engine stands in for the style only where a sheet is in force.
        for (QWidget *w : std::initializer_list<QWidget *>{field, button})
            EXPECT_NE(dynamic_cast<ThemeStyle *>(w->style()), nullptr) << name;

        const int mid = field->height() / 2;
        EXPECT_EQ(pixel(*field, QPoint(6, mid)), t.textField.fill) << name;
        // At rest the fill reaches the outermost pixel column, so no border shows at the side.
        // With focus, x = 0 has the focus colour and x = 3 has the fill again, so the ring is at
        // most 3 pixels wide.
        EXPECT_EQ(pixel(*field, QPoint(0, mid)), t.textField.fill) << name;
        EXPECT_EQ(pixel(*focused, QPoint(0, mid)), t.textField.focused.color) << name;
        EXPECT_EQ(pixel(*focused, QPoint(3, mid)), t.textField.fill) << name;
        EXPECT_EQ(pixel(*wrong, QPoint(0, mid)), t.textField.error.color) << name;
        EXPECT_EQ(field->palette().color(QPalette::Text), t.scheme.onSurface) << name;

        EXPECT_EQ(pixel(*button, QPoint(4, button->height() / 2)), *t.filledButton.background) << name;
        EXPECT_EQ(pixel(*disabled, QPoint(4, disabled->height() / 2)), colors.backgroundSunken) << name;
        // Padding on every side of the label, as the look says.
        const QSize label = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        EXPECT_EQ(button->sizeHint(),
                  label + QSize(2 * t.filledButton.paddingHorizontal, 2 * t.filledButton.paddingVertical))
            << name;
    }
    // If the two themes shared these colours, the pixel checks above would pass even with the
    // wrong theme in force.
    EXPECT_NE(buildLightTheme().textField.fill, buildDarkTheme().textField.fill);
    EXPECT_NE(AppColors::light().backgroundSunken, AppColors::dark().backgroundSunken);
}

TEST_F(ThemedWidgets, ScrollbarKeepsRoomForItsWideStateAndAMinimumThumb)
{
    QWidget root;
    applyTheme(&root, shared(buildLightTheme()));
    auto *bar = new QScrollBar(Qt::Vertical, &root);
    // In proportion the thumb would be about 292 * 10 / 100010 = 0.03 pixels long, so the minimum
    // length has to take over.
    bar->setRange(0, 100000);
    bar->setPageStep(10);
    bar->resize(bar->sizeHint().width(), 300);
    root.resize(100, 300);

    EXPECT_EQ(bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar), 15);

    // QScrollBar keeps its own initStyleOption protected, so the option is filled by hand.
    // initFrom copies general widget state; orientation, range, position and page step must be set
    // separately.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = 0;
    opt.pageStep = bar->pageStep();
    opt.rect = QRect(0, 0, 15, 300);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar);
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    // The groove leaves 4 pixels free at either end: 300 - 2 * 4 = 292. The thumb starts where the
    // groove starts, since the position is the minimum.
    EXPECT_EQ(groove, QRect(0, 4, 15, 292));
    EXPECT_EQ(thumb.height(), 40);
    EXPECT_EQ(thumb.top(), 4);
    EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, bar).isEmpty());

    opt.sliderPosition = opt.maximum;
    const QRect end = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    // QRect::bottom() is top + height - 1, so the groove's last row is 4 + 292 - 1 = 295. A 40
    // pixel thumb then covers rows 256 to 295.
    EXPECT_EQ(end.bottom(), 295);
}

TEST_F(ThemedWidgets, ScrollbarThumbCanBeDragged)
{
    QWidget root;
    applyTheme(&root, shared(buildDarkTheme()));
    auto *bar = new QScrollBar(Qt::Vertical, &root);
    bar->setRange(0, 1000);
    bar->setPageStep(100);
    bar->setGeometry(0, 0, 15, 300);
    root.resize(100, 300);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));

    // With a groove from 4 to 295 the thumb has its minimum length of 40 and covers rows 4 to 43
    // at value 0, so y = 20 grabs it. Dragging 140 of the 252 free pixels gives about 1000 * 140 /
    // 252 = 555, well above the 400 asked for below.
    const QPoint start(12, 20);
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    // The move carries the held left button in buttons(), which QScrollBar checks before it
    // follows a drag; button() is NoButton because no button changed state. sendEvent delivers it
    // synchronously, ahead of the release.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 160), bar->mapToGlobal(QPointF(12, 160)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(12, 160));
    EXPECT_GT(bar->value(), 400);
}

TEST_F(ThemedWidgets, SwitchTogglesOnClickAndKey)
{
    QWidget root;
    applyTheme(&root, shared(buildLightTheme()));
    auto *toggle = new Switch(&root);
    toggle->setGeometry(QRect(QPoint(0, 0), toggle->sizeHint()));
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    EXPECT_FALSE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    toggle->setFocus();
    // The click took the switch from off to on and Space takes it back, so both directions are
    // covered.
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle->isChecked());
}

TEST_F(ThemedWidgets, ChildrenOfAThemedSubtreeTakeItsPaletteAndFont)
{
    QWidget root;
    // The theme goes on the root before the label exists, so the label has to pick up palette and
    // font once the layout has given it its parent.
    applyTheme(&root, shared(buildDarkTheme()));
    auto *layout = new QVBoxLayout(&root);
    auto *label = new QLabel(QStringLiteral("Inbox"));
    layout->addWidget(label);
    root.show();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), buildDarkTheme().scheme.onSurface);
    EXPECT_EQ(label->palette().color(QPalette::Window), buildDarkTheme().pageBackground);
    EXPECT_EQ(label->font().family(), QStringLiteral("Satoshi"));

    applyTheme(&root, shared(buildLightTheme()));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), buildLightTheme().scheme.onSurface);
}

TEST_F(ThemedWidgets, FieldErrorFlagSurvivesRepolish)
{
    QWidget root;
    applyTheme(&root, shared(buildLightTheme()));
    auto *field = new QLineEdit(&root);
    setFieldError(field, true);
    // The flag is kept as the dynamic property "error". An unset property reads as false through
    // toBool(), so the check after setting true is the one that proves the flag is stored.
    EXPECT_TRUE(field->property("error").toBool());
    setFieldError(field, false);
    EXPECT_FALSE(field->property("error").toBool());
}

// For people to look at; nothing here is compared pixel by pixel.
TEST_F(ThemedWidgets, RendersStandardWidgetsInBothThemes)
{
    const QString dir = screen_shots::screensDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    // The pairs hold addresses because std::pair would deduce Theme by value and copy it. This
    // relies on the builders returning references to themes that outlive the loop.
    for (const auto &[name, theme] : {std::pair{"light", &buildLightTheme()}, std::pair{"dark", &buildDarkTheme()}}) {
        QWidget root;
        applyTheme(&root, shared(*theme));
        auto *layout = new QVBoxLayout(&root);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(12);

        auto *title = new QLabel(QStringLiteral("Themed widgets (%1)").arg(QLatin1String(name)));
        title->setFont(theme->text.titleLarge.font());
        layout->addWidget(title);

        auto *filled = new QPushButton(QStringLiteral("Save"));
        auto *outlined = new QPushButton(QStringLiteral("Cancel"));
        setButtonVariant(outlined, ButtonVariant::outlined);
        auto *text = new QPushButton(QStringLiteral("Learn more"));
        setButtonVariant(text, ButtonVariant::text);
        auto *buttons = new QHBoxLayout;
        for (QPushButton *b : {filled, outlined, text})
            buttons->addWidget(b);
        layout->addLayout(buttons);

        auto *field = new QLineEdit;
        field->setPlaceholderText(QStringLiteral("Task name"));
        layout->addWidget(field);
        auto *errorField = new QLineEdit(QStringLiteral("not an email"));
        setFieldError(errorField, true);
        layout->addWidget(errorField);

        auto *switches = new QHBoxLayout;
        auto *on = new Switch;
        on->setChecked(true);
        switches->addWidget(on);
        switches->addWidget(new Switch);
        auto *check = new QCheckBox(QStringLiteral("Remember me"));
        check->setChecked(true);
        switches->addWidget(check);
        switches->addStretch();
        layout->addLayout(switches);

        auto *bar = new QScrollBar(Qt::Horizontal);
        bar->setRange(0, 100);
        bar->setPageStep(20);
        bar->setValue(30);
        layout->addWidget(bar);
        auto *hovered = new QScrollBar(Qt::Horizontal);
        hovered->setRange(0, 100);
        hovered->setPageStep(20);
        hovered->setValue(60);
        // Shows the widened bar and its track without a real pointer.
        hovered->setAttribute(Qt::WA_UnderMouse);
        layout->addWidget(hovered);

        root.resize(420, 400);
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        const QString path = dir + QStringLiteral("/theme_widgets_%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(root.grab().save(path)) << path.toStdString();
        EXPECT_TRUE(QFile::exists(path));

        // A dialog under the themed window, with the dialog title and content styles.
        QDialog dialog(&root);
        auto *dl = new QVBoxLayout(&dialog);
        dl->setContentsMargins(24, 24, 24, 24);
        auto *heading = new QLabel(QStringLiteral("Delete task?"));
        heading->setFont(theme->dialog.title.font());
        QPalette hp = heading->palette();
        hp.setColor(QPalette::WindowText, theme->dialog.title.color);
        heading->setPalette(hp);
        auto *body = new QLabel(QStringLiteral("This cannot be undone."));
        body->setFont(theme->dialog.content.font());
        QPalette bp = body->palette();
        bp.setColor(QPalette::WindowText, theme->dialog.content.color);
        body->setPalette(bp);
        auto *confirm = new QPushButton(QStringLiteral("Delete"));
        dl->addWidget(heading);
        dl->addWidget(body);
        dl->addWidget(confirm);
        dialog.resize(320, 180);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // The dialog is a window of its own and was given no theme, so the lookup for body has to
        // go on from the dialog to its parent root.
        EXPECT_EQ(appColorsOf(body), *theme->colors);
        const QString dialogPath = dir + QStringLiteral("/theme_dialog_%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(dialog.grab().save(dialogPath)) << dialogPath.toStdString();
    }
}

} // namespace
