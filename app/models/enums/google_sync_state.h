/*
 * Defines five Google sync states, four of them reasons why sync is not working, and their name
 * texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// ok is last (4) and notConnected is 0, so a nonzero value does not mean success; compare with ok.
enum class GoogleSyncState { notConnected, needsReauth, offline, failed, ok };

template<>
struct EnumTraits<GoogleSyncState> {
    static constexpr std::string_view kName = "GoogleSyncState";
    static constexpr std::array entries = {
        EnumEntry{GoogleSyncState::notConnected, "notConnected", ""},
        EnumEntry{GoogleSyncState::needsReauth, "needsReauth", ""},
        EnumEntry{GoogleSyncState::offline, "offline", ""},
        EnumEntry{GoogleSyncState::failed, "failed", ""},
        EnumEntry{GoogleSyncState::ok, "ok", ""}};
};

} // namespace models
