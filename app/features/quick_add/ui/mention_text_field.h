#pragma once
// A text field for short texts that may name other items. "@" opens a list of matching items and
// inserts the chosen one as "@" and its name, kept as a mention; "#", "!", "/" and ">" (when
// switched on) open the cards of tags, priorities, places and sections whose pick goes to the
// owner and whose typed trigger is removed. The cards sit on the window's mention-card layer and
// get the arrow keys and Enter through a KeyboardNavigationHook; the field keeps the focus. It
// also draws the owner's highlighted ranges and reports a click inside one.

#include "app/components/mention_text/state/mention_edits.h"
#include "app/components/mention_text/state/mention_markup.h"
#include "app/components/mention_text/state/mention_trigger_controller.h"
#include "app/components/mention_text/ui/mention_field.h"
#include "app/components/pickers/ui/mention_popup.h"
#include "app/components/pickers/ui/priority_suggestion_list.h"
#include "app/components/theme/state/text_style.h"
#include "app/features/organize/organize_module.h"
#include "app/features/tags/tags_module.h"
#include "app/models/enums/task_priority.h"
#include "app/models/tag.h"
#include "toolkit/state/state.h"

#include <QPointer>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace quick_add_ui {

struct TapHighlight {
    int start = 0;
    int end = 0;
    QColor color;
    std::function<void()> action;
};

enum class PopupKind { none, mention, tag, priority, location, section };

class MentionTextField final : public mention_text::MentionField {
    Q_OBJECT
public:
    struct Settings {
        QString hint;
        theme::TextStyle style;
        // 2: one line of input that wraps to two, Enter submits; otherwise multi-line.
        int maxLines = 2;
        int minLines = 1;
        // Enter submits at any height too (Shift+Enter breaks the line).
        bool enterSubmits = false;
        // The "@" list stands 8 px above this widget; none: under the field.
        QPointer<QWidget> popupAnchor;
        mention_text::TriggerSwitches triggers;
        std::optional<QString> sectionProjectId;
        std::function<void(const QString &)> onChanged;
        std::function<void(const QString &)> onSubmitted;
        std::function<void()> onShiftEnter;
        std::function<void(const QList<mention_text::MentionSpan> &)> onMentionsChanged;
        std::function<void(const models::Tag &)> onTagPicked;
        std::function<void(models::TaskPriority)> onPriorityPicked;
        std::function<void(std::optional<QString>, std::optional<QString>)> onLocationPicked;
        std::function<void(std::optional<QString>)> onSectionPicked;
    };

    MentionTextField(toolkit::state::Container &container, Settings settings, QWidget *parent = nullptr);
    ~MentionTextField() override;

    // The owner's text; nothing happens when it is already the field's.
    void setText(const QString &text) override;
    void setContent(const QString &text, QList<mention_text::MentionSpan> mentions) override;
    [[nodiscard]] QList<mention_text::MentionSpan> mentionSpans() const override { return m_mentions; }
    [[nodiscard]] bool mentionListOpen() const override;
    void setMentions(QList<mention_text::MentionSpan> mentions);
    [[nodiscard]] const QList<mention_text::MentionSpan> &mentions() const { return m_mentions; }
    void setHighlights(QList<TapHighlight> highlights);
    void setTriggers(mention_text::TriggerSwitches triggers, std::optional<QString> sectionProjectId);
    void setHint(const QString &hint) { setPlaceholderText(hint); }

    [[nodiscard]] PopupKind popupKind() const { return m_popupKind; }
    // The open card, null when none is.
    [[nodiscard]] pickers::MentionCard *popup() const;
    // The mention search behind "@" (for its results).
    [[nodiscard]] mention_text::MentionTriggerController &mentionSearch() { return *m_search; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class Highlighter;

    void onTextChanged();
    [[nodiscard]] mention_text::TextSelection selection() const;
    void followEdit(const QString &text);
    void checkTrigger();
    void closePopup();
    void dismissPopup();
    void refreshPopup();
    void placePopup();
    void insertMention(const models::SearchResult &item);
    // Takes the trigger and its query out of the text before a card's choice goes to the owner.
    void removeTrigger();
    [[nodiscard]] pickers::MentionCard *createCard(PopupKind kind, const QString &query);
    [[nodiscard]] pickers::MentionPopupInputs mentionInputs();
    [[nodiscard]] tags::TagSuggestionList::Inputs tagInputs(const QString &query);
    [[nodiscard]] pickers::PrioritySuggestionList::Inputs priorityInputs(const QString &query);
    [[nodiscard]] organize::DestinationSuggestionList::Inputs placeInputs(const QString &query);
    [[nodiscard]] organize::SectionSuggestionList::Inputs sectionInputs(const QString &query);
    void updateCard(const QString &query);
    bool deleteWholeMention();
    // The field's own edit: text, caret and mentions at once, then the owner is told.
    void replaceText(const QString &text, int caret, QList<mention_text::MentionSpan> mentions);
    void restyle();
    void applyColors(const QWidget *themed);
    void updateHeight();
    [[nodiscard]] int lineHeight() const;

    toolkit::state::Container &m_container;
    Settings m_settings;
    QList<mention_text::MentionSpan> m_mentions;
    QList<TapHighlight> m_highlights;
    Highlighter *m_highlighter = nullptr;
    std::unique_ptr<mention_text::MentionTriggerController> m_search;
    pickers::KeyboardNavigationHookPtr m_hook = std::make_shared<pickers::KeyboardNavigationHook>();
    QPointer<pickers::MentionCardLayer> m_layer;
    PopupKind m_popupKind = PopupKind::none;
    std::optional<mention_text::ActiveTrigger> m_trigger;
    std::optional<std::pair<PopupKind, int>> m_dismissed;
    bool m_inserting = false;
    bool m_settingText = false;
    bool m_applyingColors = false;
    QString m_lastText;
    mention_text::TextSelection m_lastSelection{0, 0};
    std::optional<QPoint> m_pressAt;
};

} // namespace quick_add_ui
