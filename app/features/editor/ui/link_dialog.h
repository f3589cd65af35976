#pragma once
// The dialog in which a link is typed or changed, and what its answer does to a range.

#include "app/features/editor/state/clipboard/editor_links.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

namespace editor {

class BlockEditorView;

// "Add Link" without a link, "Edit Link" with one: the field, its error, Remove (with a link),
// Cancel and Apply.
class LinkDialog final : public QWidget {
public:
    explicit LinkDialog(std::optional<QString> link, QWidget *parent = nullptr);
    // Called with the answer: none cancelled, empty text removes, other text is the link.
    std::function<void(std::optional<QString>)> onDone;
    void submit();
    [[nodiscard]] QString errorText() const;
};

// Nothing: cancelled; empty text: remove the link; other text: the normalised link to set.
QCoro::Task<std::optional<QString>> showLinkDialog(QWidget *context, std::optional<QString> link);
// Sets (or, for empty text, removes) "href" over the range, in one transaction.
void applyLinkAnswer(BlockEditorView &editor, const document::Path &block, clipboard::LinkRange range,
                     const QString &answer);
// The toolbar's "Add link": the dialog for the selection, its answer applied to it.
QCoro::Task<> addLinkToSelection(BlockEditorView *editor);

} // namespace editor
