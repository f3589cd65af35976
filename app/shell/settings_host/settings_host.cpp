/*
 * Keeps one process-wide list of settings blocks, which features fill and the settings page reads
 * by slot. Rows are made anew on each request, from the slot's blocks in ascending order.
 */
#include "app/shell/settings_host/settings_host.h"

#include <algorithm>

namespace settings {

namespace {

// Created on first use, so registration needs no earlier set-up.
QList<SettingsBlock> &blocks()
{
    static QList<SettingsBlock> list;
    return list;
}

} // namespace

const QList<SettingsSlot> &settingsSlots()
{
    using S = SettingsSlot;
    static const QList<SettingsSlot> all{
        S::account,  S::appearance,   S::dailyNote,   S::meetingNotes,  S::weather,  S::regional,
        S::quickCapture, S::notifications, S::features, S::aiPrivacy, S::integrations, S::mcpAccess,
        S::yourData, S::importFromApp, S::archived,   S::helpSupport,   S::updates,  S::legal};
    return all;
}

void addSettingsBlock(SettingsBlock block)
{
    // Slot and order together identify a block: registering the same pair again replaces the block
    // instead of showing it twice.
    for (SettingsBlock &existing : blocks())
        if (existing.slot == block.slot && existing.order == block.order) {
            existing = std::move(block);
            return;
        }
    blocks().append(std::move(block));
}

QList<SettingsBlock> settingsBlocks(SettingsSlot slot)
{
    QList<SettingsBlock> ordered;
    for (const SettingsBlock &block : blocks())
        if (block.slot == slot)
            ordered.append(block);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const SettingsBlock &a, const SettingsBlock &b) { return a.order < b.order; });
    return ordered;
}

QList<QWidget *> settingsRows(SettingsSlot slot, toolkit::state::Container &container)
{
    QList<QWidget *> rows;
    // A block without a row builder is skipped, so the result can be shorter than the block list.
    for (const SettingsBlock &block : settingsBlocks(slot))
        if (block.rows)
            rows.append(block.rows(container));
    return rows;
}

} // namespace settings
