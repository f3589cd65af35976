// The sidebar's tree and the drawer's entries of the running application reach the area and
// project actions the feature modules put in: each add button, row menu entry and drawer entry
// opens its dialog, menu or confirmation; a sub-project is added from its project's row with its
// notice and "View"; the project menu's edit and delete and the drawer's archive reach the server.
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/http_client.h"
#include "app/features/projects/state/area_mutations.h"
#include "app/features/projects/state/project_mutations.h"
#include "app/features/projects/ui/item_dialogs.h"
#include "app/features/sidebar/ui/sidebar_list.h"
#include "app/features/sidebar/ui/sidebar_view.h"
#include "app/shell/feature_modules.h"
#include "tests/app/shell/shell_frame_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

using feedback::ToastTone;
using sidebar::RowPart;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::json::Json;

class TreeActionsTest : public shell_frame_testing::ShellFrameTest {
protected:
    // The application's own registration, as at start-up.
    void beforeMount() override { shell::registerFeatureModules(); }

    void SetUp() override
    {
        ShellFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        // Work › Launch › Phase 0, made through the application's writes.
        models::CreateAreaRequest area;
        area.name = QStringLiteral("Work");
        const std::optional<models::Area> work =
            runTask(m_container.notifier(projects::areaMutationsProvider).createArea(area));
        ASSERT_TRUE(work);
        m_area = work->id;
        models::CreateProjectRequest project;
        project.name = QStringLiteral("Launch");
        project.areaId = m_area;
        m_project = runTask(m_container.notifier(projects::projectMutationsProvider).createProject(project)).id;
        models::CreateProjectRequest sub;
        sub.name = QStringLiteral("Phase 0");
        sub.parentProjectId = m_project;
        m_sub = runTask(m_container.notifier(projects::projectMutationsProvider).createProject(sub)).id;
        settle();
        ASSERT_GE(rowOf(QStringLiteral("sub:") + m_sub), 0);
    }

    sidebar::SidebarList *list() const { return shell()->sidebarView()->list(); }
    // The row of `key` once the sidebar lists it, scrolled into view.
    int rowOf(const QString &key)
    {
        int row = -1;
        EXPECT_TRUE(waitUntil([&] {
            shell()->sidebarView()->rebuildNow();
            row = list()->indexOfKey(key);
            return row >= 0;
        })) << key.toStdString();
        if (row < 0)
            return row;
        const QRect rect = list()->rowRect(row);
        if (rect.top() < 0 || rect.bottom() >= list()->viewport()->height()) {
            QScrollBar *bar = list()->verticalScrollBar();
            bar->setValue(bar->value() + rect.top() - list()->viewport()->height() / 2);
            settle();
        }
        return row;
    }
    // A click on the part of the row, the pointer over the row first (its add button shows then).
    void clickPart(const QString &key, RowPart part)
    {
        const int row = rowOf(key);
        ASSERT_GE(row, 0);
        // The first move only enters the list; the second is the hover.
        const QPoint centre = list()->rowRect(row).center();
        QTest::mouseMove(list()->viewport(), centre - QPoint(4, 0));
        settle();
        QTest::mouseMove(list()->viewport(), centre);
        settle();
        const QRect rect = list()->partRect(row, part);
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
        settle();
    }
    void rightClick(const QString &key)
    {
        const int row = rowOf(key);
        ASSERT_GE(row, 0);
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, list()->rowRect(row).center());
        settle();
    }
    // A visible button of an open surface (a menu or a dialog) by its text.
    QAbstractButton *surfaceButton(const QString &text) const
    {
        overlay::OverlayStack *stack = overlay::OverlayStack::existing(m_root.get());
        if (!stack)
            return nullptr;
        for (overlay::Surface *surface : stack->surfaces())
            for (auto *button : surface->findChildren<QAbstractButton *>())
                if (button->isVisible() && (button->text() == text || button->accessibleName() == text))
                    return button;
        return nullptr;
    }
    void choose(const QString &text)
    {
        QAbstractButton *button = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (button = surfaceButton(text)) != nullptr; })) << text.toStdString();
        button->click();
        settle();
    }
    // The title of the open area or project dialog, else the message of the open confirmation.
    QString shownText() const
    {
        for (auto *dialog : m_root->findChildren<projects::ItemDialog *>())
            if (dialog->isVisible())
                return dialog->titleLabel()->text();
        for (auto *label : m_root->findChildren<QLabel *>(QStringLiteral("confirmMessage")))
            if (label->isVisible())
                return label->text();
        return {};
    }
    template<typename D>
    D *shownDialog() const
    {
        D *found = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (found = m_root->findChild<D *>()) != nullptr && found->isVisible(); }));
        return found;
    }
    std::optional<feedback::ToastMessage> toast() { return m_container.read(feedback::currentToastProvider); }

    // What the server holds, asked past the lists under test.
    Json serverGet(const QString &path)
    {
        return runTask(m_container.read(api::apiClientProvider)->get(path)).body();
    }
    // Archived ones too; none once deleted.
    std::optional<Json> serverProject(const QString &id)
    {
        try {
            return serverGet(QStringLiteral("/projects/") + id);
        } catch (const api::HttpError &) {
            return std::nullopt;
        }
    }
    QList<Json> serverProjects()
    {
        const Json reply = serverGet(QStringLiteral("/projects"));
        QList<Json> list;
        for (const Json &project : reply["projects"])
            list.append(project);
        return list;
    }

    QString m_area;
    QString m_project;
    QString m_sub;
};

