/*
 * Builds the shortcut list as plain data in shortcutSections and shows it in a card dialog.
 * showKeyboardShortcuts returns the surface that is already open, or opens one around a
 * ShortcutsContent and remembers it in a guarded pointer. The content watches the two system-wide
 * bindings; a change recomputes the sections, and the group widgets are replaced only when the
 * result differs.
 */
#include "app/features/navigation/ui/keyboard_shortcuts_dialog.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/shortcut_group.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/desktop/desktop_module.h"
#include "app/models/enums/calendar_shortcut.h"
#include "toolkit/state/watch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace navigation {

namespace {

using structure::ShortcutEntry;

constexpr char32_t kKeyboardGlyph = 0xF144;
constexpr char32_t kCloseGlyph = 0xE16A;
constexpr int kGroupGap = 20;

// The QPointer turns null when the surface is destroyed, so the remembered dialog is not left
// dangling after it closes.
QPointer<overlay::Surface> &openDialog()
{
    static QPointer<overlay::Surface> surface;
    return surface;
}

// Keys that belong to one chord. The last member is left unset here, which is what tells these
// rows from those of either().
ShortcutEntry entry(const char *label, QList<QString> keys)
{
    return {QString::fromUtf8(label), std::move(keys)};
}

// Keys that each do it alone.
ShortcutEntry either(const char *label, QList<QString> keys)
{
    return {QString::fromUtf8(label), std::move(keys), true};
}

QList<QString> ctrl(const char *key)
{
    return {QStringLiteral("Ctrl"), QString::fromUtf8(key)};
}

// The dialog's body: the header, then the groups in a scrolling column; as tall as its groups
// up to the dialog's limit.
class ShortcutsContent final : public QWidget {
public:
    ShortcutsContent(toolkit::state::Container &container, overlay::Surface &surface)
        : m_watch(container)
    {
        setObjectName(QStringLiteral("keyboardShortcuts"));
        setMaximumSize(kShortcutsMaxWidth, kShortcutsMaxHeight);
        auto *column = new QVBoxLayout(this);
        // The right margin is a fixed 12 because the groups add 8 of their own inside the scroll
        // area.
        const int side = theme::tokensOf(this).insets.surface;
        column->setContentsMargins(side, 16, 12, 16);
        column->setSpacing(12);

        auto *header = new QHBoxLayout;
        header->setSpacing(12);
        m_icon = new QLabel(this);
        m_icon->setFixedSize(24, 24);
        header->addWidget(m_icon);
        auto *title = new theme::TextLabel(QStringLiteral("Keyboard shortcuts"),
                                           theme::TextStyle{18, 700, 0, 1.25}, this);
        title->setObjectName(QStringLiteral("keyboardShortcutsTitle"));
        structure::followAppColor(title, &theme::AppColors::text);
        header->addWidget(title, 1);
        auto *closeButton = new controls::GlyphButton(kCloseGlyph, 20, QStringLiteral("Close"),
                                                      [s = &surface] { s->dismiss(); }, this);
        closeButton->setObjectName(QStringLiteral("keyboardShortcutsClose"));
        header->addWidget(closeButton);
        column->addLayout(header);

        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        // Lets the scroll area fit the groups to the viewport's width, which is why the horizontal
        // scroll bar can stay off.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(m_scroll, 1);

        // Each callback stores its own binding and rebuilds from both. They are registered after
        // the scroll area is made, since rebuild() puts the groups into it.
        m_watch.on(desktop::scratchPadBindingProvider, [this](const desktop::HotkeyPreset &binding) {
            m_scratchPad = binding;
            rebuild();
        });
        m_watch.on(desktop::createTaskBindingProvider, [this](const desktop::HotkeyPreset &binding) {
            m_createTask = binding;
            rebuild();
        });
    }

    // As tall as the groups up to the limit, not as its wrapped title would make it.
    bool hasHeightForWidth() const override { return false; }

    [[nodiscard]] QWidget *scrollArea() const { return m_scroll; }

    // The fixed part is 16 for the top margin, 36 for the header and 12 for the spacing, 64 in
    // all. Groups 400 high give 464; from 536 upwards the result stays at 600 and the groups
    // scroll. Before the first rebuild there are no groups and they count as 0.
    QSize sizeHint() const override
    {
        const int groups = m_groups ? m_groups->sizeHint().height() : 0;
        return {kShortcutsMaxWidth, qMin(kShortcutsMaxHeight, 16 + 36 + 12 + groups)};
    }

protected:
    // The glyph is drawn on show, when the widget is in its window, so that the accent colour and
    // the pixel ratio are the ones in force there.
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        m_icon->setPixmap(icons::pixmap(kKeyboardGlyph, 24, theme::appColorsOf(this).accent,
                                        devicePixelRatioF()));
    }

private:
    void rebuild()
    {
        const QList<ShortcutSection> sections = shortcutSections(m_scratchPad, m_createTask);
        // Equal sections keep the present widgets, and with them the scroll position. m_sections
        // starts empty while shortcutSections returns five groups, so the first call builds.
        if (sections == m_sections)
            return;
        m_sections = sections;
        auto *groups = new QWidget;
        groups->setAutoFillBackground(false);
        auto *layout = new QVBoxLayout(groups);
        // The 8 on the right keeps the rows clear of the vertical scroll bar, and the 20 below
        // leaves room after the last group.
        layout->setContentsMargins(0, 0, 8, 20);
        layout->setSpacing(kGroupGap);
        for (const ShortcutSection &section : sections)
            layout->addWidget(new structure::ShortcutGroup(section.title, section.entries, groups));
        layout->addStretch(1);
        // The scroll area takes ownership and deletes the widget it held before, so m_groups has
        // to be pointed at the new one before anything reads it again.
        m_scroll->setWidget(groups);
        // QScrollArea::setWidget switches the background fill on, so it has to be switched off
        // again after that call.
        groups->setAutoFillBackground(false);
        m_groups = groups;
        updateGeometry();
    }

