/*
 * Shows the tags that match a typed query as a card whose rows can be picked or used to create a
 * tag. Updates of the tag list and new queries from the host both lead to rebuild(), which fills
 * m_rows and hands the labels to the base card, or shows a text or loading state instead. The base
 * card asks back for the row count, for painting and, through chooseRow(), for what a picked row
 * does.
 */
#include "app/features/tags/ui/tag_suggestion_list.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/tags/state/tag_units.h"

#include <QPainter>

namespace tags {

namespace {

constexpr char32_t kTagGlyph = 0xE640;
constexpr char32_t kAddGlyph = 0xE047;
constexpr qreal kInset = 6;    // rows sit inside the card's rounded corners
constexpr qreal kPadding = 12; // inner space of a row

pickers::MentionCardLook cardLook()
{
    return {kTagGlyph, QStringLiteral("Add tag"), 200, 280, 280, QStringLiteral("tags")};
}

} // namespace

TagSuggestionList::TagSuggestionList(toolkit::state::Container &container, Inputs inputs, QWidget *parent)
    : pickers::MentionCard(cardLook(), {}, parent), m_inputs(std::move(inputs)), m_watch(container)
{
    setObjectName(QStringLiteral("tagSuggestionList"));
    // A query of spaces only counts as none. This covers the text the card opens with; later
    // changes are marked in setInputs().
    m_navigation = pickers::PickerListNavigation(!m_inputs.query.trimmed().isEmpty());
    list()->setPainter([this](QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) {
        paintRow(p, rect, state);
    });
    attachKeys(m_inputs.hook);
    m_watch.on(tagsProvider, [this](const toolkit::state::AsyncValue<QList<models::Tag>> &tags) {
        m_tags = tags;
        rebuild();
    });
}

TagSuggestionList::~TagSuggestionList() = default;

// Both comparisons must come before the move, which replaces the old values. New callbacks need no
// rebuild, since chooseRow() reads them from m_inputs when a row is picked.
void TagSuggestionList::setInputs(Inputs inputs)
{
    const bool newHook = inputs.hook != m_inputs.hook;
    const bool newQuery = inputs.query != m_inputs.query;
    m_inputs = std::move(inputs);
    if (newHook)
        attachKeys(m_inputs.hook);
    if (newQuery) {
        m_navigation.markQueryChanged();
        rebuild();
    }
}

void TagSuggestionList::rebuild()
{
    const QList<models::Tag> *tags = m_tags.valueOrNull();
    if (!tags) {
        // Old rows must not stay countable behind the text or loading state, or mentionRowCount()
        // would still report them.
        m_rows.clear();
        if (m_tags.hasError())
            showText(QStringLiteral("Could not load tags"));
        else
            showLoading();
        return;
    }
    m_rows = tagSuggestionRows(*tags, m_inputs.query);
    if (m_rows.isEmpty()) {
        showText(m_inputs.query.trimmed().isEmpty() ? QStringLiteral("No tags yet")
                                                    : QStringLiteral("No matching tags"));
        return;
    }
    // The best match scores the tag rows alone: typing the start of a tag's name highlights
    // that tag, not the create row (which wins only when it is the only row).
    QList<TagRow> tagRows = m_rows;
    // last() is allowed here because the empty case returned above. For a tag home and the query
    // ho with a create row, the list gets two labels and the scoring one.
    if (tagRows.last().isCreate())
        tagRows.removeLast();
    showRowsMatched(labelsOf(m_rows), labelsOf(tagRows), m_inputs.query);
}

void TagSuggestionList::chooseRow(int index)
{
    // A copy, so the row stays valid if a callback leads to setInputs() and rebuild() replaces
    // m_rows.
    const TagRow row = m_rows.at(index);
    if (row.isCreate()) {
        // The query exactly as the host gave it, without the selection feedback.
        if (m_inputs.onCreate)
            m_inputs.onCreate(row.query);
        return;
    }
    interaction::haptics::selectionClick();
    if (m_inputs.onSelected)
        m_inputs.onSelected(*row.tag);
}

void TagSuggestionList::paintRow(QPainter &p, const QRectF &rect, const pickers::PickerRowState &state) const
{
    if (state.row < 0 || state.row >= m_rows.size())
        return;
    const TagRow &row = m_rows.at(state.row);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF box = rect.adjusted(kInset, 1, -kInset, -1);
    if (state.highlighted) {
        p.setPen(Qt::NoPen);
        p.setBrush(colors.backgroundSunken);
        p.drawRoundedRect(box, 8, 8);
    } else if (state.hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(pickers::withAlpha(colors.text, 0.03));
        p.drawRoundedRect(box, 8, 8);
    }
    const qreal centre = rect.center().y();
    qreal x = box.left() + kPadding;
    qreal right = box.right() - kPadding;
    // The check marks the highlighted row here, not a chosen tag. With a 280 wide rect starting at
    // 0, x starts at 18 and right at 262; the check takes right back to 238, so a tag's name,
    // after its 12 wide square and a gap of 10, has the room from 40 to 238.
    if (state.highlighted) {
        pickers::paintGlyph(p, icons::glyphs::check, 16, colors.text, right - 16, centre);
        right -= 16 + 8;
    }
    const theme::TextStyle text{14, state.highlighted ? 700 : 400, 0, 1.3, colors.text};
    if (row.isCreate()) {
        pickers::paintGlyph(p, kAddGlyph, 16, colors.textMuted, x, centre);
        x += 16 + 8;
        pickers::paintLine(p, QStringLiteral("Create \"#%1\"").arg(row.query), text, x, centre, right - x);
        return;
    }
    const QColor dot = row.tag->color ? pickers::itemColorOrDefault(*row.tag->color) : colors.textMuted;
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    p.drawRoundedRect(QRectF(x, centre - 6, 12, 12), 3, 3);
    x += 12 + 10;
    pickers::paintLine(p, row.tag->name, text, x, centre, right - x);
}

} // namespace tags
