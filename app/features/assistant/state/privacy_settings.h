/*
 * Describes five on/off settings as types: a traits template takes the server key, device key, tag
 * and default, and each alias fills it in for one switch. MirroredSetting is instantiated with an
 * alias and reads the constants from it, so a switch has no code of its own. The units declared at
 * the end are what the rest of the application reads.
 */
#pragma once
// What the assistant may read on the server: five switches kept in the server's privacy map
// (not the preference map) and mirrored on the device. A refusal puts the previous value back in
// the mirror too, so the device never shows a choice the server does not hold.

#include "app/components/preferences/state/mirrored_setting.h"

namespace assistant {

// The strings are template arguments, so each switch is a distinct type and gets its own
// MirroredSetting. A string literal cannot be passed here, which is why the keys below are named
// arrays.
template<const char *ServerKey, const char *LocalKey, const char *Tag, bool Default>
struct PrivacyToggle {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = LocalKey;
    static constexpr const char *kServerKey = ServerKey;
    static constexpr const char *kTag = Tag;
    // Shared by all five switches; only the server key tells them apart.
    static constexpr const char *kPath = "/users/me/privacy-settings";
    static constexpr const char *kSyncFailure = "Server save failed: ";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::standard;
    static constexpr auto kSet = preferences::SettingSet::confirmed;
    // True for every switch but people, which starts off until a value says otherwise.
    static bool defaultValue() { return Default; }
};

namespace privacy {
// Inline gives each array one address in the whole program. The address is part of the
// PrivacyToggle type, so without it every source file would name a different type for the same
// switch.
inline constexpr char kTasks[] = "include_tasks";
inline constexpr char kNotes[] = "include_notes";
inline constexpr char kKnowledge[] = "include_knowledge";
inline constexpr char kPeople[] = "include_people";
inline constexpr char kCalendar[] = "include_calendar";
// The device keys carry an "ai_" prefix that the server keys lack, so the two groups cannot stand
// in for each other in a row.
inline constexpr char kTasksLocal[] = "ai_include_tasks";
inline constexpr char kNotesLocal[] = "ai_include_notes";
inline constexpr char kKnowledgeLocal[] = "ai_include_knowledge";
inline constexpr char kPeopleLocal[] = "ai_include_people";
inline constexpr char kCalendarLocal[] = "ai_include_calendar";
inline constexpr char kTasksTag[] = "PrivacyToggle:include_tasks";
inline constexpr char kNotesTag[] = "PrivacyToggle:include_notes";
inline constexpr char kKnowledgeTag[] = "PrivacyToggle:include_knowledge";
inline constexpr char kPeopleTag[] = "PrivacyToggle:include_people";
inline constexpr char kCalendarTag[] = "PrivacyToggle:include_calendar";
} // namespace privacy

using AiIncludeTasksRow = PrivacyToggle<privacy::kTasks, privacy::kTasksLocal, privacy::kTasksTag, true>;
using AiIncludeNotesRow = PrivacyToggle<privacy::kNotes, privacy::kNotesLocal, privacy::kNotesTag, true>;
using AiIncludeKnowledgeRow =
    PrivacyToggle<privacy::kKnowledge, privacy::kKnowledgeLocal, privacy::kKnowledgeTag, true>;
using AiIncludePeopleRow = PrivacyToggle<privacy::kPeople, privacy::kPeopleLocal, privacy::kPeopleTag, false>;
using AiIncludeCalendarRow =
    PrivacyToggle<privacy::kCalendar, privacy::kCalendarLocal, privacy::kCalendarTag, true>;

extern const toolkit::state::NotifierUnit<preferences::MirroredSetting<AiIncludeTasksRow>> aiIncludeTasksProvider;
extern const toolkit::state::NotifierUnit<preferences::MirroredSetting<AiIncludeNotesRow>> aiIncludeNotesProvider;
extern const toolkit::state::NotifierUnit<preferences::MirroredSetting<AiIncludeKnowledgeRow>>
    aiIncludeKnowledgeProvider;
extern const toolkit::state::NotifierUnit<preferences::MirroredSetting<AiIncludePeopleRow>> aiIncludePeopleProvider;
extern const toolkit::state::NotifierUnit<preferences::MirroredSetting<AiIncludeCalendarRow>>
    aiIncludeCalendarProvider;

} // namespace assistant
