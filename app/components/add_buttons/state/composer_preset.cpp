/*
 * Each function builds a preset as a plain value, fills the fields its control knows and leaves
 * the others as empty optionals.
 */
#include "app/components/add_buttons/state/composer_preset.h"

namespace add_buttons {

ComposerPreset addTaskPreset(std::optional<QDate> date, std::optional<QString> projectId,
                             std::optional<QString> sectionId)
{
    ComposerPreset preset;
    preset.projectId = std::move(projectId);
    preset.sectionId = std::move(sectionId);
    preset.initialDate = date;
    return preset;
}

ComposerPreset addNotePreset(std::optional<QString> projectId)
{
    ComposerPreset preset;
    // The only preset here that names its type; the other two leave it to the composer.
    preset.itemType = ComposerItemType::note;
    preset.projectId = std::move(projectId);
    return preset;
}

ComposerPreset addItemPreset(std::optional<QString> projectId, std::optional<QString> areaId,
                             std::optional<QDate> date)
{
    ComposerPreset preset;
    preset.projectId = std::move(projectId);
    preset.areaId = std::move(areaId);
    // Only the day is known here, so initialTime stays empty.
    preset.initialDate = date;
    return preset;
}

} // namespace add_buttons
