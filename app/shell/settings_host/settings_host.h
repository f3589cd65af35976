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
    // replaces the earlier one.
    int order = 0;
    SettingsRows rows;
};

void addSettingsBlock(SettingsBlock block);
// The blocks of one slot, in their order.
[[nodiscard]] QList<SettingsBlock> settingsBlocks(SettingsSlot slot);
// The rows of every block of the slot, in order; none when no feature filled it.
[[nodiscard]] QList<QWidget *> settingsRows(SettingsSlot slot, toolkit::state::Container &container);

} // namespace settings
