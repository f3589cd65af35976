// The meeting notes' save location against a real server: the picker is the menus' drop-down,
// each area with its projects and their sub-projects 16 px further in per depth, a stored place
// that is gone shows as the inbox, and a choice saves the place.

#include "app/components/menus/ui/dropdown_box.h"
#include "app/features/calendar/state/meeting_notes.h"
#include "app/features/calendar/ui/calendar_settings_section.h"
#include "app/features/organize/state/move_destinations.h"
#include "tests/app/features/settings/settings_on_server.h"
#include "toolkit/router/motion.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace event_note_destination_test {

using tasks_test::Json;
using tasks_test::newId;
using tasks_test::text;
using tasks_test::waitUntil;

class EventNoteDestinationTest : public settings_test::SettingsOnServer {
protected:
    QString create(const char *path, Json body)
    {
        const QString id = newId();
        body["id"] = text(id);
        (void)send("POST", QString::fromLatin1(path), body);
        return id;
    }
    toolkit::motion::ReducedMotionScope m_noMotion{true};
};

TEST_F(EventNoteDestinationTest, EachDepthStandsFurtherInAndAPlaceThatIsGoneShowsAsTheInbox)
{
    const QString area = create("/areas", Json{{"name", "Work"}});
    const QString project = create("/projects", Json{{"name", "Launch"}, {"area_id", text(area)}});
    (void)create("/projects", Json{{"name", "Docs"}, {"area_id", text(area)}, {"parent_project_id", text(project)}});
    (void)send("PUT", QStringLiteral("/users/me/preferences"), Json{{"event_note_destination", "area:gone"}});
    setSignedIn(true);

    QWidget host;
    host.resize(720, 300);
    auto *column = new QVBoxLayout(&host);
    column->addWidget(new calendar::EventNoteDestinationRow(window(), &host));
    host.show();
    // The row makes its control again as the areas and the stored place come; the newest is the
    // one shown, and an older one may already be gone.
    const auto shownPicker = [&host]() -> menus::DropdownBox * {
        const auto pickers = host.findChildren<menus::DropdownBox *>(QStringLiteral("eventNoteDestinationPicker"));
        return pickers.isEmpty() ? nullptr : pickers.last();
    };
    menus::DropdownBox *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        window().flush();
        picker = shownPicker();
        return picker && picker->options().size() == 4;
    }));
    QStringList labels;
    QList<int> indents;
    for (const menus::DropdownOption &option : picker->options()) {
        labels.append(option.label);
        indents.append(option.indent);
    }
    EXPECT_EQ(labels, (QStringList{"Inbox", "Work", "Launch", "Docs"}));
    EXPECT_EQ(indents, (QList<int>{0, 0, 16, 32}));
    EXPECT_EQ(picker->currentLabel(), QStringLiteral("Inbox"));
    EXPECT_TRUE(waitUntil([&] { return window().read(calendar::eventNoteDestinationProvider) == QStringLiteral("area:gone"); }))
        << "the stored place stays until the user chooses";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    picker = shownPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentLabel(), QStringLiteral("Inbox"));

    tap(picker);
    ASSERT_NE(picker->menu(), nullptr);
    const auto items = picker->menu()->findChildren<interaction::Pressable *>(QStringLiteral("dropdownItem"));
    ASSERT_EQ(items.size(), 4);
    tap(items.at(2));
    EXPECT_TRUE(waitUntil([&] {
        return window().read(calendar::eventNoteDestinationProvider) == QStringLiteral("project:") + project;
    }));
    EXPECT_TRUE(waitUntil([&] { return serverPreferences()["event_note_destination"] == text("project:" + project); }));
}

} // namespace event_note_destination_test
