#pragma once
// The chips the block editor draws over a token run's one U+FFFC: a mention, a tag or a
// priority, each a tinted box with a label, a description for screen readers (and a tooltip for
// a mention) and, for a mention, the item a tap opens.

#include "app/components/mention_text/state/mention_painting.h"
#include "toolkit/json/json.h"

#include <QColor>
#include <QString>

#include <optional>

namespace theme {
struct AppColors;
}

namespace editor {

struct InlineChip {
    int offset = 0; // the model's one U+FFFC the chip stands for
    QString label;
    QColor color;
    QString description;
    bool hasTooltip = false;
    std::optional<mention_text::MentionSpan> mention;
};

// A run's chip by its attributes, tried in the order mention, tag, priority; none for any other
// run (a link is drawn by its format). A token value that is not an object is ordinary text.
[[nodiscard]] std::optional<InlineChip> decorateTextRun(const toolkit::json::Json &attributes, int offset,
                                                        const theme::AppColors &colors);

} // namespace editor
