#pragma once
// The note page's pure rules: the facts line's word count, the text a copied note becomes, the
// block a mention reveals, and the entries of the note menu.

#include "app/features/editor/editor_module.h"
#include "app/models/note.h"

#include <QList>
#include <QString>

#include <optional>

namespace note_detail {

// "1 word", "12 words"; empty for none.
[[nodiscard]] QString wordCountText(int count);

// "# " and the title, an empty line, then the markdown; either left out when empty.
[[nodiscard]] QString noteCopyText(const QString &title, const QString &markdown);

// The first top-level block that mentions `mentionId` (a mention run, or the id in its text);
// else, with a name, the first whose text or mention or tag names hold it, case ignored.
[[nodiscard]] std::optional<int> mentionedBlockIndex(const editor::document::Document &document,
                                                     const QString &mentionId, const QString &mentionName);

enum class MenuTone { normal, muted, destructive };

struct NoteMenuEntry {
    QString key;   // what choosing it answers
    QString label;
    char32_t glyph = 0;
    MenuTone tone = MenuTone::normal;
    bool dividerBefore = false;
    bool active = false; // pinned, a favourite: drawn in its state's colour
};

struct NoteMenuInput {
    models::Note note;
    bool headerEntries = false; // the page is too narrow for its header buttons
    bool wide = false;          // the document's page width
    bool favorite = false;
    bool graphAvailable = false;
};

[[nodiscard]] QList<NoteMenuEntry> noteMenuEntries(const NoteMenuInput &input);

} // namespace note_detail
