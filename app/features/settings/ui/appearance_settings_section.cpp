/*
 * Shows the theme as a segmented control and sends the picked mode to the theme unit. Taps and
 * arrow keys arrive by two separate callbacks that end in the same set call. The unit's value
 * returns through the watch, which moves the control, so a change of theme made elsewhere shows
 * here too.
 */
#include "app/features/settings/ui/appearance_settings_section.h"

#include "app/components/controls/ui/segmented_control.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/theme/state/theme_mode_units.h"
#include "app/components/settings/ui/settings_rows.h"
#include "toolkit/async/detached.h"

#include <QVBoxLayout>

namespace settings {

AppearanceSettingsSection::AppearanceSettingsSection(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("appearanceSettingsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order here is the order of the segments. The tap handlers below pair segment i with
    // modes.at(i), so items must be filled in the same order.
    const QList<theme::ThemeMode> modes{theme::ThemeMode::system, theme::ThemeMode::light, theme::ThemeMode::dark};
    QList<controls::TextSegmentItem> items;
    for (const theme::ThemeMode mode : modes) {
        QString label = theme::themeModeText(mode);
        // Raises the first letter, so "dark" becomes "Dark". The text must not be empty, since its
        // first character is accessed.
        label[0] = label[0].toUpper();
        // The item carries the mode as an integer; the change handler casts it back to a
        // ThemeMode.
        items.append({int(mode), label});
    }
    m_theme = new controls::SegmentedControl(items, int(container.read(theme::themeModeProvider)),
                                             QStringLiteral("Theme"));
    m_theme->setObjectName(QStringLiteral("themeModeSwitch"));
    // The track ignores a tap on the current segment; the theme is sent again all the same.
    for (int i = 0; i < m_theme->count(); ++i)
        m_theme->segment(i)->setOnTap([this, mode = modes.at(i)] {
            interaction::haptics::selectionClick();
            toolkit::async::runDetached(m_container.notifier(theme::themeModeProvider).set(mode),
                                        QStringLiteral("[ThemeNotifier] set"));
        });
    // The arrow keys move through the track's own change.
    m_theme->setOnChanged([this](const QVariant &value) {
        toolkit::async::runDetached(m_container.notifier(theme::themeModeProvider).set(theme::ThemeMode(value.toInt())),
                                    QStringLiteral("[ThemeNotifier] set"));
    });
    column->addWidget(new SettingsControlRow(QStringLiteral("themeRow"), QStringLiteral("Theme"),
                                             QString(), m_theme,
                                             this));
    column->addStretch(1);

    // Uses the same integer as the items, so the value always names the segment of that mode.
    m_watch.on(theme::themeModeProvider, [this](const theme::ThemeMode &mode) { m_theme->setValue(int(mode)); });
}

} // namespace settings
