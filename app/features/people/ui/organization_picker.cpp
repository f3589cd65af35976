/*
 * Builds the searchable card from which one organization, or none, is picked, and turns the way it
 * closes into an optional string. The watched active organizations and the search text both lead
 * to rebuild(), which refilters m_shown and hands its labels to the row list. Painting and taps
 * then look rows up in m_shown by index, so the list's rows and m_shown must change together. A
 * tap on a row closes the surface with a value, which showOrganizationPicker() awaits and returns.
 */
#include "app/features/people/ui/organization_picker.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/people/state/people_list_rules.h"
#include "app/features/people/state/people_units.h"
#include "app/features/people/ui/avatars.h"
#include "app/features/people/ui/picker_row_texts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace people {

namespace ts = toolkit::state;

namespace {

constexpr int kRowHeight = 52;
constexpr int kTile = 32;
constexpr char32_t kRemoveCircle = 0xE518;
constexpr char32_t kPickerCheck = 0xE156;
constexpr char32_t kClose = 0xE16A;
// Title row, search, divider and "No organization": what the card holds above the list.
constexpr int kAboveList = 170;

void drawCheck(QPainter &painter, const QRectF &row, const QColor &color)
{
    // The 24 px box ends 12 px short of the right edge: in a row 376 px wide it spans 340 to 364.
    // Both kinds of row cut their text to stay left of it, so moving it means changing those
    // widths too.
    overlay::drawGlyph(painter, QRectF(row.right() - 36, row.top(), 24, row.height()), kPickerCheck, 20, color);
}

// "No organization": a muted tile with a remove mark and the italic words, checked while no
// organization is chosen.
class NoOrganizationRow final : public interaction::Pressable {
public:
    NoOrganizationRow(bool checked, std::function<void()> onTap, QWidget *parent)
        : Pressable(nullptr, parent), m_checked(checked)
    {
        setObjectName(QStringLiteral("noOrganizationRow"));
        setLabel(QStringLiteral("No organization"));
        setSelected(checked);
        setCornerRadius(8);
        setFixedHeight(kRowHeight);
        setOnTap(std::move(onTap));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBackground(painter);
        const QRectF tile(12, (height() - kTile) / 2.0, kTile, kTile);
        QColor fill = colors.textSecondary;
        fill.setAlphaF(0.10f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(tile, 6, 6);
        overlay::drawGlyph(painter, tile, kRemoveCircle, 18, colors.textSecondary);
        theme::TextStyle style{14, 400, 0, 1.3, colors.textSecondary};
        style.italic = true;
        painter.setFont(style.font());
        // The tile was filled with no pen, so the text needs one set again. In a row 376 px wide
        // the text box runs from 56 to 328, clear of the check at 340, whether or not the check is
        // drawn.
        painter.setPen(colors.textSecondary);
        painter.drawText(QRectF(tile.right() + 12, 0, width() - tile.right() - 60, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("No organization"));
        if (m_checked)
            drawCheck(painter, QRectF(rect()), colors.accent);
    }

private:
    bool m_checked;
};

QFrame *line(QWidget *parent)
{
    auto *divider = new QFrame(parent);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    // A plain QFrame line is drawn in the palette's WindowText colour, so that role has to carry
    // the border colour.
    QPalette palette = divider->palette();
    palette.setColor(QPalette::WindowText, theme::appColorsOf(parent).border);
    divider->setPalette(palette);
    return divider;
}

} // namespace

OrganizationPicker::OrganizationPicker(ts::Container &container, std::optional<QString> currentId,
                                       overlay::Surface &surface, QWidget *parent)
    : QWidget(parent), m_surface(surface), m_current(std::move(currentId)), m_watch(container)
{
    setObjectName(QStringLiteral("organizationPicker"));
    setFixedWidth(kPickerWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(8, 0, 0, 0);
    titleRow->addWidget(new theme::TextLabel(QStringLiteral("Select Organization"), theme::TextStyle{17, 700}, this), 1);
    // Dismissing gives no value, so the caller gets std::nullopt and does not mistake it for "No
    // organization".
    auto *close = new controls::GlyphButton(kClose, 20, QStringLiteral("Close"), [this] { m_surface.dismiss(); }, this);
    close->setObjectName(QStringLiteral("organizationPickerClose"));
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    overlay::AppSearchFieldOptions search;
    search.hint = QStringLiteral("Search organizations…");
    search.variant = overlay::SearchFieldVariant::filled;
    search.onChanged = [this](const QString &text) { setQuery(text); };
    m_search = new overlay::AppSearchField(std::move(search), this);
    m_search->setObjectName(QStringLiteral("organizationPickerSearch"));
    column->addWidget(m_search);
    column->addWidget(line(this));

    // Checked only when no id was passed in; an id that is not among the active organizations
    // leaves this row and the list's rows unchecked. The tap closes with a string, which keeps
    // taking the organization away distinct from dismissing.
    m_none = new NoOrganizationRow(!m_current, [this] { m_surface.close(QVariant(QString(""))); }, this);
    column->addWidget(m_none);

    theme::TextStyle muted{14, 400, 0, 1.3, theme::appColorsOf(&surface).textMuted};
    m_empty = new theme::TextLabel(QString(), muted, this);
    m_empty->setObjectName(QStringLiteral("organizationPickerEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(16, 24, 16, 24);
    column->addWidget(m_empty);

    m_list = new pickers::PickerRowList(
        [this](QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) {
            paintRow(painter, rect, state.row, state.hovered || state.highlighted);
        },
        this);
    m_list->setObjectName(QStringLiteral("organizationPickerList"));
    m_list->setRowHeight(kRowHeight);
    // The index is a position in the filtered m_shown, not in m_active, and one outside it is
    // ignored. QVariant takes its own copy of the id.
    m_list->setOnTap([this](int row) {
        if (row >= 0 && row < m_shown.size())
            m_surface.close(QVariant(m_shown.at(row).id));
    });
    column->addWidget(m_list);
    column->addStretch(1);

    // The list follows the organizations while the picker is open.
    m_watch.on(activeOrganizationsProvider, [this](const QList<models::Organization> &active) {
        // Keeps the unfiltered list, so a changed search can bring rows back without another read.
        // The watch is set up after m_list and m_empty because rebuild() uses both.
        m_active = active;
        rebuild();
    });
    surface.setInitialFocus(m_search->lineEdit());
}

// m_watch is the last member and so is destroyed first, before the lists its callback writes to.
OrganizationPicker::~OrganizationPicker() = default;

void OrganizationPicker::setQuery(const QString &text)
{
    m_query = text;
    rebuild();
}

// -1 means either no current organization or one that is not among the shown rows;
// isNoOrganizationChecked() tells these apart. With ids a, b, c shown and c current it returns 2;
// once a search leaves only a, it returns -1.
int OrganizationPicker::checkedRow() const
{
    if (!m_current)
        return -1;
    for (int row = 0; row < m_shown.size(); ++row)
        if (m_shown.at(row).id == *m_current)
            return row;
    return -1;
}

// Replaces m_shown first, then builds labels and checks from it in the same order, so a row number
// means the same organization to the list, paintRow() and the tap. The list's height is capped at
// 500 - 170 = 330 px, a little over six rows of 52.
void OrganizationPicker::rebuild()
{
    // The order is the list's: nothing is sorted here.
    m_shown = organizationsMatching(m_active, m_query);
    QStringList labels;
    QList<bool> checked;
    for (const models::Organization &organization : std::as_const(m_shown)) {
        labels << organization.name;
        checked << (m_current && organization.id == *m_current);
    }
    m_list->setRows(labels, checked);
    const bool none = m_shown.isEmpty();
    m_list->setVisible(!none);
    m_empty->setVisible(none);
    // The search text alone decides the words: with text typed, the no-match line appears even if
    // there are no active organizations at all.
    if (none)
        m_empty->setText(m_query.isEmpty() ? QStringLiteral("No organizations yet") : noOrganizationsMatching(m_query));
    // Only the height it needs, within the card.
    m_list->setFixedHeight(std::min(m_list->contentHeight(), kPickerHeight - kAboveList));
}

void OrganizationPicker::paintRow(QPainter &painter, const QRectF &rect, int row, bool highlighted) const
{
    if (row < 0 || row >= m_shown.size())
        return;
    const models::Organization &organization = m_shown.at(row);
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.hoverOverlay);
        painter.drawRoundedRect(rect.adjusted(0, 1, 0, -1), 8, 8);
    }
    const QRectF tile(rect.left() + 12, rect.center().y() - kTile / 2.0, kTile, kTile);
    paintOrganizationAvatar(painter, tile, organizationLook(organization), AvatarForm::picker, colors);
    const bool current = m_current && organization.id == *m_current;
    const qreal left = tile.right() + 12;
    // In a row from 0 to 376 the text starts at 56 and gets 276 px beside a check, ending 8 px
    // before it, or 308 without one. The lower bound keeps a very narrow row from giving a
    // negative width.
    const qreal room = std::max(0.0, rect.right() - left - (current ? 44 : 12));
    paintPickerRowTexts(painter, rect, left, room, organization.name, organization.domain, colors);
    if (current)
        drawCheck(painter, rect, colors.accent);
    painter.restore();
}

// std::nullopt means closed without a choice, so callers must test for it before using the string.
// The container is held by reference and has to live at least until the dialog's content is built.
QCoro::Task<std::optional<QString>> showOrganizationPicker(QWidget *context, ts::Container &container,
                                                           std::optional<QString> currentId)
{
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showCardDialog(
        context,
        [&container, currentId](overlay::Surface &surface) -> QWidget * {
            return new OrganizationPicker(container, currentId, surface);
        },
        kPickerWidth);
    const overlay::SurfaceResult result = co_await std::move(showing);
    if (!result)
        co_return std::nullopt;
    co_return result->toString();
}

} // namespace people
