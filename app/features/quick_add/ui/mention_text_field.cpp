/*
 * Keeps a text field's mentions, highlights and suggestion popup in step with its text. An edit
 * arrives in onTextChanged, which moves the mention spans, repaints, tells the owner and then
 * looks for a trigger at the caret; a caret move alone goes straight to that last step.
 * checkTrigger opens, updates or closes one card, and a choice there either takes the trigger out
 * of the text or replaces it with a mention. m_lastText and m_lastSelection must hold the state
 * before an edit until it has been read, while m_settingText and m_inserting mark the field's own
 * changes so they are not handled as typing.
 */
#include "app/features/quick_add/ui/mention_text_field.h"

#include "app/features/quick_add/ui/suggestion_cards.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/core/api/api_client_units.h"
#include "app/core/services/mention_text.h"
#include "app/features/organize/organize_module.h"
#include "app/features/search/search_module.h"
#include "app/features/tags/tags_module.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTimer>

namespace quick_add_ui {

namespace ts = toolkit::state;
using models::MentionTriggerKind;

namespace {

constexpr int kMentionWidth = 320;
constexpr int kPickerWidth = 280;
constexpr int kPriorityWidth = 240;
constexpr int kPopupGap = 8;
constexpr int kPickerOffset = 48;
constexpr int kTapSlop = 18;

} // namespace

// Applies formats given in offsets of the whole text. The document is its parent, so it is deleted
// with the document.
class MentionTextField::Highlighter final : public QSyntaxHighlighter {
public:
    explicit Highlighter(MentionTextField *field) : QSyntaxHighlighter(field->document()) {}

    void setRuns(QList<QTextLayout::FormatRange> runs)
    {
        m_runs = std::move(runs);
        rehighlight();
    }

protected:
    void highlightBlock(const QString &text) override
    {
        // Qt asks block by block, so each run is cut to the block and shifted to its start. In
        // "ab\ncdef" a run from 1 to 5 gives the first block (0 to 2) one character at 1, and the
        // second (3 to 7) two characters at 0.
        const int from = currentBlock().position();
        const int to = from + int(text.size());
        for (const QTextLayout::FormatRange &run : m_runs) {
            const int s = std::max(run.start, from);
            const int e = std::min(run.start + run.length, to);
            if (s < e)
                setFormat(s - from, e - s, run.format);
        }
    }

private:
    QList<QTextLayout::FormatRange> m_runs;
};

// The highlighter and the trigger search are made before the text signals are connected, because
// the handlers use both.
MentionTextField::MentionTextField(ts::Container &container, Settings settings, QWidget *parent)
    : MentionField(parent), m_container(container), m_settings(std::move(settings))
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setPlaceholderText(m_settings.hint);
    setFont(m_settings.style.font());
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without the margin the document's height is that of its lines, which updateHeight divides by
    // the line height.
    document()->setDocumentMargin(0);
    applyColors(parent ? parent : this);

    m_highlighter = new Highlighter(this);
    m_search = std::make_unique<mention_text::MentionTriggerController>(search::mentionSearchOf(container),
                                                                     m_settings.triggers);
    m_search->setListener([this] {
        // Search results matter to the "@" card alone. The other cards get their query through
        // checkTrigger.
        if (m_trigger && m_trigger->kind == MentionTriggerKind::at)
            refreshPopup();
    });
    connect(this, &QTextEdit::textChanged, this, &MentionTextField::onTextChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        // A move of its own; one that comes with an edit waits for the edit to be read.
        if (toPlainText() == m_lastText)
            m_lastSelection = selection();
        if (!m_settingText && !m_inserting)
            checkTrigger();
    });
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        if (toPlainText() == m_lastText)
            m_lastSelection = selection();
    });
    updateHeight();
}

MentionTextField::~MentionTextField()
{
    if (m_layer)
        m_layer->close();
}

pickers::MentionCard *MentionTextField::popup() const
{
    return m_layer ? qobject_cast<pickers::MentionCard *>(m_layer->card()) : nullptr;
}

int MentionTextField::lineHeight() const
{
    return QFontMetrics(font()).lineSpacing();
}

