/*
 * Builds the desktop settings: switches for the tray icon and for launching at login, and two
 * boxes that pick a keyboard shortcut from a list of presets. Switches and boxes send the user's
 * choice to a unit in a detached task and are set again from the unit's value by a watch. A
 * shortcut row depends on two things, the preset chosen and whether the system has registered it,
 * so both rows are redrawn together by showPreset when a binding or the registration changes.
 */
#include "app/features/settings/ui/quick_capture_settings_section.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/settings/ui/settings_rows.h"
#include "toolkit/async/detached.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QVBoxLayout>

namespace settings {

namespace {

// Every preset of the list by its shortcut label, in a bold monospace face; a choice goes to
// `choose` after the selection feedback.
SettingsControlRow *shortcutRow(const QString &name, const QString &title, const QString &description,
                                const QString &boxName, const QList<desktop::HotkeyPreset> &presets,
                                std::function<QCoro::Task<>(desktop::HotkeyPreset)> choose, QWidget *parent)
{
    auto *box = new QComboBox;
    box->setObjectName(boxName);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    box->setFont(font);
    // Items are added in the order of the presets, so an index in the box is also an index in the
    // list; the handler below and showPreset both rely on this.
    for (const desktop::HotkeyPreset &preset : presets)
        box->addItem(desktop::shortcutLabel(preset));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // showPreset can move the box without sending the preset back to its unit. It also comes when
    // the current entry is picked again, and the preset is then sent once more. The list is held
    // by reference and must outlive the box; the box is the context object, so the connection ends
    // with it.
    QObject::connect(box, &QComboBox::activated, box, [&presets, choose = std::move(choose)](int index) {
        // Keeps an index outside the list, such as -1 for no entry, away from presets.at.
        if (index < 0 || index >= presets.size())
            return;
        interaction::haptics::selectionClick();
        toolkit::async::runDetached(choose(presets.at(index)), QStringLiteral("[DesktopProviders] preset"));
    });
    return new SettingsControlRow(name, title, description, box, parent);
}

// The chosen preset selected; the labels in another colour while the system does not hold it.
void showPreset(SettingsControlRow *row, const QList<desktop::HotkeyPreset> &presets,
                const desktop::HotkeyPreset &chosen, bool active, const QString &description)
{
    // The cast is unchecked and holds because these rows come from shortcutRow, which puts a
    // QComboBox in them. A row with another control must not be passed here.
    auto *box = static_cast<QComboBox *>(row->control());
    // A preset found at index 2 selects the third entry; one that is not in the list selects the
    // first.
    box->setCurrentIndex(int(desktop::hotkeyPresetIndex(chosen, presets).value_or(0)));
    // The usual description is written back when the shortcut becomes active, since the notice has
    // replaced it in the meantime.
    row->setSubtitle(active ? description : QString::fromLatin1(kShortcutNotActive));
    const theme::AppColors colors = theme::appColorsOf(row);
    // Starts from the box's own palette, so roles other than the two text colours stay as they
    // are.
    QPalette palette = box->palette();
    palette.setColor(QPalette::ButtonText, active ? colors.text : colors.textFaint);
    palette.setColor(QPalette::Text, active ? colors.text : colors.textFaint);
    box->setPalette(palette);
}

// Named here because each text is used twice, when the row is built and again by showPreset; both
// uses must agree or the subtitle would change at the first update.
const QString kScratchPadDescription = QStringLiteral("Opens the scratch pad from anywhere.");
const QString kCreateTaskDescription = QStringLiteral("Opens quick add task from anywhere.");

} // namespace

QuickCaptureSettingsSection::QuickCaptureSettingsSection(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("quickCaptureSettingsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tray = new SettingsSwitchRow(QStringLiteral("systemTrayRow"), QStringLiteral("System tray icon"),
                                   QStringLiteral("Show Varnoset in the system tray."), [this](bool on) {
                                       toolkit::async::runDetached(
                                           m_container.notifier(desktop::systemTrayEnabledProvider).set(on),
                                           QStringLiteral("[SystemTray] set"));
                                   }, this);
    column->addWidget(m_tray);
    column->addWidget(new structure::HairlineDivider(this));
    m_launch = new SettingsSwitchRow(QStringLiteral("launchAtStartupRow"), QStringLiteral("Launch at startup"),
                                     QStringLiteral("Start Varnoset at login so reminders arrive on time."),
                                     [this](bool on) {
                                         toolkit::async::runDetached(
                                             m_container.notifier(desktop::launchAtStartupProvider).set(on),
                                             QStringLiteral("[LaunchAtStartup] set"));
                                     }, this);
    column->addWidget(m_launch);
    column->addWidget(new structure::HairlineDivider(this));
    column->addWidget(new SettingsNote(QStringLiteral("trayCloseHint"), QString::fromLatin1(kTrayCloseHint), this));
    column->addWidget(new structure::HairlineDivider(this));

    // The callback returns the unit's task without waiting for it; shortcutRow's handler runs it
    // detached. The list given here must be the one showPreset gets for this row below, or the
    // indexes would not match.
    m_scratchPad = shortcutRow(QStringLiteral("scratchPadShortcutRow"), QStringLiteral("Scratch pad shortcut"),
                               kScratchPadDescription, QStringLiteral("scratchPadPresets"),
                               desktop::scratchPadHotkeyPresets(), [this](desktop::HotkeyPreset preset) {
                                   return m_container.notifier(desktop::scratchPadBindingProvider).set(std::move(preset));
                               }, this);
    column->addWidget(m_scratchPad);
    column->addWidget(new structure::HairlineDivider(this));
    // Built like the row above, with its own list and binding, so the two shortcuts are chosen
    // independently.
    m_createTask = shortcutRow(QStringLiteral("createTaskShortcutRow"), QStringLiteral("Create task shortcut"),
                               kCreateTaskDescription, QStringLiteral("createTaskPresets"),
                               desktop::createTaskHotkeyPresets(), [this](desktop::HotkeyPreset preset) {
                                   return m_container.notifier(desktop::createTaskBindingProvider).set(std::move(preset));
                               }, this);
    column->addWidget(m_createTask);
    // Spare height goes below the last row and does not spread the rows apart.
    column->addStretch(1);

    m_watch.on(desktop::systemTrayEnabledProvider, [this](const bool &on) { m_tray->show(on); });
    m_watch.on(desktop::launchAtStartupProvider, [this](const bool &on) { m_launch->show(on); });
    // Takes any value and ignores it, so one callback can serve the bindings and the registration.
    // It reads the current state from the container instead, because a row needs its preset and
    // its registration together and a single notification brings just one of them.
    const auto shortcuts = [this](const auto &) {
        // Read once for both rows. If the scratch pad shortcut is registered and the other is not,
        // the first row keeps its description and normal colour while the second turns faint and
        // shows the notice.
        const desktop::HotkeyRegistrationState held = m_container.read(desktop::hotkeyRegistrationProvider);
        showPreset(m_scratchPad, desktop::scratchPadHotkeyPresets(), m_container.read(desktop::scratchPadBindingProvider),
                   held.scratchPadRegistered, kScratchPadDescription);
        showPreset(m_createTask, desktop::createTaskHotkeyPresets(), m_container.read(desktop::createTaskBindingProvider),
                   held.createTaskRegistered, kCreateTaskDescription);
    };
    m_watch.on(desktop::scratchPadBindingProvider, shortcuts);
    m_watch.on(desktop::createTaskBindingProvider, shortcuts);
    // The registration can change while the chosen preset stays the same, so watching the bindings
    // alone would leave an old notice or colour standing.
    desktop::onHotkeyRegistration(m_watch, shortcuts);
}

} // namespace settings
