#pragma once
// Where the "Save note" dialog can file a note: the Inbox, then each area followed by its
// projects, then the projects that belong to no area; and what the dialog closes with.

#include "app/models/area.h"
#include "app/models/project.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QString>

#include <optional>

namespace notes {

inline constexpr char32_t kInboxIcon = 0xF126;

struct SaveNoteDestination {
    QString label;
    char32_t icon = kInboxIcon;
    int depth = 0; // 0 or 1
    // At most one of the two.
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    friend bool operator==(const SaveNoteDestination &, const SaveNoteDestination &) = default;
};

struct SaveNoteResult {
    QString title;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    // Only when an area or a project was chosen.
    std::optional<QString> destinationLabel;
    friend bool operator==(const SaveNoteResult &, const SaveNoteResult &) = default;
};

// The caller's source: areas (system areas left out) each followed by their projects, then the
// projects with neither an area nor a parent, none archived.
[[nodiscard]] QList<SaveNoteDestination>
saveNoteSourceOf(const QList<models::AreaWithProjects> &areas, const QList<models::Project> &projects);

// What the dropdown offers: "Inbox" first, then the source in its order.
[[nodiscard]] QList<SaveNoteDestination> saveNoteOptions(const QList<SaveNoteDestination> &source);

// The result of submitting `fieldText` with `chosen`; none when the trimmed title is empty.
[[nodiscard]] std::optional<SaveNoteResult> saveNoteResultOf(const QString &fieldText,
                                                             const SaveNoteDestination &chosen);

// The source built from the areas-with-projects and projects units; empty while either loads.
extern const toolkit::state::ComputedUnit<QList<SaveNoteDestination>> saveNoteSourceProvider;

} // namespace notes
