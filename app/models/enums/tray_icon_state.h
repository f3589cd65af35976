/*
 * Defines the states the tray icon can show, with their names.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Tray icon state; picked by position.
enum class TrayIconState { synced, syncing, offline, error };

template<>
struct EnumTraits<TrayIconState> {
    static constexpr std::string_view kName = "TrayIconState";
    // Because states are picked by position, reordering them changes which one a given index
    // selects.
    static constexpr std::array entries = {
        EnumEntry{TrayIconState::synced, "synced", ""},
        EnumEntry{TrayIconState::syncing, "syncing", ""},
        EnumEntry{TrayIconState::offline, "offline", ""},
        EnumEntry{TrayIconState::error, "error", ""}};
};

} // namespace models
