/*
 * Keeps a list's scope source in a child object of the list widget, so it is destroyed with the
 * list, and finds it by climbing the parents.
 */
#include "app/features/task_actions/ui/selection_scope.h"

#include <QObject>

namespace task_actions {

namespace {

const char *const kMarkName = "varnosetSelectionScope";

class ScopeMark final : public QObject {
public:
    ScopeMark(QWidget *list, ScopeSource source) : QObject(list), m_source(std::move(source))
    {
        setObjectName(QString::fromLatin1(kMarkName));
    }
    [[nodiscard]] tasks::SelectionScope scope() const { return m_source(); }

private:
    ScopeSource m_source;
};

ScopeMark *markOf(const QWidget *widget)
{
    // ScopeMark declares no meta-object, so the name identifies it. Searching direct children only
    // keeps a parent from taking the mark of a list nested inside it.
    return widget->findChild<ScopeMark *>(QString::fromLatin1(kMarkName), Qt::FindDirectChildrenOnly);
}

} // namespace

void setSelectionScope(QWidget *list, ScopeSource source)
{
    clearSelectionScope(list);
    new ScopeMark(list, std::move(source));
}

void clearSelectionScope(QWidget *list)
{
    if (list)
        delete markOf(list);
}

std::optional<tasks::SelectionScope> selectionScopeOf(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget())
        if (const ScopeMark *mark = markOf(at))
            return mark->scope();
    return std::nullopt;
}

} // namespace task_actions