QSize MentionTextField::sizeHint() const
{
    return QSize(200, height());
}

QSize MentionTextField::minimumSizeHint() const
{
    return QSize(40, lineHeight() * m_settings.minLines);
}

// Grows the field with its text between the line limits, beyond which it scrolls. With a line
// height of 16, limits of 1 and 5 and seven lines of text, the height is 5 * 16 + 2 = 82.
void MentionTextField::updateHeight()
{
    const int lines = std::max(1, int(std::ceil(document()->size().height() / std::max(1, lineHeight()))));
    const int maxLines = m_settings.maxLines == 2 ? 2 : std::max(m_settings.maxLines, m_settings.minLines);
    const int shown = std::clamp(lines, m_settings.minLines, maxLines);
    const int h = shown * lineHeight() + 2;
    // resizeEvent calls this method, so setting the height only when it differs ends the cycle.
    if (h != height())
        setFixedHeight(h);
}

void MentionTextField::resizeEvent(QResizeEvent *event)
{
    // A new width wraps the text differently, so the height is worked out again, and the card is
    // placed after that because its position depends on the height.
    QTextEdit::resizeEvent(event);
    updateHeight();
    placePopup();
}

void MentionTextField::setText(const QString &text)
{
    // Setting the same text again would move the caret to the end, so an owner that echoes the
    // text back while the user types does no harm.
    if (text == toPlainText())
        return;
    // While this is set, onTextChanged neither shifts mentions, nor calls the owner, nor looks for
    // a trigger.
    m_settingText = true;
    setPlainText(text);
    moveCursor(QTextCursor::End);
    m_settingText = false;
    m_lastText = text;
    m_lastSelection = selection();
    restyle();
    updateHeight();
}

void MentionTextField::setContent(const QString &text, QList<mention_text::MentionSpan> mentions)
{
    // The mentions are stored first, so that the restyle inside setText already paints them at
    // their places in the new text. Text that has not changed is only repainted and keeps its
    // caret.
    m_mentions = std::move(mentions);
    if (text == toPlainText())
        restyle();
    else
        setText(text);
}

bool MentionTextField::mentionListOpen() const
{
    return m_layer && m_popupKind == PopupKind::mention;
}

void MentionTextField::setMentions(QList<mention_text::MentionSpan> mentions)
{
    m_mentions = std::move(mentions);
    restyle();
}

void MentionTextField::setHighlights(QList<TapHighlight> highlights)
{
    m_highlights = std::move(highlights);
    restyle();
}

// Changes the switches and the project for later triggers. An open card is not rebuilt here.
void MentionTextField::setTriggers(mention_text::TriggerSwitches triggers, std::optional<QString> sectionProjectId)
{
    m_settings.triggers = triggers;
    m_search->setSwitches(triggers);
    m_settings.sectionProjectId = std::move(sectionProjectId);
}

void MentionTextField::applyColors(const QWidget *themed)
{
    // setPalette sends a PaletteChange, which changeEvent answers by calling this method again.
    // The flag stops that recursion.
    if (m_applyingColors)
        return;
    m_applyingColors = true;
    QPalette palette = this->palette();
    const theme::AppColors colors = theme::appColorsOf(themed);
    palette.setColor(QPalette::Text, m_settings.style.color.isValid() ? m_settings.style.color : colors.text);
    palette.setColor(QPalette::PlaceholderText, colors.textMuted);
    setPalette(palette);
    m_applyingColors = false;
}

void MentionTextField::showEvent(QShowEvent *event)
{
    MentionField::showEvent(event);
    // Made before it stood in the window, it takes the theme of where it stands now.
    applyColors(this);
}

void MentionTextField::changeEvent(QEvent *event)
{
    MentionField::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyColors(this);
}

