#pragma once
// Where the features put their parts of the settings page. The page is made of groups, one per
// slot, in the slots' order; a feature adds a block of rows to a slot from its module, and the
// group's card draws the dividers between the rows that are shown. The page names no feature and
// reads no feature's units: what a row shows and does is its feature's.

#include <QList>

#include <functional>

class QWidget;

namespace toolkit::state {
class Container;
}

namespace settings {

// The groups of the settings page, in the page's order.
enum class SettingsSlot {
    account,
    appearance,
    dailyNote,
    meetingNotes,
    weather,
    regional,
    quickCapture,
    notifications,
    features,
    aiPrivacy,
    integrations,
    mcpAccess,
    yourData,
    importFromApp,
    archived,
    helpSupport,
    updates,
    legal,
};

// Every slot, in the page's order.
[[nodiscard]] const QList<SettingsSlot> &settingsSlots();

// Makes a block's rows, each a widget of its own with no parent yet; a row that hides itself
// (a row shown only while a feature is available) takes its dividers with it.
using SettingsRows = std::function<QList<QWidget *>(toolkit::state::Container &)>;

struct SettingsBlock {
    SettingsSlot slot = SettingsSlot::account;
    // Blocks of one slot stand in this order; a block added again at the same slot and order
    // replaces the earlier one. The rows of the page's groups, in the page's order:
    //   appearance: theme 0, keyboard shortcuts 10, sidebar 20, bottom bar 30, quick add 40;
    //   regional: time zone 0, reading the title 10;
    //   features: Rise 0, habit tracking 10, AI assistant 20, manage knowledge 30, action
    //     permissions 35, Looking Back 40, past moments 50, hidden dates 60, statistics 70;
    //   yourData: export 0, import 10, delete account 20;
    //   archived: projects 0, people 10, organizations 20, goals 30, habits 40, notes 50;
    //   helpSupport: help center 0, replay welcome 10, contact support 20;
    //   legal: privacy 0, terms 10, security 20, service providers 30.
    int order = 0;
    SettingsRows rows;
};

void addSettingsBlock(SettingsBlock block);
// The blocks of one slot, in their order.
[[nodiscard]] QList<SettingsBlock> settingsBlocks(SettingsSlot slot);
// The rows of every block of the slot, in order; none when no feature filled it.
[[nodiscard]] QList<QWidget *> settingsRows(SettingsSlot slot, toolkit::state::Container &container);

} // namespace settings