    QLabel *m_icon = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_groups = nullptr;
    desktop::HotkeyPreset m_scratchPad;
    desktop::HotkeyPreset m_createTask;
    // What the present groups were built from; rebuild() compares against it.
    QList<ShortcutSection> m_sections;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace

QList<ShortcutSection> shortcutSections(const desktop::HotkeyPreset &scratchPad,
                                        const desktop::HotkeyPreset &createTask)
{
    QList<ShortcutEntry> calendar;
    // The rows come from the enum's own table, so a shortcut added there appears here without a
    // change.
    for (const auto &item : models::EnumTraits<models::CalendarShortcut>::entries)
        calendar.append({models::calendarShortcutDescription(item.value),
                         {models::calendarShortcutKeyLabel(item.value)}});
    // The order here is the order on screen. Only the last group depends on the arguments, so a
    // changed binding makes just that section compare unequal.
    return {
        {QStringLiteral("Navigation"),
         {entry("Go to Today", ctrl("1")), entry("Go to Inbox", ctrl("2")),
          entry("Go to Next 7 Days", ctrl("3")), entry("Go to Someday", ctrl("4")),
          entry("Go to Notes", ctrl("5")), entry("Go to People", ctrl("6")),
          entry("Go to Calendar", ctrl("7")), entry("Go to Goals", ctrl("8")),
          entry("Go to Habits", ctrl("9"))}},
        {QStringLiteral("Actions"),
         {entry("Quick Find (search & commands)", ctrl("K")), entry("Quick Find (alt)", ctrl("/")),
          entry("Create Task", ctrl("N")), entry("Quick Add", {QStringLiteral("Q")}),
          entry("Find in page (Projects, Areas, Graph)", ctrl("F")),
          entry("Toggle Sidebar", ctrl("B")), entry("Toggle Detail Panel", ctrl("\\")),
          entry("Toggle AI Panel", ctrl("J")),
          entry("Toggle Dark Mode", {QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("D")}),
          entry("Undo the last action", ctrl("Z"))}},
        {QStringLiteral("General"),
         {entry("Settings", ctrl(",")), entry("Keyboard shortcuts", {QStringLiteral("?")}),
          entry("Close dialogs and panels", {QStringLiteral("Esc")}),
          either("List rows: open / complete", {QStringLiteral("Enter"), QStringLiteral("Space")}),
          entry("List rows: delete", {QStringLiteral("Delete")}),
          entry("List rows: move up / down", {QStringLiteral("Alt"), QStringLiteral("↑ ↓")}),
          either("Scroll a page", {QStringLiteral("PageUp"), QStringLiteral("PageDown")}),
          either("Jump to top / bottom", {QStringLiteral("Home"), QStringLiteral("End")})}},
        {QStringLiteral("Calendar"), calendar},
        {QStringLiteral("Anywhere (system-wide)"),
         {{QStringLiteral("Open Scratch Pad"), desktop::keyCapLabels(scratchPad)},
          {QStringLiteral("Create Task"), desktop::keyCapLabels(createTask)}}},
    };
}

overlay::Surface *openKeyboardShortcuts()
{
    overlay::Surface *surface = openDialog();
    // A surface can still exist after it has stopped being open, so the pointer alone is not
    // enough. Such a surface counts as none, and the next request opens a new dialog.
    return surface && surface->isOpen() ? surface : nullptr;
}

overlay::Surface *showKeyboardShortcuts(QWidget *context, toolkit::state::Container &container)
{
    // Comes before the check of the context, so a dialog that is open is returned even when the
    // context is null.
    if (overlay::Surface *open = openKeyboardShortcuts())
        return open;
    if (!context)
        return nullptr;
    // The content watches this container for as long as it lives, so the container has to outlive
    // the dialog.
    toolkit::state::Container *state = &container;
    overlay::Surface *surface = overlay::openCardDialog(
        context,
        [state](overlay::Surface &surface) -> QWidget * {
            auto *content = new ShortcutsContent(*state, surface);
            // The list takes the keys (arrows and pages scroll it); the close button stays a tab away.
            surface.setInitialFocus(content->scrollArea());
            return content;
        },
        kShortcutsMaxWidth);
    openDialog() = surface;
    return surface;
}

} // namespace navigation