// Merges tap highlights and mentions into one list of runs and replaces the previous one. Runs
// without any format property are left out, and when there is no painting at all the empty list
// clears the old formats.
void MentionTextField::restyle()
{
    QList<mention_text::HighlightRange> ranges;
    for (const TapHighlight &h : m_highlights)
        ranges.append({h.start, h.end, h.color, {}});
    const std::optional<mention_text::MentionPainting> painting = mention_text::paintMentionText(
        toPlainText(), m_mentions, ranges, QTextCharFormat(), theme::appColorsOf(this).text);
    QList<QTextLayout::FormatRange> runs;
    if (painting)
        for (const QTextLayout::FormatRange &run : painting->runs)
            if (run.format.properties().size() > 0)
                runs.append(run);
    m_highlighter->setRuns(std::move(runs));
}

mention_text::TextSelection MentionTextField::selection() const
{
    const QTextCursor cursor = textCursor();
    return {cursor.anchor(), cursor.position()};
}

void MentionTextField::followEdit(const QString &text)
{
    // The edit as the texts and the selections before and after it tell it: mentions behind it
    // move, one it touches is gone.
    const mention_text::EditRange edit = mention_text::editRangeOf(m_lastText, text, m_lastSelection, selection());
    QList<mention_text::MentionSpan> next = mention_text::spansAfterEdit(m_mentions, edit);
    if (next == m_mentions)
        return;
    m_mentions = std::move(next);
    // The owner hears before the text's change, which may hand the mentions back.
    if (m_settings.onMentionsChanged)
        m_settings.onMentionsChanged(m_mentions);
}

void MentionTextField::onTextChanged()
{
    const QString text = toPlainText();
    // The signal can also come without new text, for example when only formats change, and such a
    // call must not count as an edit.
    if (text == m_lastText)
        return;
    // The order matters here: followEdit compares with the old text and selection, so both are
    // overwritten only afterwards, and restyle then paints the moved mentions.
    if (!m_settingText)
        followEdit(text);
    m_lastText = text;
    m_lastSelection = selection();
    updateHeight();
    restyle();
    if (m_settingText)
        return;
    if (m_settings.onChanged)
        m_settings.onChanged(text);
    checkTrigger();
}

// Decides which card belongs to the caret's place, if any. It runs after edits and after caret
// moves, so walking out of a trigger closes its card just as deleting it does.
void MentionTextField::checkTrigger()
{
    const std::optional<mention_text::ActiveTrigger> trigger = m_search->update(toPlainText(), textCursor().position());
    if (!trigger) {
        // Leaving the trigger also forgets a dismissal, so returning to the same place can open
        // the card again.
        m_dismissed.reset();
        m_trigger.reset();
        closePopup();
        return;
    }
    for (const mention_text::MentionSpan &m : m_mentions)
        if (m.start == trigger->start && m.matchesText(toPlainText())) {
            m_trigger.reset();
            m_search->clear();
            closePopup();
            return;
        }
    const PopupKind kind = [&] {
        switch (trigger->kind) {
        case MentionTriggerKind::at: return PopupKind::mention;
        case MentionTriggerKind::hash: return PopupKind::tag;
        case MentionTriggerKind::priority: return PopupKind::priority;
        case MentionTriggerKind::location: return PopupKind::location;
        case MentionTriggerKind::section: return PopupKind::section;
        }
        return PopupKind::none;
    }();
    // A card closed by the user stays closed while the same trigger is being typed. After "@an" at
    // offset 5 is dismissed, "@ann" still starts at 5 and opens nothing, but a trigger at another
    // offset or of another kind does.
    if (m_dismissed && m_dismissed->first == kind && m_dismissed->second == trigger->start) {
        m_search->clear();
        return;
    }
    m_dismissed.reset();
    m_trigger = trigger;
    if (kind == PopupKind::mention) {
        // A card of another kind has to go first, because refreshPopup only updates a layer that
        // is already open and does not swap its card.
        if (m_popupKind != kind)
            closePopup();
        refreshPopup();
        return;
    }
    // A picker opens only when the owner has a callback for its choice. Otherwise the typed
    // characters stay plain text.
    const bool hasCallback = (kind == PopupKind::tag && m_settings.onTagPicked)
                             || (kind == PopupKind::priority && m_settings.onPriorityPicked)
                             || (kind == PopupKind::location && m_settings.onLocationPicked)
                             || (kind == PopupKind::section && m_settings.onSectionPicked);
    if (!hasCallback) {
        closePopup();
        return;
    }
    if (m_popupKind != kind)
        closePopup();
    m_popupKind = kind;
    refreshPopup();
}

