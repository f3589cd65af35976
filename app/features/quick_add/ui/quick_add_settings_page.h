#pragma once
// "/settings/quick-add": which attribute buttons the Add task composer shows, one toggle card
// each, how a typed title is read, and the card that shows every button again after asking. It
// follows the hidden set, so a switch shows a change at once.

#include "app/components/settings/ui/settings_sub_page.h"
#include "toolkit/state/state.h"

#include <QList>

namespace settings {
class SettingsToggleCard;
}

namespace quick_add_ui {

inline const QString kQuickAddPageIntroduction =
    QStringLiteral("Pick the buttons the Add task composer shows. What you hide can still be typed in the title: "
                   "#tag, !priority, /project, >section, and a date in plain words.");

class QuickAddSettingsPage final : public settings::SettingsSubPage {
    Q_OBJECT
public:
    explicit QuickAddSettingsPage(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] const QList<settings::SettingsToggleCard *> &cards() const { return m_cards; }

private:
    QList<settings::SettingsToggleCard *> m_cards;
    toolkit::state::Watch m_watch;
};

} // namespace quick_add_ui
