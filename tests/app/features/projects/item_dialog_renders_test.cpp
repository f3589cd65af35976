// Renders the area and project dialogs in the light and the dark theme, over a wide window and a
// compact one (where the colour swatches touch).

#include "app/components/icons/ui/icons.h"
#include "app/components/pickers/ui/colour_choice_row.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/pickers/ui/icon_choice_row.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/projects/ui/item_dialogs.h"
#include "tests/support/screen_shots.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace item_dialog_renders_test {

using namespace projects;

// Both tests go through render, which opens one dialog over a window and leaves it open for the
// picture; nothing here is confirmed or cancelled.
class ItemDialogRenders : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the fonts and the style are in place for
    // every picture.
    static void SetUpTestSuite()
    {
        icons::ensureFontsLoaded();
        theme::installThemeStyle();
    }

    // Opens the dialog over the shown window, once per theme, and lets `fill` type into it.
    template<typename D>
    void render(const QString &name, QSize size, const std::function<QCoro::Task<>(QWidget *)> &open,
                const std::function<void(D *)> &fill = {})
    {
        QWidget *window = nullptr;
        // The first callback only hands over the window that was made for the current theme; the
        // second uses it to open the dialog, so their order matters.
        screen_shots::renderInBothThemes(
            name, size, [&window](QWidget *w) { window = w; },
            [&] {
                // Detached because nobody answers the dialog: waiting for the task here would
                // never end.
                toolkit::async::runDetached(open(window), QStringLiteral("[Renders]"));
                // Lets pending events run so the dialog is there to be found; the second call,
                // after fill, does the same for the changes fill made.
                QApplication::processEvents();
                D *dialog = window->findChild<D *>();
                ASSERT_TRUE(dialog);
                if (fill)
                    fill(dialog);
                QApplication::processEvents();
            });
    }

    // Without animations the picture shows the dialog at rest and not halfway through opening.
    toolkit::motion::ReducedMotionScope m_still{true};
};

// The ask functions return tasks of different result types while render takes a plain Task<>. The
// task is taken by value, so it lives in this coroutine's frame until it finishes.
QCoro::Task<> dropped(auto task)
{
    (void)co_await std::move(task);
}

TEST_F(ItemDialogRenders, AreaDialogs)
{
    render<CreateAreaDialog>(
        QStringLiteral("projects_create_area_dialog"), {900, 820},
        [](QWidget *w) { return dropped(CreateAreaDialog::ask(w)); },
        [](CreateAreaDialog *d) {
            d->nameField()->setText(QStringLiteral("Personal"));
            // Swatch 0 is "No colour", so index 4 is the fourth real colour.
            d->colourRow()->swatches()[4]->activate();
            d->iconRow()->swatches()[3]->activate();
        });
    render<EditAreaDialog>(QStringLiteral("projects_edit_area_dialog"), {900, 820}, [](QWidget *w) {
        return dropped(EditAreaDialog::ask(w, QStringLiteral("Work"), QStringLiteral("#6B7DA3"), QStringLiteral("59124")));
    });
    // Compact: the colour swatches touch, the icons keep 4 px.
    render<CreateAreaDialog>(QStringLiteral("projects_create_area_dialog_560"), {560, 900},
                             [](QWidget *w) { return dropped(CreateAreaDialog::ask(w)); });
}

TEST_F(ItemDialogRenders, ProjectDialogs)
{
    render<CreateProjectDialog>(QStringLiteral("projects_create_project_dialog"), {900, 560}, [](QWidget *w) {
        // The first text chooses the variant, "area" here and "project" for the sub-project below;
        // the second names the place it goes into.
        return dropped(CreateProjectDialog::ask(w, QStringLiteral("area"), QStringLiteral("Work")));
    });
    render<CreateProjectDialog>(QStringLiteral("projects_create_subproject_dialog"), {900, 560}, [](QWidget *w) {
        return dropped(CreateProjectDialog::ask(w, QStringLiteral("project"), QStringLiteral("Website relaunch")));
    });
    render<EditProjectDialog>(QStringLiteral("projects_edit_project_dialog"), {900, 560}, [](QWidget *w) {
        return dropped(EditProjectDialog::ask(w, QStringLiteral("Website relaunch"), QStringLiteral("#AE5F4D")));
    });
}

} // namespace item_dialog_renders_test