namespace {

// What a card's choice does: the trigger leaves the text, then the owner hears of it.
template <typename Pick>
auto afterTrigger(QPointer<MentionTextField> field, Pick pick)
{
    return [field, pick](const auto &value) {
        // The guarded pointer turns a choice that arrives after the field is gone into a no-op.
        if (field)
            pick(*field, value);
    };
}

} // namespace

// Choosing a tag and creating one share a path. A new tag reaches the owner with nothing but its
// trimmed name filled in, and in both cases the trigger is out of the text before the owner hears.
tags::TagSuggestionList::Inputs MentionTextField::tagInputs(const QString &query)
{
    const auto picked = [self = QPointer<MentionTextField>(this)](const models::Tag &tag) {
        if (!self)
            return;
        self->removeTrigger();
        if (self->m_settings.onTagPicked)
            self->m_settings.onTagPicked(tag);
    };
    return {query, picked,
            [picked](const QString &name) {
                models::Tag fresh;
                fresh.name = name.trimmed();
                picked(fresh);
            },
            m_hook};
}

pickers::PrioritySuggestionList::Inputs MentionTextField::priorityInputs(const QString &query)
{
    return {query, afterTrigger(this, [](MentionTextField &field, models::TaskPriority priority) {
                field.removeTrigger();
                if (field.m_settings.onPriorityPicked)
                    field.m_settings.onPriorityPicked(priority);
            }),
            m_hook};
}

organize::DestinationSuggestionList::Inputs MentionTextField::placeInputs(const QString &query)
{
    return {query, afterTrigger(this, [](MentionTextField &field, const models::MoveDestination &where) {
                field.removeTrigger();
                if (field.m_settings.onLocationPicked)
                    field.m_settings.onLocationPicked(where.areaId, where.projectId);
            }),
            m_hook};
}

organize::SectionSuggestionList::Inputs MentionTextField::sectionInputs(const QString &query)
{
    return {query, m_settings.sectionProjectId,
            afterTrigger(this, [](MentionTextField &field, const std::optional<models::Section> &section) {
                field.removeTrigger();
                // A choice without a section is passed on as an empty id, so the owner is called
                // either way.
                if (field.m_settings.onSectionPicked)
                    field.m_settings.onSectionPicked(section ? std::optional<QString>(section->id) : std::nullopt);
            }),
            m_hook};
}

pickers::MentionPopupInputs MentionTextField::mentionInputs()
{
    return {m_search->suggestions(), m_search->loading(), m_search->selectedIndex(),
            afterTrigger(this, [](MentionTextField &field, const models::SearchResult &item) {
                field.insertMention(item);
            }),
            280};
}

// Makes the card for a kind and wires its keys. The four pickers receive m_hook with their inputs,
// while for mentions the field fills the hook itself, since the search holds the selection.
pickers::MentionCard *MentionTextField::createCard(PopupKind kind, const QString &query)
{
    switch (kind) {
    case PopupKind::mention: {
        // The search keeps the hits and the highlight; the popup shows them.
        const QPointer<MentionTextField> self(this);
        m_hook->arrowUp = [self] {
            if (self)
                self->m_search->selectPrevious();
        };
        m_hook->arrowDown = [self] {
            if (self)
                self->m_search->selectNext();
        };
        m_hook->enter = [self] {
            // While a search runs the older hits are hidden, so none of them is chosen.
            if (!self || self->m_search->loading())
                return;
            const QList<models::SearchResult> &found = self->m_search->suggestions();
            const int selected = self->m_search->selectedIndex();
            if (selected >= 0 && selected < found.size())
                self->insertMention(models::SearchResult(found.at(selected)));
        };
        return new pickers::MentionPopup(mentionInputs());
    }
    case PopupKind::tag: return new tags::TagSuggestionList(m_container, tagInputs(query));
    case PopupKind::priority: return new PrioritySuggestionCard(priorityInputs(query));
    case PopupKind::location: return new organize::DestinationSuggestionList(m_container, placeInputs(query));
    case PopupKind::section: return new organize::SectionSuggestionList(m_container, sectionInputs(query));
    case PopupKind::none: break;
    }
    return nullptr;
}

