/*
 * Puts one people screen at a time into a real shown window, so tests can read its rows, click its
 * buttons and drag its organizations while the data comes from a server. SetUp swaps the
 * navigator's push for one that records locations, and the openers build the screen inside m_host
 * and return a reference to it. From then on time is virtual: settle, eventually and dragRow move
 * the clock themselves. The text helpers turn rows, subtitle and toast into plain strings to
 * compare, and serverParent asks the server itself what was stored.
 */
#pragma once
// The people screens in a shown window against a real server, with the navigator's pushes
// caught, their rows found by name and dragged by the pointer on virtual time.

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/people/ui/people_list_page.h"
#include "app/features/people/ui/people_list_view.h"
#include "tests/app/components/dragdrop/dragdrop_support.h"
#include "tests/app/features/people/people_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

namespace people_test {

using people::PeopleListPage;
using people::PeopleListRow;

class PeopleScreensOnServer : public PeopleOnServer {
protected:
    void SetUp() override
    {
        PeopleOnServer::SetUp();
        // A fatal assertion in the base SetUp leaves that function alone, so without this check
        // the lines below would run on a half-made window.
        if (HasFatalFailure())
            return;
        icons::ensureFontsLoaded();
        entities::EntityNavigator navigator;
        navigator.push = [this](const QString &location) { m_pushed.append(location); };
        window().notifier(entities::entityNavigatorProvider).set(std::move(navigator));
    }
    void TearDown() override
    {
        // The screen was built on window(), so it has to go before the base fixture takes that
        // down.
        m_host.reset();
        PeopleOnServer::TearDown();
    }

    // The reference holds until the next open or openAlone, or until TearDown, since each of them
    // destroys the host and the screen with it.
    template<typename Screen>
    Screen &open(QSize size = QSize(1000, 760))
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(size);
        auto *layout = new QVBoxLayout(m_host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new Screen(window());
        // Adding the screen to the host's layout makes it the host's child, so m_host owns it and
        // nothing here deletes it.
        layout->addWidget(screen);
        m_host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a
        // timeout the screen still comes back, with the failure recorded.
        EXPECT_TRUE(waitUntil([&] { return screen->shown() != PeopleListPage::Shown::loading; }));
        settle();
        return *screen;
    }
    // A page (made with the window and `args`) alone in a shown window, once the lists hold what
    // the server does.
    template<typename Page, typename... Args>
    Page &openAlone(Args &&...args)
    {
        (void)reloadedPeople();
        (void)reloadedOrganizations();
        m_host = std::make_unique<QWidget>();
        m_host->resize(1000, 760);
        auto *layout = new QVBoxLayout(m_host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The window goes first and the caller's arguments follow. There is no wait on a loading
        // state as in open, because both lists were fetched before the page was made.
        auto *page = new Page(window(), std::forward<Args>(args)...);
        layout->addWidget(page);
        m_host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        settle();
        return *page;
    }
    // The shown button under `root` that reads `text`.
    static QAbstractButton *visibleButton(QWidget *root, const QString &text)
    {
        // Searches the whole tree below `root`. A button inside a hidden parent counts as not
        // visible, so a page kept hidden with the same button text is passed over.
        for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
            if (button->isVisible() && button->text() == text)
                return button;
        return nullptr;
    }
    // Virtual time passes until the condition holds: writes wait on the client's timers.
    bool eventually(const std::function<bool()> &condition)
    {
        // At most 100 steps of 100 ms, so 10 s of virtual time. The condition is tried before each
        // step and once more after the last; one that holds at the start lets no time pass.
        for (int i = 0; i < 100; ++i) {
            if (condition())
                return true;
            pass(std::chrono::milliseconds(100));
        }
        return condition();
    }
    void settle()
    {
        pass(std::chrono::milliseconds(900));
        QApplication::processEvents();
    }
    static QStringList rowTexts(const PeopleListPage &screen)
    {
        QStringList texts;
        for (const PeopleListRow &row : screen.list()->rows()) {
            switch (row.kind) {
            case PeopleListRow::Kind::organization:
                // Two spaces for each level: "Acme" at depth 2 reads "    Acme". People get no
                // indent, and a header titled "Team" over 3 rows reads "[Team 3]".
                texts << QString(row.depth * 2, QLatin1Char(' ')) + row.organization.name;
                break;
            case PeopleListRow::Kind::person:
                texts << row.person.name;
                break;
            case PeopleListRow::Kind::groupHeader:
                texts << QStringLiteral("[%1 %2]").arg(row.title).arg(row.count);
                break;
            }
        }
        return texts;
    }
    static QString subtitle(const PeopleListPage &screen) { return screen.header()->subtitleLabel()->text(); }
    QString toastText()
    {
        const std::optional<feedback::ToastMessage> shown = window().read(feedback::currentToastProvider);
        return shown ? shown->message() : QString();
    }
    std::optional<QString> serverParent(const QString &id)
    {
        // No such record and a record without a parent both give nullopt, so a test that must tell
        // them apart has to look the record up itself.
        const std::optional<Json> record = serverRecord("/organizations/" + id);
        if (!record || (*record)["parent_organization_id"].is_null())
            return std::nullopt;
        return QString::fromStdString((*record)["parent_organization_id"].get<std::string>());
    }
    Organization withParent(const QString &name, const QString &parentId)
    {
        return serverOrganization(name, Json{{"parent_organization_id", text(parentId)}});
    }
    QPoint rowCentre(const PeopleListPage &screen, const QString &name)
    {
        people::PeopleListView *list = screen.list();
        // Compares organization rows alone, so a person of the same name is not picked; of two
        // organizations with one name the first wins. The result is in global coordinates. A
        // missing name records a failure and gives (0, 0), and the test goes on.
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->rows().at(row).kind == PeopleListRow::Kind::organization
                && list->rows().at(row).organization.name == name)
                return list->viewport()->mapToGlobal(list->rowRect(row).center());
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }
    // A press held 500 ms on the row lifts it; the pointer then goes to `to` and lets go there.
    void dragRow(const PeopleListPage &screen, const QString &name, QPoint to, bool release = true)
    {
        QWidget *viewport = screen.list()->viewport();
        const QPoint from = rowCentre(screen, name);
        dragdrop_test::pressAt(viewport, from);
        m_time.advance(std::chrono::milliseconds(500));
        QApplication::processEvents();
        // A short move of 8 pixels down comes before the jump to `to`, which is a global point
        // like the ones rowCentre gives.
        dragdrop_test::dragTo(viewport, from + QPoint(0, 8));
        dragdrop_test::dragTo(viewport, to);
        // With `release` false the button stays down over `to`, so a test can look at the screen
        // in the middle of the drag.
        if (release)
            dragdrop_test::releaseAt(viewport, to);
    }

    std::unique_ptr<QWidget> m_host;
    // Locations in the order they were pushed; nothing here empties the list during a test.
    QStringList m_pushed;
};

} // namespace people_test
