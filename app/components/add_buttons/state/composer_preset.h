#pragma once
// What an add control hands to the quick-add composer: the list it stands in, so that the new
// item lands there.

#include <QDate>
#include <QTime>
#include <QString>

#include <optional>

namespace add_buttons {

enum class ComposerItemType { task, note };

struct ComposerPreset {
    // None leaves the composer's default, a task.
    std::optional<ComposerItemType> itemType;
    std::optional<QString> projectId;
    std::optional<QString> areaId;
    std::optional<QString> sectionId;
    std::optional<QDate> initialDate;
    // With the date: the start of the time slot the item is made from.
    std::optional<QTime> initialTime;

    bool operator==(const ComposerPreset &) const = default;
};

// What each add control presets: a task in the list's day, project and section (no area); a
// note in the project; an item of the default type in the list's project, area and day.
[[nodiscard]] ComposerPreset addTaskPreset(std::optional<QDate> date, std::optional<QString> projectId,
                                           std::optional<QString> sectionId);
[[nodiscard]] ComposerPreset addNotePreset(std::optional<QString> projectId);
[[nodiscard]] ComposerPreset addItemPreset(std::optional<QString> projectId, std::optional<QString> areaId,
                                           std::optional<QDate> date);

} // namespace add_buttons