void MentionTextField::updateCard(const QString &query)
{
    // Without a layer the card is null, every cast fails and nothing happens. The priority card
    // takes just the query; the others get fresh inputs.
    QWidget *card = m_layer ? m_layer->card() : nullptr;
    if (auto *mentions = qobject_cast<pickers::MentionPopup *>(card))
        mentions->setInputs(mentionInputs());
    else if (auto *tagCard = qobject_cast<tags::TagSuggestionList *>(card))
        tagCard->setInputs(tagInputs(query));
    else if (auto *priorities = qobject_cast<PrioritySuggestionCard *>(card))
        priorities->setQuery(query);
    else if (auto *places = qobject_cast<organize::DestinationSuggestionList *>(card))
        places->setInputs(placeInputs(query));
    else if (auto *sections = qobject_cast<organize::SectionSuggestionList *>(card))
        sections->setInputs(sectionInputs(query));
}

void MentionTextField::refreshPopup()
{
    QWidget *top = window();
    // A field that is its own window has no surrounding window to show a card in.
    if (!top || top == this)
        return;
    if (m_trigger && m_trigger->kind == MentionTriggerKind::at)
        m_popupKind = PopupKind::mention;
    if (m_popupKind == PopupKind::none)
        return;
    const QString query = m_trigger ? m_trigger->query : QString();
    if (m_layer) {
        updateCard(query);
    } else {
        pickers::MentionCard *card = createCard(m_popupKind, query);
        const QPointer<MentionTextField> self(this);
        m_layer = pickers::MentionCardLayer::open(this, card, [self] {
            if (self)
                self->dismissPopup();
        });
        // When no layer opened, the card is still the field's to delete. m_popupKind stays set, so
        // a later call tries again.
        if (!m_layer) {
            delete card;
            return;
        }
    }
    placePopup();
}

void MentionTextField::placePopup()
{
    if (!m_layer || m_popupKind == PopupKind::none)
        return;
    if (m_popupKind == PopupKind::mention) {
        // A window of at least 360 px gives the mention card its full 320 px. A narrower one
        // leaves 32 px free, so 340 px gives 308.
        const int windowWidth = m_layer->width();
        if (m_settings.popupAnchor) {
            m_layer->placeAbove(m_settings.popupAnchor, windowWidth >= 360 ? kMentionWidth : windowWidth - 32,
                                kPopupGap);
            return;
        }
        // Under the field; above it when the window has no room below.
        m_layer->placeBelow(this, height() + kPopupGap, windowWidth >= 360 ? kMentionWidth : windowWidth - 32,
                            kPopupGap);
        return;
    }
    // Pickers start a fixed distance below the field's top, whatever its height, whereas the
    // mention card follows the height.
    m_layer->placeBelow(this, kPickerOffset, m_popupKind == PopupKind::priority ? kPriorityWidth : kPickerWidth);
}

void MentionTextField::closePopup()
{
    m_popupKind = PopupKind::none;
    // The slots of a closed card must not run.
    *m_hook = {};
    if (m_layer)
        m_layer->close();
    m_layer = nullptr;
}

void MentionTextField::dismissPopup()
{
    // The kind and start are noted before closePopup resets the kind. checkTrigger compares with
    // them to keep this card closed.
    if (m_trigger && m_popupKind != PopupKind::none)
        m_dismissed = std::make_pair(m_popupKind, m_trigger->start);
    m_search->clear();
    closePopup();
}

// Deletes the trigger character and its query: in "Buy #mi" with the trigger at 4, offsets 4 to 7
// go and "Buy " stays. The deletion is an ordinary edit, so mentions shift and the owner's
// onChanged runs before the pick is reported.
void MentionTextField::removeTrigger()
{
    if (!m_trigger)
        return;
    // A copy is needed, as the deletion runs checkTrigger, which can reset m_trigger. The two min
    // calls keep the range inside the text if it has become shorter.
    const mention_text::ActiveTrigger trigger = *m_trigger;
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::min(int(toPlainText().size()), trigger.start));
    cursor.setPosition(std::min(int(toPlainText().size()), trigger.start + 1 + int(trigger.query.size())),
                       QTextCursor::KeepAnchor);
    m_inserting = true;
    cursor.removeSelectedText();
    setTextCursor(cursor);
    m_inserting = false;
    m_trigger.reset();
    closePopup();
}

