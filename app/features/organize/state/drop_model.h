#pragma once
// What is dragged, where it is held, and what dropping it there means. Every surface that takes
// drops describes the place under the pointer as a DropSite; the coordinator answers a
// DropAction or none.

#include "app/models/note.h"
#include "app/models/section.h"
#include "app/models/task.h"
#include "app/models/view_state_values.h"
#include "toolkit/time/local_date.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace organize {

using models::DropTarget;
using toolkit::time::LocalDate;

// One block of an editor document with the blocks nested inside it.
struct BlockNode {
    QString id;
    std::vector<BlockNode> children;

    // True when `blockId` names this block or any block inside it.
    [[nodiscard]] bool containsOrIs(const QString &blockId) const;
    friend bool operator==(const BlockNode &, const BlockNode &) = default;
};

struct DragPayload {
    struct TaskItem {
        models::Task task;
    };
    struct NoteItem {
        models::Note note;
    };
    struct SectionItem {
        models::Section section;
    };
    struct BlockItem {
        QString documentId;
        BlockNode block;
    };
    // A project of the sidebar's tree, in its area or in none ("No area").
    struct ProjectItem {
        QString id;
        std::optional<QString> areaId;
    };

    std::variant<TaskItem, NoteItem, SectionItem, BlockItem, ProjectItem> item;

    [[nodiscard]] static DragPayload ofTask(models::Task task) { return {TaskItem{std::move(task)}}; }
    [[nodiscard]] static DragPayload ofNote(models::Note note) { return {NoteItem{std::move(note)}}; }
    [[nodiscard]] static DragPayload ofSection(models::Section section)
    {
        return {SectionItem{std::move(section)}};
    }
    [[nodiscard]] static DragPayload ofBlock(QString documentId, BlockNode block)
    {
        return {BlockItem{std::move(documentId), std::move(block)}};
    }

    [[nodiscard]] static DragPayload ofProject(QString id, std::optional<QString> areaId)
    {
        return {ProjectItem{std::move(id), std::move(areaId)}};
    }

    template<typename Kind>
    [[nodiscard]] const Kind *as() const
    {
        return std::get_if<Kind>(&item);
    }
    [[nodiscard]] const models::Task *task() const
    {
        const auto *t = as<TaskItem>();
        return t ? &t->task : nullptr;
    }

    // The task's, note's, section's, block's or project's id.
    [[nodiscard]] QString itemId() const;
    // Where the item is now: a task's project section (or its area, or the inbox), a note's
    // project (or area, or the inbox), a section's project, a block's own place in its document,
    // a project's area (the inbox standing for "No area").
    [[nodiscard]] DropTarget origin() const;
};

// A day of a day view or the sidebar's Today and Tomorrow entries.
struct DateSite {
    LocalDate date;
    friend bool operator==(const DateSite &, const DateSite &) = default;
};

// A place, optionally with the slot and the list it is shown in.
struct TargetSite {
    DropTarget target;
    std::optional<qsizetype> index;
    std::optional<QString> listKey;
    std::optional<QStringList> itemIds; // in display order
    friend bool operator==(const TargetSite &, const TargetSite &) = default;
};

// A slot of a list: the item lands before `index` (0 = top).
struct PositionSite {
    QString listKey;
    qsizetype index = 0;
    QStringList itemIds; // in display order
    friend bool operator==(const PositionSite &, const PositionSite &) = default;
};

using DropSite = std::variant<DateSite, TargetSite, PositionSite>;

struct DropAction {
    // Put the item at this slot of its current list.
    struct Reorder {
        qsizetype index = 0;
        friend bool operator==(const Reorder &, const Reorder &) = default;
    };
    // Move the item to the place, no position.
    struct Move {
        DropTarget target;
        friend bool operator==(const Move &, const Move &) = default;
    };
    // Move the item to the place at this slot.
    struct MoveInto {
        DropTarget target;
        qsizetype index = 0;
        friend bool operator==(const MoveInto &, const MoveInto &) = default;
    };
    struct SetDueDate {
        LocalDate date;
        friend bool operator==(const SetDueDate &, const SetDueDate &) = default;
    };

    std::variant<Reorder, Move, MoveInto, SetDueDate> kind;

    template<typename Kind>
    [[nodiscard]] const Kind *as() const
    {
        return std::get_if<Kind>(&kind);
    }
    // A reorder or a move into a slot: the drops that set a position.
    [[nodiscard]] bool setsPosition() const
    {
        return as<Reorder>() || as<MoveInto>();
    }
    friend bool operator==(const DropAction &, const DropAction &) = default;
};

// "reorder(2)", "move(project p)", "moveInto(section p/s, 1)", "setDueDate(2025-03-01)".
QString toString(const DropTarget &target);
QString toString(const DropAction &action);

} // namespace organize