TEST_F(TreeActionsTest, EachAddButtonAndMenuEntryOfTheTreeOpensItsStep)
{
    enum class Gesture { click, add, menu };
    struct Case {
        const char *what;
        QString key;
        Gesture gesture;
        QString entry; // chosen in the menu
        QString shows; // the dialog's title or the confirmation's message
    };
    const Case cases[] = {
        {"Add area", QStringLiteral("addArea"), Gesture::click, {}, QStringLiteral("Create area")},
        {"an area's add button", QStringLiteral("area:") + m_area, Gesture::add, {}, QStringLiteral("Create project")},
        {"a project's add button", QStringLiteral("project:") + m_project, Gesture::add, {},
         QStringLiteral("Create sub-project")},
        {"the area menu", QStringLiteral("area:") + m_area, Gesture::menu, QStringLiteral("Edit area"),
         QStringLiteral("Edit area")},
        {"a project's Edit", QStringLiteral("project:") + m_project, Gesture::menu, QStringLiteral("Edit"),
         QStringLiteral("Edit project")},
        // The project's delete counts its sub-project; the sub-project's counts nothing else.
        {"a project's Delete", QStringLiteral("project:") + m_project, Gesture::menu, QStringLiteral("Delete"),
         QStringLiteral("Its 1 sub-project is deleted with it. This cannot be undone.")},
        {"a sub-project's Delete", QStringLiteral("sub:") + m_sub, Gesture::menu, QStringLiteral("Delete"),
         QStringLiteral("Any sections go with it. Nothing else is deleted: its tasks move to Inbox and its notes "
                        "stay in Notes. This cannot be undone.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.gesture) {
        case Gesture::click:
            clickPart(c.key, RowPart::row);
            break;
        case Gesture::add:
            clickPart(c.key, RowPart::addButton);
            break;
        case Gesture::menu:
            rightClick(c.key);
            choose(c.entry);
            break;
        }
        EXPECT_TRUE(waitUntil([&] { return shownText() == c.shows; })) << shownText().toStdString();
        dismissSurfaces();
    }
    // Every step was dismissed: nothing was written.
    EXPECT_TRUE(serverProject(m_project));
    EXPECT_TRUE(serverProject(m_sub));
    EXPECT_EQ(location(), QStringLiteral("/tasks/today"));
}

TEST_F(TreeActionsTest, ASubProjectIsAddedFromItsProjectsRowWithAViewNotice)
{
    clickPart(QStringLiteral("project:") + m_project, RowPart::addButton);
    auto *dialog = shownDialog<projects::CreateProjectDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Create sub-project"));
    EXPECT_EQ(dialog->nameField()->placeholderText(), QStringLiteral("e.g., Phase 1, Research"));
    QTest::keyClicks(dialog->nameField(), QStringLiteral("  Phase 1 "));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

    std::optional<Json> created;
    ASSERT_TRUE(waitUntil([&] {
        for (const Json &project : serverProjects())
            if (project["name"] == "Phase 1")
                created = project;
        return created.has_value();
    }));
    EXPECT_EQ((*created)["parent_project_id"], m_project.toStdString());
    EXPECT_TRUE((*created)["area_id"].is_null()) << "under its project, in no area of its own";
    const QString id = QString::fromStdString((*created)["id"].get<std::string>());
    ASSERT_TRUE(waitUntil([&] { return toast().has_value(); }));
    EXPECT_EQ(toast()->message(), QStringLiteral("Subproject \"Phase 1\" added"));
    EXPECT_EQ(toast()->tone(), ToastTone::success);
    EXPECT_GE(rowOf(QStringLiteral("sub:") + id), 0) << "the tree shows it under Launch";
    ASSERT_EQ(toast()->action().label(), QStringLiteral("View"));
    toast()->action().callback();
    settle();
    EXPECT_EQ(location(), QStringLiteral("/projects/") + id);
}

TEST_F(TreeActionsTest, TheProjectMenuRenamesAndDeletesOnTheServer)
{
    rightClick(QStringLiteral("project:") + m_project);
    choose(QStringLiteral("Edit"));
    auto *edit = shownDialog<projects::EditProjectDialog>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->nameField()->text(), QStringLiteral("Launch"));
    edit->nameField()->selectAll();
    QTest::keyClicks(edit->nameField(), QStringLiteral("Launch v2"));
    QTest::mouseClick(edit->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return (*serverProject(m_project))["name"] == "Launch v2"; }));

    rightClick(QStringLiteral("project:") + m_project);
    choose(QStringLiteral("Delete"));
    ASSERT_TRUE(waitUntil([&] { return surfaceButton(QStringLiteral("Cancel")) != nullptr; }));
    choose(QStringLiteral("Delete"));
    EXPECT_TRUE(waitUntil([&] { return !serverProject(m_project) && !serverProject(m_sub); }))
        << "its sub-project goes with it";
    EXPECT_TRUE(waitUntil([&] {
        shell()->sidebarView()->rebuildNow();
        return list()->indexOfKey(QStringLiteral("project:") + m_project) < 0;
    }));
}