// Replaces the typed trigger with "@" and the name, or the alias that matched. In "Call @an now"
// the trigger covers 5 to 8; choosing "Anna" inserts five characters for three, so later mentions
// move by 2 and the new span is 5 to 10.
void MentionTextField::insertMention(const models::SearchResult &item)
{
    m_inserting = true;
    if (!m_trigger) {
        m_inserting = false;
        return;
    }
    const QString name = services::mentionPlainText(item.matchedAlias.value_or(item.name));
    const QString inserted = QLatin1Char('@') + name;
    const QString text = toPlainText();
    const int start = m_trigger->start;
    const int end = std::min(int(text.size()), start + 1 + int(m_trigger->query.size()));
    const int change = int(inserted.size()) - (end - start);
    QList<mention_text::MentionSpan> next;
    for (mention_text::MentionSpan m : m_mentions) {
        // A mention that overlaps the replaced range is dropped. Ranges are half open, so one that
        // starts exactly at the end is kept and moved.
        if (m.start < end && start < m.end)
            continue;
        if (m.start >= end) {
            m.start += change;
            m.end += change;
        }
        next.append(m);
    }
    mention_text::MentionSpan span;
    span.entityId = item.id;
    span.entityType = item.entityType;
    span.title = name;
    span.start = start;
    span.end = start + inserted.size();
    span.form = mention_text::MentionTriggerType::at;
    next.append(span);
    // The new span was appended last, so sorting restores the order by position.
    std::sort(next.begin(), next.end(), [](const auto &a, const auto &b) { return a.start < b.start; });
    replaceText(text.left(start) + inserted + text.mid(end), int(span.end), std::move(next));
    m_trigger.reset();
    m_search->clear();
    closePopup();
    const QPointer<MentionTextField> self(this);
    // m_inserting stays set for 50 ms, so a loss of focus in that time does not start closing
    // things and caret moves do not look for a trigger. The field then takes the focus back,
    // unless it has been hidden meanwhile.
    QTimer::singleShot(50, this, [self] {
        if (!self)
            return;
        self->m_inserting = false;
        if (self->isVisible())
            self->setFocus();
    });
}

// Sets text, caret and mentions as one change. The spans must already fit the new text, since
// m_settingText keeps onTextChanged from shifting them, and for the same reason the owner's
// callbacks are called by hand at the end.
void MentionTextField::replaceText(const QString &text, int caret, QList<mention_text::MentionSpan> mentions)
{
    m_settingText = true;
    setPlainText(text);
    QTextCursor cursor = textCursor();
    cursor.setPosition(caret);
    setTextCursor(cursor);
    m_settingText = false;
    m_lastText = text;
    m_lastSelection = selection();
    m_mentions = std::move(mentions);
    restyle();
    updateHeight();
    // The mentions first: the owner's answer to the text change shows them.
    if (m_settings.onMentionsChanged)
        m_settings.onMentionsChanged(m_mentions);
    if (m_settings.onChanged)
        m_settings.onChanged(text);
}

// Backspace at the end of a mention or inside it removes it as a whole. With "Hi @Anna" and the
// span 3 to 8, a caret from 4 to 8 leaves "Hi " with the caret at 3; a caret at 3 stands before
// the mention and deletes normally. A selection is left to the usual handling too.
bool MentionTextField::deleteWholeMention()
{
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    const int e = cursor.position();
    const QString text = toPlainText();
    for (qsizetype i = 0; i < m_mentions.size(); ++i) {
        const mention_text::MentionSpan m = m_mentions[i];
        // A span whose text no longer matches is not treated as a mention, so Backspace then takes
        // one character.
        if (!(e > 0 && m.start < e && e <= m.end && m.matchesText(text)))
            continue;
        const int length = int(m.end - m.start);
        QList<mention_text::MentionSpan> next;
        for (qsizetype j = 0; j < m_mentions.size(); ++j) {
            if (j == i)
                continue;
            mention_text::MentionSpan other = m_mentions[j];
            // Mentions behind the removed one move left by its length, here before replaceText
            // hands them to the owner.
            if (other.start >= m.end) {
                other.start -= length;
                other.end -= length;
            }
            next.append(other);
        }
        replaceText(text.left(m.start) + text.mid(m.end), int(m.start), std::move(next));
        // replaceText does not look for triggers, so the place the caret lands on is checked here.
        checkTrigger();
        return true;
    }
    return false;
}

