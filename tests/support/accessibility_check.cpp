#include "tests/support/accessibility_check.h"

#include "app/features/navigation/ui/route_table.h"
#include "toolkit/time/today.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace accessibility_check {

namespace {

bool interactiveRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ScrollBar:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::Cell:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::Dialog:
    case QAccessible::Grouping:
    case QAccessible::Document:
        return true;
    default:
        return false;
    }
}

QString describe(QWidget *widget)
{
    QStringList path;
    for (QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        path.prepend(QString::fromLatin1(w->metaObject()->className())
                     + (w->objectName().isEmpty() ? QString() : QStringLiteral("#") + w->objectName()));
    return path.mid(std::max<qsizetype>(0, path.size() - 3)).join(QStringLiteral(" > "));
}

// The painted rows of a list: each a role and a name.
void checkRows(QAccessibleInterface *list, QWidget *widget, QStringList &faults)
{
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *row = list->child(i);
        if (!row || row->object())
            continue;
        if (row->state().invisible)
            continue;
        // A divider between rows: nothing to choose, nothing to read.
        const bool choosable = row->state().selectable
                               || (row->actionInterface() && !row->actionInterface()->actionNames().isEmpty());
        if (!choosable && row->text(QAccessible::Name).trimmed().isEmpty())
            continue;
        if (!interactiveRole(row->role()) && row->role() != QAccessible::StaticText)
            faults << describe(widget) + QStringLiteral(" row %1: role %2").arg(i).arg(int(row->role()));
        else if (row->text(QAccessible::Name).trimmed().isEmpty() && row->role() != QAccessible::StaticText)
            faults << describe(widget) + QStringLiteral(" row %1: no name").arg(i);
    }
}

// A scroll area that paints its content itself (no widgets in its viewport) shows something only
// a screen reader's children can tell.
bool paintsItsContent(QAbstractScrollArea *area, QAccessibleInterface *iface)
{
    if (qobject_cast<QScrollArea *>(area))
        return false;
    // A text field's content, painted or not, is read through its text, not as rows.
    if (iface->textInterface())
        return false;
    const QObjectList &children = area->viewport()->children();
    return std::none_of(children.begin(), children.end(), [](QObject *child) {
        auto *widget = qobject_cast<QWidget *>(child);
        return widget && widget->isVisible();
    });
}

bool holdsWidgets(QWidget *container)
{
    return !container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
}

} // namespace

QStringList faultsUnder(QWidget *root)
{
    QStringList faults;
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(root) || !widget->isEnabled() || widget->window() != root->window())
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        if (!iface || iface->state().invisible)
            continue;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(widget); area && paintsItsContent(area, iface)) {
            int content = 0;
            for (int i = 0; i < iface->childCount(); ++i)
                if (QAccessibleInterface *child = iface->child(i); child && !qobject_cast<QWidget *>(child->object()))
                    ++content;
            if (content == 0)
                faults << describe(widget) + QStringLiteral(": its painted rows are not exposed");
        }
        checkRows(iface, widget, faults);
        const bool focusable = (widget->focusPolicy() & Qt::TabFocus) != 0;
        const bool pressable = iface->actionInterface() && !iface->actionInterface()->actionNames().isEmpty();
        if (!focusable && !pressable)
            continue;
        if (qobject_cast<QScrollBar *>(widget) || qobject_cast<QAbstractScrollArea *>(widget))
            continue;
        const QAccessible::Role role = iface->role();
        // A focus scope round other widgets (a dialog's body, the keyboard layer) is no control
        // itself; what it holds is looked at on its own.
        if (role == QAccessible::Client && holdsWidgets(widget))
            continue;
        // A line of text with links in it is read as its text.
        const bool linkedText = role == QAccessible::StaticText && qobject_cast<QLabel *>(widget);
        if (!interactiveRole(role) && !linkedText)
            faults << describe(widget) + QStringLiteral(": role %1").arg(int(role));
        else if (role != QAccessible::Dialog && role != QAccessible::Grouping
                 && iface->text(QAccessible::Name).trimmed().isEmpty() && role != QAccessible::EditableText)
            faults << describe(widget) + QStringLiteral(": no name");
        // A check box is a thing that toggles: a menu entry or a row that only shows it is the
        // chosen one is a button with its selected state.
        if (role == QAccessible::CheckBox && !qobject_cast<QCheckBox *>(widget)
            && !widget->inherits("theme::Switch") && !widget->inherits("overlay::SelectionControl"))
            faults << describe(widget) + QStringLiteral(": announced as a check box");
    }
    faults.removeDuplicates();
    return faults;
}

QStringList routeLocations(const QString &areaId, const QString &projectId)
{
    QStringList out;
    for (const navigation::RouteRow &row : navigation::routeRows()) {
        if (row.redirectTo || row.pattern == QStringLiteral("/chat"))
            continue;
        QString location = row.pattern;
        if (location.startsWith(QStringLiteral("/areas/")))
            location.replace(QStringLiteral(":id"), areaId);
        else if (location.startsWith(QStringLiteral("/projects/")))
            location.replace(QStringLiteral(":id"), projectId);
        else
            location.replace(QStringLiteral(":id"), QStringLiteral("today0"));
        location.replace(QStringLiteral(":date"), toolkit::time::todayLocalDate().toKey());
        location.replace(QStringLiteral(":slug"), QStringLiteral("getting-started"));
        out << location;
    }
    return out;
}

} // namespace accessibility_check
