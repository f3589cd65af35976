/*
 * Shows search hits for a mention as rows of a MentionCard, each with an avatar letter, a name, an
 * optional second line and a badge for the kind of entity. The caller owns the state: setInputs()
 * replaces all of it, and refresh() picks the body from it. The base list receives only the names
 * as labels, while paintRow() reads the full hit from the inputs by row index, so labels and
 * results must keep the same order. The highlight also comes from the inputs, not from the base
 * class's own navigation.
 */
#include "app/components/pickers/ui/mention_popup.h"

#include "app/components/display/ui/meta_chip.h"
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/quick_find/state/entity_kinds.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/mention_text.h"

#include <QPainter>
#include <QTextBoundaryFinder>

namespace pickers {

namespace {

constexpr qreal kInset = 6;   // rows sit inside the card's rounded corners
constexpr qreal kPadding = 10; // inner space of a row
constexpr qreal kAvatar = 28;
constexpr int kMinimumHeight = 120;

} // namespace

QString mentionDisplayName(const models::SearchResult &hit)
{
    // An alias that is present but empty counts as no alias, and the entity's name is used.
    return services::mentionPlainText(hit.matchedAlias && !hit.matchedAlias->isEmpty() ? *hit.matchedAlias : hit.name);
}

QString mentionInitial(const QString &displayName)
{
    // Only one leading @ is dropped, so "@anna" gives "A", while "@" alone leaves nothing and
    // gives "?".
    const QString name = displayName.startsWith(QLatin1Char('@')) ? displayName.mid(1) : displayName;
    if (name.isEmpty())
        return QStringLiteral("?");
    // Cutting at a grapheme boundary keeps a surrogate pair or a letter with combining accents
    // whole; left(1) could split it.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

std::optional<QString> mentionSecondLine(const models::SearchResult &hit)
{
    // A hit found by alias shows the alias as its title, so its real name moves down here. Alias
    // "HQ", name "Head Office" and subtitle "Berlin" give "Head Office · Berlin". Without an alias
    // the line is the subtitle, or nothing.
    const bool byAlias = hit.matchedAlias && !hit.matchedAlias->isEmpty();
    const bool hasSubtitle = hit.subtitle && !hit.subtitle->isEmpty();
    if (byAlias) {
        QString line = services::mentionPlainText(hit.name);
        if (hasSubtitle)
            line += QStringLiteral(" · ") + *hit.subtitle;
        return line;
    }
    if (hasSubtitle)
        return *hit.subtitle;
    return std::nullopt;
}

MentionPopup::MentionPopup(MentionPopupInputs inputs, QWidget *parent)
    : MentionCard({0, QStringLiteral("Mention"), 240, 320, inputs.maxHeight, QStringLiteral("mentions"),
                   QStringLiteral("@"), kRowHeight},
                  {}, parent),
      m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("mentionPopup"));
    // The painter uses this object and its inputs, so the base is built with an empty one and the
    // real one is set here, before refresh() shows any rows.
    list()->setPainter([this](QPainter &p, const QRectF &rect, const PickerRowState &state) { paintRow(p, rect, state); });
    refresh();
}

void MentionPopup::setInputs(MentionPopupInputs inputs)
{
    m_inputs = std::move(inputs);
    // The height limit is stored in the base's look, so it has to be passed on separately from the
    // inputs.
    setMaxHeight(m_inputs.maxHeight);
    refresh();
}

void MentionPopup::refresh()
{
    // A running search hides the older hits: Enter then never picks what is not shown.
    if (m_inputs.loading) {
        showLoading();
        return;
    }
    if (m_inputs.results.isEmpty()) {
        showText(QStringLiteral("No results found"));
        return;
    }
    QStringList labels;
    for (const models::SearchResult &hit : m_inputs.results)
        labels.append(mentionDisplayName(hit));
    showRows(std::move(labels), m_inputs.selectedIndex);
    // Subtitle and entity type are painted but are not part of the labels, so a repaint is
    // requested even if the labels are the same as before.
    list()->viewport()->update();
}

