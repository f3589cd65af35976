#pragma once
// A picture pasted from the clipboard, uploaded as an attachment of the item and put into the
// text where the selection ends.

#include "app/features/editor/ui/editor_images.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace editor {

// Never fails: a failure is logged ("EditorPasteHandler: clipboard image paste failed: ").
QCoro::Task<> pasteClipboardImage(ImageTarget target, QByteArray bytes, QString fileName);

} // namespace editor
