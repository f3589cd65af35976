// The keyboard shortcuts dialog over a window: every row can be scrolled fully into view.
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/structure/ui/shortcut_group.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/navigation/ui/keyboard_shortcuts_dialog.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/state/container.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Puts the widget's rectangle into window coordinates, so widgets at different depths can be
// compared directly.
QRect inWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
}

TEST(KeyboardShortcutsDialog, ScrolledToTheEndItsLastRowShowsWhole)
{
    screen_shots::prepareApplication();
    toolkit::motion::ReducedMotionScope still(true);
    // Wide and narrow windows, each also with little height, where the list has the most to
    // scroll.
    for (const QSize size : {QSize(1000, 720), QSize(560, 720), QSize(1280, 900), QSize(1000, 500), QSize(560, 400)}) {
        SCOPED_TRACE(size.width());
        // Each size gets its own container and window; the window is declared later and so is
        // destroyed first.
        toolkit::state::Container container;
        auto window = std::make_unique<QWidget>();
        new QVBoxLayout(window.get());
        theme::applyTheme(window.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_NE(navigation::showKeyboardShortcuts(window.get(), container), nullptr);
        // Several rounds, since one layout pass can queue another in the nested widgets.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();

        auto *content = window->findChild<QWidget *>(QStringLiteral("keyboardShortcuts"));
        ASSERT_NE(content, nullptr);
        auto *scroll = content->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        // The groups have no meta-object of their own: the last one is the column's last widget.
        QLayout *column = scroll->widget()->layout();
        QWidget *lastGroup = nullptr;
        // Each widget overwrites the one before, so the last remains. Spacers and nested layouts
        // have no widget and are skipped.
        for (int i = 0; i < column->count(); ++i)
            if (QWidget *w = column->itemAt(i)->widget())
                lastGroup = w;
        ASSERT_NE(lastGroup, nullptr);
        // The cast is unchecked and holds only while the column's last widget is a ShortcutGroup.
        const QList<structure::ShortcutRow *> rows = static_cast<structure::ShortcutGroup *>(lastGroup)->rows();
        ASSERT_FALSE(rows.isEmpty());
        const structure::ShortcutRow *last = rows.last();
        // The range is read after the layout has settled; an earlier maximum could stop short of
        // the end.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QApplication::processEvents();

        // Whole inside every widget that clips it, the scroll view's up to the window.
        const QRect row = inWindow(last);
        // Climbs from the row's parent to the window, whose own parent is null. Checking the
        // scroll area alone would miss a row cut off by something further out.
        for (const QWidget *clip = last->parentWidget(); clip; clip = clip->parentWidget())
            EXPECT_TRUE(inWindow(clip).contains(row))
                << "row " << row.top() << "-" << row.bottom() << " cut by " << clip->metaObject()->className()
                << " " << clip->objectName().toStdString() << " " << inWindow(clip).top() << "-"
                << inWindow(clip).bottom();
        // Dismissed before the window goes, so the next size opens a dialog of its own.
        navigation::openKeyboardShortcuts()->dismiss();
        QApplication::processEvents();
    }
}

} // namespace