QSize MentionPopup::sizeHint() const
{
    const QSize hint = MentionCard::sizeHint();
    // The floor keeps a short body from shrinking the panel: normally at least 120 + 24 = 144 px
    // with the shadow room. A maximum of 80 px wins over the floor and gives 104.
    return {hint.width(), std::max(hint.height(), std::min(kMinimumHeight, look().maxHeight) + 2 * kShadowRoom)};
}

int MentionPopup::mentionRowCount() const
{
    // While loading, the inputs may still hold older results; reporting zero rows makes
    // chooseRow() refuse them.
    return m_inputs.loading ? 0 : int(m_inputs.results.size());
}

void MentionPopup::chooseRow(int row)
{
    if (row < 0 || row >= mentionRowCount() || !m_inputs.onChoose)
        return;
    // Copied: the choice closes the popup.
    const models::SearchResult hit = m_inputs.results.at(row);
    const auto choose = m_inputs.onChoose;
    choose(hit);
}

void MentionPopup::paintRow(QPainter &p, const QRectF &rect, const PickerRowState &state) const
{
    // The row index comes from the list, so it is checked before it is used on the results.
    if (state.row < 0 || state.row >= m_inputs.results.size())
        return;
    const models::SearchResult &hit = m_inputs.results.at(state.row);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor kind = entities::entityKindColor(hit.entityType);
    const QRectF box = rect.adjusted(kInset, 1, -kInset, -1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (state.highlighted || state.hovered) {
        p.setPen(Qt::NoPen);
        // The highlight wins over hover when a row has both.
        p.setBrush(state.highlighted ? withAlpha(kind, 0.12) : withAlpha(colors.text, 0.04));
        p.drawRoundedRect(box, 8, 8);
    }
    const QString name = mentionDisplayName(hit);
    const qreal centre = box.center().y();
    qreal x = box.left() + kPadding;

    // The avatar: the kind's tint behind the name's first letter.
    const QRectF avatar(x, centre - kAvatar / 2, kAvatar, kAvatar);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(kind, 0.18));
    p.drawEllipse(avatar);
    QFont letter = theme::TextStyle{13, 700, 0, 1.0, kind}.font();
    p.setFont(letter);
    p.setPen(kind);
    p.drawText(avatar, Qt::AlignCenter, mentionInitial(name));
    x += kAvatar + 10;

    const display::MetaChipLook badge{quick_find::entityKindShortLabel(hit.entityType), kind, 0,
                                      models::MetaChipDensity::badge};
    const QSizeF badgeSize = display::metaChipSize(badge);
    // The badge is fixed to the right edge and the text gets what is left. In a row 318 px wide
    // the text starts at 6 + 10 + 28 + 10 = 54; a 40 px badge begins at 302 - 40 = 262, leaving
    // 262 - 8 - 54 = 200 px.
    const qreal right = box.right() - kPadding;
    const QRectF badgeBox(right - badgeSize.width(), centre - badgeSize.height() / 2, badgeSize.width(),
                          badgeSize.height());
    display::paintMetaChip(p, badgeBox, badge, colors.text, colors.textMuted, p.device()->devicePixelRatioF());

    // A badge wide enough to reach the text's start would make this negative, so it stops at zero.
    const qreal room = std::max<qreal>(0, badgeBox.left() - 8 - x);
    const theme::TextStyle title{14, state.highlighted ? 700 : 500, 0, 1.25, colors.text};
    const std::optional<QString> second = mentionSecondLine(hit);
    // A lone name sits on the row's centre line; with a second line the two are spread around it.
    if (!second) {
        paintLine(p, name, title, x, centre, room);
    } else {
        const theme::TextStyle muted{12, 400, 0, 1.25, colors.textMuted};
        paintLine(p, name, title, x, centre - 9, room);
        paintLine(p, *second, muted, x, centre + 10, room);
    }
    p.restore();
}

} // namespace pickers
