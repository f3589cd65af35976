/*
 * A card lists the priorities and draws each row itself, with a flag, a label and a typed shortcut
 * such as "!" and a letter. Rows come from pickers::prioritySuggestions(), and a row number is an
 * index into that list in counting, choosing and painting alike. The suggestion list object is
 * given the inputs and the card's row list, and setQuery passes it each new query. A chosen row
 * leaves through the onSelected callback of the stored inputs.
 */
#include "app/features/quick_add/ui/suggestion_cards.h"

#include "app/features/quick_add/ui/composer_glyphs.h"

#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

namespace quick_add_ui {

namespace {

constexpr qreal kInset = 6;                // rows sit inside the card's rounded corners
constexpr qreal kPadding = 12;             // inner space of a row

// The highlighted or hovered row's ground; the text's style for its state.
theme::TextStyle paintRowGround(QPainter &p, const QRectF &box, const pickers::PickerRowState &state,
                                const theme::AppColors &colors)
{
    // Highlight wins over hover when a row has both; a row with neither gets no ground.
    if (state.highlighted || state.hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(state.highlighted ? colors.backgroundSunken : pickers::withAlpha(colors.text, 0.03));
        p.drawRoundedRect(box, 8, 8);
    }
    return theme::TextStyle{14, state.highlighted ? 700 : 400, 0, 1.3, colors.text};
}

} // namespace

// inputs is copied into m_inputs and then moved into the suggestion list. Members are initialised
// in the order of their declaration, so m_inputs has to be declared before m_suggestions or it
// would copy from a moved-out value.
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
    // The query is kept in m_inputs because setInputs takes the whole set, callback included.
    m_inputs.query = query;
    m_suggestions->setInputs(m_inputs);
}

int PrioritySuggestionCard::mentionRowCount() const
{
    return int(pickers::prioritySuggestions().size());
}

void PrioritySuggestionCard::chooseRow(int row)
{
    // A row outside the list, or an unset callback, makes the choice do nothing.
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
    // The hint is measured before the label is drawn, as its width decides where the label must
    // stop. With a rect from 0 to 240 the content runs from 18 to 222; the label starts at 42
    // after the flag, and a 14 px hint leaves it 222 - 14 - 8 - 42 = 158 px.
    const qreal hintWidth = pickers::lineWidth(hint, muted);
    const qreal right = box.right() - kPadding;
    // A priority without a colour of its own gets a muted flag, so its row keeps the same layout.
    pickers::paintGlyph(p, glyph::flag, 16, colors.priorityColor(row.priority).value_or(colors.textMuted), x, centre);
    x += 16 + 8;
    pickers::paintLine(p, row.label, text, x, centre, right - hintWidth - 8 - x);
    pickers::paintLine(p, hint, muted, right - hintWidth, centre, hintWidth);
}

} // namespace quick_add_ui