// ---- the drawer --------------------------------------------------------------------------

TEST_F(TreeActionsTest, TheDrawersNewAreaAndHeldEntriesReachTheirSteps)
{
    resizeTo(560);
    sidebar::CompactDrawer *drawer = shell()->drawer();
    const auto openDrawer = [&] {
        m_container.notifier(navigation::compactDrawerOpenProvider).set(true);
        settle();
    };
    const auto rowCentre = [&](const QString &label) {
        sidebar::NavRowList *rows = drawer->list();
        const int row = rows->rowLabelled(label);
        EXPECT_GE(row, 0) << label.toStdString();
        rows->scrollTo(rows->model()->index(row, 0));
        settle();
        return rows->rowRect(row).center();
    };
    const auto hold = [&](const QString &label, const QString &entry) {
        QWidget *viewport = drawer->list()->viewport();
        const QPoint at = rowCentre(label);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        EXPECT_TRUE(waitUntil([&] { return surfaceButton(entry) != nullptr; })) << entry.toStdString();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
        settle();
    };

    openDrawer();
    QTest::mouseClick(drawer->list()->viewport(), Qt::LeftButton, {}, rowCentre(QStringLiteral("New area")));
    settle();
    EXPECT_TRUE(waitUntil([&] { return shownText() == QStringLiteral("Create area"); }));
    dismissSurfaces();

    // The held area's menu, then the held project's, whose archive closes the drawer first.
    openDrawer();
    hold(QStringLiteral("Work"), QStringLiteral("Delete area"));
    EXPECT_NE(surfaceButton(QStringLiteral("New project")), nullptr);
    dismissSurfaces();
    openDrawer();
    hold(QStringLiteral("Launch"), QStringLiteral("Archive"));
    choose(QStringLiteral("Archive"));
    EXPECT_FALSE(m_container.read(navigation::compactDrawerOpenProvider));
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<Json> project = serverProject(m_project);
        return project && !(*project)["archived_at"].is_null();
    }));
}

} // namespace