// The order of the tests decides who gets a key: whole-mention deletion, Shift+Enter, the open
// card, then the owner, and last the text edit itself. An accepted event stops here, while an
// ignored one goes on to the parent widget.
void MentionTextField::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool cardOpen = m_layer && m_popupKind != PopupKind::none;
    const bool picker = cardOpen && m_popupKind != PopupKind::mention;
    // With a picker open, Backspace edits its query instead.
    if (key == Qt::Key_Backspace && !picker && deleteWholeMention()) {
        event->accept();
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ShiftModifier) && !m_trigger && !picker
        && m_settings.onShiftEnter) {
        m_settings.onShiftEnter();
        event->accept();
        return;
    }
    if (cardOpen) {
        // A mention's Enter with nothing found falls through to the field (a submit).
        const bool mentionWithoutRows = m_popupKind == PopupKind::mention && m_search->suggestions().isEmpty();
        if (!(enter && mentionWithoutRows) && pickers::forwardMentionKey(*m_hook, event)) {
            event->accept();
            return;
        }
        if (key == Qt::Key_Tab && !mentionWithoutRows && m_hook->enter) {
            // Run from a copy, because choosing closes the popup and that clears m_hook, which
            // would destroy the function while it runs.
            const std::function<void()> choose = m_hook->enter;
            choose();
            event->accept();
            return;
        }
        // The first Escape closes just the card. With no card open the key is ignored further
        // down, so a second one reaches the composer.
        if (key == Qt::Key_Escape) {
            dismissPopup();
            event->accept();
            return;
        }
    }
    if (enter && (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        // Ctrl+Enter belongs to the owner (the composer's submit).
        event->ignore();
        return;
    }
    if (enter && (m_settings.maxLines == 2 || m_settings.enterSubmits) && !(event->modifiers() & Qt::ShiftModifier)) {
        if (m_settings.onSubmitted)
            m_settings.onSubmitted(toPlainText());
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        // Left to the composer and its surface.
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void MentionTextField::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_highlights.isEmpty())
        m_pressAt = event->position().toPoint();
    QTextEdit::mousePressEvent(event);
}

void MentionTextField::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    // Taking the value out also clears it, so each press counts for one release at most. Presses
    // are recorded only while there are highlights.
    const std::optional<QPoint> pressed = std::exchange(m_pressAt, std::nullopt);
    if (!pressed || event->button() != Qt::LeftButton)
        return;
    const QPoint released = event->position().toPoint();
    // Moving further than the slop makes it a drag or a selection, not a tap: 10 px across and 9
    // down add up to 19 and are over the limit of 18.
    if ((released - *pressed).manhattanLength() > kTapSlop
        || std::hypot(double(released.x() - pressed->x()), double(released.y() - pressed->y())) > kTapSlop)
        return;
    const int offset = cursorForPosition(released).position();
    for (const TapHighlight &h : m_highlights)
        if (h.start < offset && offset < h.end) {
            if (h.action)
                h.action();
            return;
        }
}

void MentionTextField::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (m_inserting)
        return;
    const QPointer<MentionTextField> self(this);
    // The delay gives the focus time to come back, for instance after a click in the card. The
    // popup closes only if the field is still visible and without focus, and no insertion is under
    // way.
    QTimer::singleShot(50, this, [self] {
        if (self && self->isVisible() && !self->hasFocus() && !self->m_inserting)
            self->closePopup();
    });
}

} // namespace quick_add_ui
