/*
 * Answers which item is dragged and where it sits now, and writes places and actions as text. The
 * coordinator compares a payload's origin with the place under the pointer, so a changed origin
 * here can turn a real move into none, or the reverse.
 */
#include "app/features/organize/state/drop_model.h"

namespace organize {

bool BlockNode::containsOrIs(const QString &blockId) const
{
    if (id == blockId)
        return true;
    // Goes depth first through every level; the coordinator uses the answer to refuse dropping a
    // block onto a block inside it.
    for (const BlockNode &child : children)
        if (child.containsOrIs(blockId))
            return true;
    return false;
}

QString DragPayload::itemId() const
{
    // The last branch stands for blocks. Another kind added to the variant would land there and
    // fail to compile unless it too has a block with an id.
    return std::visit(
        [](const auto &i) -> QString {
            using I = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<I, TaskItem>)
                return i.task.id;
            else if constexpr (std::is_same_v<I, NoteItem>)
                return i.note.id;
            else if constexpr (std::is_same_v<I, SectionItem>)
                return i.section.id;
            else if constexpr (std::is_same_v<I, ProjectItem>)
                return i.id;
            else
                return i.block.id;
        },
        item);
}

DropTarget DragPayload::origin() const
{
    if (const auto *t = as<TaskItem>()) {
        // The project is tested first, so a task with both a project and an area reports its
        // project. A task in project p without a section gives the section target p/none, where a
        // note in p gives the project itself.
        if (t->task.projectId)
            return DropTarget::Section{*t->task.projectId, t->task.sectionId};
        if (t->task.areaId)
            return DropTarget::Area{*t->task.areaId};
        return DropTarget::Inbox{};
    }
    if (const auto *n = as<NoteItem>()) {
        if (n->note.projectId)
            return DropTarget::Project{*n->note.projectId};
        if (n->note.areaId)
            return DropTarget::Area{*n->note.areaId};
        return DropTarget::Inbox{};
    }
    if (const auto *s = as<SectionItem>())
        return DropTarget::Project{s->section.projectId};
    if (const auto *p = as<ProjectItem>())
        return p->areaId ? DropTarget(DropTarget::Area{*p->areaId}) : DropTarget(DropTarget::Inbox{});
    const auto &b = std::get<BlockItem>(item);
    return DropTarget::DocumentBlock{b.documentId, b.block.id};
}

QString toString(const DropTarget &target)
{
    if (target.as<DropTarget::Inbox>())
        return QStringLiteral("inbox");
    if (const auto *a = target.as<DropTarget::Area>())
        return QStringLiteral("area ") + a->areaId;
    if (const auto *p = target.as<DropTarget::Project>())
        return QStringLiteral("project ") + p->projectId;
    if (const auto *s = target.as<DropTarget::Section>())
        return QStringLiteral("section ") + s->projectId + QLatin1Char('/')
               + s->sectionId.value_or(QStringLiteral("none"));
    // std::get throws if the place is of a kind not handled above, so a new kind needs its own
    // branch before this.
    const auto &b = std::get<DropTarget::DocumentBlock>(target.place);
    return QStringLiteral("block ") + b.documentId + QLatin1Char('/') + b.blockId;
}

QString toString(const DropAction &action)
{
    if (const auto *r = action.as<DropAction::Reorder>())
        return QStringLiteral("reorder(%1)").arg(r->index);
    if (const auto *m = action.as<DropAction::Move>())
        return QStringLiteral("move(") + toString(m->target) + QLatin1Char(')');
    if (const auto *m = action.as<DropAction::MoveInto>())
        return QStringLiteral("moveInto(") + toString(m->target)
               + QStringLiteral(", %1)").arg(m->index);
    return QStringLiteral("setDueDate(") + std::get<DropAction::SetDueDate>(action.kind).date.toKey()
           + QLatin1Char(')');
}

} // namespace organize
