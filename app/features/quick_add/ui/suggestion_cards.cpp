#include "app/features/quick_add/ui/suggestion_cards.h"

#include "app/features/quick_add/state/mention_trigger.h"
#include "app/features/quick_add/ui/composer_glyphs.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/mention_text.h"

#include <QPainter>

namespace quick_add_ui {

namespace {

constexpr char32_t kMentionGlyph = 0xE081; // alternate_email
constexpr qreal kInset = 6;                // rows sit inside the card's rounded corners
constexpr qreal kPadding = 12;             // inner space of a row
constexpr int kMinimumHeight = 120;

// The highlighted or hovered row's ground; the text's style for its state.
theme::TextStyle paintRowGround(QPainter &p, const QRectF &box, const pickers::PickerRowState &state,
                                const theme::AppColors &colors)
{
    if (state.highlighted || state.hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(state.highlighted ? colors.backgroundSunken : pickers::withAlpha(colors.text, 0.03));
        p.drawRoundedRect(box, 8, 8);
    }
    return theme::TextStyle{14, state.highlighted ? 700 : 400, 0, 1.3, colors.text};
}

} // namespace

MentionSuggestionList::MentionSuggestionList(quick_add::MentionSearch &search,
                                             std::function<void(const models::SearchResult &)> onSelected,
                                             pickers::KeyboardNavigationHookPtr hook, QWidget *parent)
    : pickers::MentionCard({kMentionGlyph, QStringLiteral("Mention"), 240, 320, 280, QStringLiteral("results")}, {},
                           parent),
      m_search(search), m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("mentionSuggestionList"));
    list()->setPainter([this](QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) {
        paintRow(p, rect, state);
    });
    if (hook) {
        // The search keeps the selection; the card shows it.
        const QPointer<MentionSuggestionList> self(this);
        hook->arrowUp = [self] {
            if (self)
                self->m_search.selectPrevious();
        };
        hook->arrowDown = [self] {
            if (self)
                self->m_search.selectNext();
        };
        hook->enter = [self] {
            if (self && self->m_search.selectedIndex() < self->mentionRowCount())
                self->chooseRow(self->m_search.selectedIndex());
        };
    }
    refresh();
}

void MentionSuggestionList::refresh()
{
    const QList<models::SearchResult> &found = m_search.suggestions();
    if (found.isEmpty()) {
        if (m_search.loading())
            showLoading();
        else
            showText(QStringLiteral("No results found"));
        return;
    }
    QStringList labels;
    for (const models::SearchResult &item : found)
        labels.append(services::mentionPlainText(item.name));
    m_navigation.setHighlightedIndex(m_search.selectedIndex());
    showRows(std::move(labels), m_search.selectedIndex());
}

QSize MentionSuggestionList::sizeHint() const
{
    const QSize hint = pickers::MentionCard::sizeHint();
    return {hint.width(), std::max(hint.height(), kMinimumHeight + 2 * kShadowRoom)};
}

int MentionSuggestionList::mentionRowCount() const
{
    return int(m_search.suggestions().size());
}

void MentionSuggestionList::chooseRow(int row)
{
    if (row < 0 || row >= mentionRowCount() || !m_onSelected)
        return;
    // Copied: the choice closes the card and clears the search.
    const models::SearchResult item = m_search.suggestions().at(row);
    m_onSelected(item);
}

void MentionSuggestionList::paintRow(QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) const
{
    const QList<models::SearchResult> &found = m_search.suggestions();
    if (state.row < 0 || state.row >= found.size())
        return;
    const models::SearchResult &item = found.at(state.row);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF box = rect.adjusted(kInset, 1, -kInset, -1);
    const theme::TextStyle text = paintRowGround(p, box, state, colors);
    const qreal centre = rect.center().y();
    qreal x = box.left() + kPadding;
    const qreal right = box.right() - kPadding;
    pickers::paintGlyph(p, entities::entityKindIcon(item.entityType), 16, entities::entityKindColor(item.entityType),
                        x, centre);
    x += 16 + 8;
    const QString subtitle =
        item.subtitle.value_or(entities::entityKindSingularLabel(item.entityType).value_or(QString()));
    const theme::TextStyle muted{12, 400, 0, 1.3, colors.textMuted};
    // The name first; the subtitle takes what room is left, at most 40 %.
    const qreal subtitleWidth = subtitle.isEmpty() ? 0 : std::min(pickers::lineWidth(subtitle, muted), (right - x) * 0.4);
    x += pickers::paintLine(p, services::mentionPlainText(item.name), text, x, centre,
                            right - x - (subtitleWidth > 0 ? subtitleWidth + 8 : 0));
    if (subtitleWidth > 0)
        pickers::paintLine(p, subtitle, muted, right - subtitleWidth, centre, subtitleWidth);
}

PrioritySuggestionCard::PrioritySuggestionCard(pickers::PrioritySuggestionList::Inputs inputs, QWidget *parent)
    : pickers::MentionCard({glyph::flag, QStringLiteral("Priority"), 200, 240, 280, QStringLiteral("priorities")}, {},
                           parent),
      m_inputs(inputs), m_suggestions(new pickers::PrioritySuggestionList(std::move(inputs), this))
{
    setObjectName(QStringLiteral("prioritySuggestionCard"));
    list()->setPainter([this](QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) {
        paintRow(p, rect, state);
    });
    QStringList labels;
    for (const pickers::PrioritySuggestion &row : pickers::prioritySuggestions())
        labels.append(row.label);
    showRows(std::move(labels), m_suggestions->highlightedIndex());
    m_suggestions->setList(list());
}

void PrioritySuggestionCard::setQuery(const QString &query)
{
    m_inputs.query = query;
    m_suggestions->setInputs(m_inputs);
}

int PrioritySuggestionCard::mentionRowCount() const
{
    return int(pickers::prioritySuggestions().size());
}

void PrioritySuggestionCard::chooseRow(int row)
{
    if (row >= 0 && row < mentionRowCount() && m_inputs.onSelected)
        m_inputs.onSelected(pickers::prioritySuggestions().at(row).priority);
}

void PrioritySuggestionCard::paintRow(QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) const
{
    const QList<pickers::PrioritySuggestion> &rows = pickers::prioritySuggestions();
    if (state.row < 0 || state.row >= rows.size())
        return;
    const pickers::PrioritySuggestion &row = rows.at(state.row);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF box = rect.adjusted(kInset, 1, -kInset, -1);
    const theme::TextStyle text = paintRowGround(p, box, state, colors);
    const qreal centre = rect.center().y();
    qreal x = box.left() + kPadding;
    const QString hint = QStringLiteral("!") + row.letter;
    const theme::TextStyle muted{12, 400, 0, 1.3, colors.textMuted};
    const qreal hintWidth = pickers::lineWidth(hint, muted);
    const qreal right = box.right() - kPadding;
    pickers::paintGlyph(p, glyph::flag, 16, colors.priorityColor(row.priority).value_or(colors.textMuted), x, centre);
    x += 16 + 8;
    pickers::paintLine(p, row.label, text, x, centre, right - hintWidth - 8 - x);
    pickers::paintLine(p, hint, muted, right - hintWidth, centre, hintWidth);
}

} // namespace quick_add_ui
