#pragma once
// A multi-line field that takes "@" mentions, for the pages of features the quick add stands
// above (people, organizations). The quick add, which owns the field, registers how to make one
// at start-up; until it has, a plain field of the same face stands in.

#include "app/components/theme/state/text_style.h"
#include "toolkit/state/state.h"

#include <QTextEdit>

#include <functional>

namespace mention_text {

struct MentionFieldSettings {
    QString hint;
    theme::TextStyle style;
    int minLines = 1;
    int maxLines = 8;
    // What the user typed; a text set with `setText` never calls it.
    std::function<void(const QString &)> onChanged;
};

class MentionField : public QTextEdit {
public:
    using QTextEdit::QTextEdit;
    [[nodiscard]] QString text() const { return toPlainText(); }
    // The owner's text; nothing happens when it is already the field's.
    virtual void setText(const QString &text) = 0;
};

using MentionFieldMaker =
    std::function<MentionField *(toolkit::state::Container &, MentionFieldSettings, QWidget *parent)>;

void registerMentionFieldMaker(MentionFieldMaker maker);
[[nodiscard]] MentionField *makeMentionField(toolkit::state::Container &container, MentionFieldSettings settings,
                                             QWidget *parent = nullptr);

} // namespace mention_text
