/*
 * Builds the desktop rows of the settings page and keeps them in step with the container's units.
 * A pick in a drop-down goes only to the binding's notifier; the watches then read the binding and
 * the registration state and redraw the shortcut rows from them. The object holding those watches
 * is a child of the first row, so its life hangs on that widget.
 */
#include "app/features/desktop/ui/desktop_settings_rows.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/menus/ui/dropdown_box.h"
#include "app/components/settings/ui/settings_row_watch.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/desktop/state/desktop_units.h"
#include "toolkit/async/detached.h"

#include <QFontDatabase>

namespace desktop {

namespace {

const QString kScratchPadDescription = QStringLiteral("Opens the scratch pad from anywhere.");
const QString kCreateTaskDescription = QStringLiteral("Opens quick add task from anywhere.");

QFont presetFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    font.setPixelSize(13);
    return font;
}

} // namespace

// The note is built with an empty text; the watch's callback is what fills it, and swaps it
// whenever the close behaviour changes.
TrayCloseHint::TrayCloseHint(toolkit::state::Container &container, QWidget *parent)
    : SettingsNote(QStringLiteral("trayCloseHint"), QString(), parent), m_watch(container)
{
    m_watch.on(closeHidesToTrayProvider, [this](const bool &hides) {
        setText(QString::fromLatin1(hides ? kTrayCloseHint : kWindowCloseQuits));
    });
}

ShortcutPresetRow::ShortcutPresetRow(const QString &name, const QString &boxName, const QString &title,
                                     const QString &description, QList<HotkeyPreset> presets,
                                     std::function<void(HotkeyPreset)> chosen, QWidget *parent)
    : SettingsControlRow(name, title, description, new menus::DropdownBox, parent), m_description(description),
      m_presets(std::move(presets))
{
    // The cast holds because the constructor handed the base a `DropdownBox` just above; change
    // that control and this line must change with it.
    m_box = static_cast<menus::DropdownBox *>(control());
    m_box->setObjectName(boxName);
    m_box->setBoxLabel(title);
    m_box->setLabelFont(presetFont());
    m_box->setMinimumWidth(200);
    QList<menus::DropdownOption> options;
    // Options are added in the order of `m_presets`, so an option's index is also its preset's
    // index. Both the pick handler and `showPreset` count on that.
    for (const HotkeyPreset &preset : m_presets)
        options.append({shortcutLabel(preset), {}, 0});
    m_box->setOptions(std::move(options), 0);
    m_box->setOnPick([this, chosen = std::move(chosen)](int index) {
        // The bounds check has to come first, as `QList::at` must not be given an index outside
        // the list. An empty `chosen` makes the pick do nothing.
        if (index >= 0 && index < m_presets.size() && chosen)
            chosen(m_presets.at(index));
    });
}

void ShortcutPresetRow::showPreset(const HotkeyPreset &current, bool active)
{
    // The options go back unchanged; only the selected index is new. A binding that matches none
    // of the presets selects the first option, index 0.
    QList<menus::DropdownOption> options = m_box->options();
    m_box->setOptions(std::move(options), int(hotkeyPresetIndex(current, m_presets).value_or(0)));
    m_box->setDimmed(!active);
    setSubtitle(active ? m_description : QString::fromLatin1(kShortcutNotActive));
}

DesktopSettingsRows::DesktopSettingsRows(toolkit::state::Container &container)
    : m_container(container), m_watch(container)
{
    m_tray = settings::switchRowFor(container, systemTrayEnabledProvider, QStringLiteral("systemTrayRow"),
                                    QStringLiteral("System tray icon"), QStringLiteral("Show Varnoset in the system tray."),
                                    QStringLiteral("[SystemTray] set"));
    m_launch = settings::switchRowFor(container, launchAtStartupProvider, QStringLiteral("launchAtStartupRow"),
                                      QStringLiteral("Launch at startup"),
                                      QStringLiteral("Start Varnoset at login so reminders arrive on time."),
                                      QStringLiteral("[LaunchAtStartup] set"));
    // The pick handlers hold the container and not this object, so the container must outlive the
    // rows. The unit is captured by reference too: `choose` may be given only units that live as
    // long, never a temporary.
    toolkit::state::Container *state = &container;
    const auto choose = [state](const auto &unit) {
        return [state, &unit](HotkeyPreset preset) {
            // A pick handler can't await, so the write runs detached under its own label.
            toolkit::async::runDetached(state->notifier(unit).set(std::move(preset)),
                                        QStringLiteral("[DesktopProviders] preset"));
        };
    };
    m_scratchPad = new ShortcutPresetRow(QStringLiteral("scratchPadShortcutRow"), QStringLiteral("scratchPadPresets"),
                                         QStringLiteral("Scratch pad shortcut"),
                                         kScratchPadDescription, scratchPadHotkeyPresets(),
                                         choose(scratchPadBindingProvider));
    m_createTask = new ShortcutPresetRow(QStringLiteral("createTaskShortcutRow"), QStringLiteral("createTaskPresets"),
                                         QStringLiteral("Create task shortcut"),
                                         kCreateTaskDescription, createTaskHotkeyPresets(),
                                         choose(createTaskBindingProvider));
    // The first entry also becomes this object's parent in the next statement, so a new order here
    // changes which widget ends the watches.
    m_rows = {m_tray, m_launch, new TrayCloseHint(container), m_scratchPad, m_createTask};
    setParent(m_rows.first());

    // One callback serves the three watches and ignores the value it is handed: what a row shows
    // depends on its binding and on the registration together, so both are read afresh each time.
    const auto shortcuts = [this](const auto &) {
        const HotkeyRegistrationState held = m_container.read(hotkeyRegistrationProvider);
        m_scratchPad->showPreset(m_container.read(scratchPadBindingProvider), held.scratchPadRegistered);
        m_createTask->showPreset(m_container.read(createTaskBindingProvider), held.createTaskRegistered);
    };
    m_watch.on(scratchPadBindingProvider, shortcuts);
    m_watch.on(createTaskBindingProvider, shortcuts);
    onHotkeyRegistration(m_watch, shortcuts);
}

QList<QWidget *> desktopSettingsRows(toolkit::state::Container &container)
{
    // The new object isn't kept here; its parent, the first row, deletes it.
    return (new DesktopSettingsRows(container))->rows();
}


} // namespace desktop
