#pragma once
// Text put into an editor's document as a person typing it would leave it: a paragraph a line,
// in one transaction through the controller, as the block editor applies its edits.

#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/state/unified_editor_controller.h"

#include <QStringList>

namespace testing_support {

inline void typeIntoEditor(editor::UnifiedEditorController &controller, const QString &text)
{
    using editor::document::Operation;
    editor::document::Transaction transaction;
    transaction.reason = QStringLiteral("typing");
    const auto blocks = int(controller.state().document().page().children.size());
    if (blocks > 0)
        transaction.add(Operation::deleteNodes({0}, blocks));
    editor::document::NodeList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines.push_back(editor::document::paragraphNode(editor::document::Delta(line)));
    transaction.add(Operation::insertNodes({0}, std::move(lines)));
    controller.apply(std::move(transaction));
}

} // namespace testing_support
