#pragma once
// A multi-line field that takes "@" mentions, for the features the quick add cannot be reached
// from (people, organizations, the assistant's chat). The quick add, which owns the field,
// registers how to make one at start-up; until it has, a plain field of the same face stands in.

#include "app/components/mention_text/state/mention_painting.h"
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
    // Enter without Shift; none: Enter breaks the line.
    std::function<void()> onSubmitted;
    // The mentions after each change of them; called before the text's change.
    std::function<void(const QList<MentionSpan> &)> onMentionsChanged;
    // The mention list stands 8 px above this widget's top left; none: under the field.
    QWidget *popupAnchor = nullptr;
};

class MentionField : public QTextEdit {
public:
    using QTextEdit::QTextEdit;
    [[nodiscard]] QString text() const { return toPlainText(); }
    // The owner's text; nothing happens when it is already the field's.
    virtual void setText(const QString &text) = 0;
    // The owner's text and its mentions at once, the caret at the end.
    virtual void setContent(const QString &text, QList<MentionSpan> mentions) = 0;
    [[nodiscard]] virtual QList<MentionSpan> mentionSpans() const = 0;
    // While the "@" list shows (Enter then belongs to it).
    [[nodiscard]] virtual bool mentionListOpen() const = 0;
};

using MentionFieldMaker =
    std::function<MentionField *(toolkit::state::Container &, MentionFieldSettings, QWidget *parent)>;

void registerMentionFieldMaker(MentionFieldMaker maker);
[[nodiscard]] MentionField *makeMentionField(toolkit::state::Container &container, MentionFieldSettings settings,
                                             QWidget *parent = nullptr);

} // namespace mention_text
