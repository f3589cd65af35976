#pragma once
// What a screen reader finds under a window: every control a person can tab to or press with
// its role and name, the rows of painted lists exposed one by one, and no false check boxes.
// The shell's test and the flows walk the screens with it.

#include <QString>
#include <QStringList>

class QWidget;

namespace accessibility_check {

// One line per fault under `root` (in its window): "<widget path>: no name", ": role 42",
// ": its painted rows are not exposed", ": announced as a check box".
[[nodiscard]] QStringList faultsUnder(QWidget *root);

// Every route of the route table but redirects and the chat, its parameters filled with the
// area, the project, today and the getting-started article.
[[nodiscard]] QStringList routeLocations(const QString &areaId, const QString &projectId);

} // namespace accessibility_check
