/*
 * Shows a card of people who can be added to one organization and hands back the one that was
 * tapped. The watched list of active people and the search text both lead to rebuild, which
 * filters m_active into m_shown and gives the names to the row list. Row numbers coming from that
 * list are indexes into m_shown, for painting as well as for taps. A tap closes the surface with
 * the person's id alone, and showAddExistingPersonPicker then looks the id up among the active
 * people.
 */
#include "app/features/people/ui/add_existing_person_picker.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/people/state/people_list_rules.h"
#include "app/features/people/state/people_units.h"
#include "app/features/people/ui/picker_row_texts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace people {

namespace ts = toolkit::state;

namespace {

constexpr int kAddExistingWidth = 400;
// Less the 112 px above the list, this leaves the list at most 388 px: seven rows of 52 px (364)
// and part of an eighth.
constexpr int kAddExistingHeight = 500;
constexpr int kAddExistingRowHeight = 52;
constexpr int kAddExistingCircle = 32;
constexpr char32_t kAddExistingClose = 0xE16A;
// Title row, search and divider: what the card holds above the list.
constexpr int kAddExistingAboveList = 112;

} // namespace

AddExistingPersonPicker::AddExistingPersonPicker(ts::Container &container, QString organizationId,
                                                 overlay::Surface &surface, QWidget *parent)
    : QWidget(parent), m_surface(surface), m_organizationId(std::move(organizationId)), m_watch(container)
{
    setObjectName(QStringLiteral("addExistingPersonPicker"));
    setFixedWidth(kAddExistingWidth);
    // A maximum, not a fixed height: with few matches the list shrinks and the card can be
    // shorter.
    setMaximumHeight(kAddExistingHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(8, 0, 0, 0);
    titleRow->addWidget(new theme::TextLabel(QStringLiteral("Add Existing Person"), theme::TextStyle{17, 700}, this), 1);
    auto *close = new controls::GlyphButton(kAddExistingClose, 20, QStringLiteral("Close"), [this] { m_surface.dismiss(); }, this);
    close->setObjectName(QStringLiteral("addExistingPersonClose"));
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    overlay::AppSearchFieldOptions search;
    search.hint = QStringLiteral("Search contacts…");
    search.variant = overlay::SearchFieldVariant::filled;
    search.onChanged = [this](const QString &text) { setQuery(text); };
    m_search = new overlay::AppSearchField(std::move(search), this);
    m_search->setObjectName(QStringLiteral("addExistingPersonSearch"));
    column->addWidget(m_search);
    column->addWidget(new structure::HairlineDivider(this));

    theme::TextStyle muted{14, 400, 0, 1.3, theme::appColorsOf(&surface).textMuted};
    m_empty = new theme::TextLabel(QString(), muted, this);
    m_empty->setObjectName(QStringLiteral("addExistingPersonEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(16, 32, 16, 32);
    column->addWidget(m_empty);

    m_list = new pickers::PickerRowList(
        [this](QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) {
            paintRow(painter, rect, state.row, state.hovered || state.highlighted);
        },
        this);
    m_list->setObjectName(QStringLiteral("addExistingPersonList"));
    m_list->setRowHeight(kAddExistingRowHeight);
    m_list->setOnTap([this](int row) {
        // The row is checked against m_shown before it serves as an index, so a number outside the
        // list closes nothing.
        if (row >= 0 && row < m_shown.size())
            m_surface.close(QVariant(m_shown.at(row).id));
    });
    column->addWidget(m_list);
    column->addStretch(1);

    // The candidates follow the people while the picker is open.
    m_watch.on(activePeopleProvider, [this](const QList<models::PersonWithOrg> &active) {
        // The whole list is kept, so that setQuery can filter it again without reading the
        // container. The watch is the last member and is therefore destroyed first, before the
        // lists this callback writes to.
        m_active = active;
        rebuild();
    });
    surface.setInitialFocus(m_search->lineEdit());
}

AddExistingPersonPicker::~AddExistingPersonPicker() = default;

void AddExistingPersonPicker::setQuery(const QString &text)
{
    m_query = text;
    rebuild();
}

void AddExistingPersonPicker::rebuild()
{
    // m_shown is replaced before setRows, and the labels are added in its order, so label n and
    // person n belong together when paintRow or a tap asks for row n.
    m_shown = peopleToAdd(m_active, m_organizationId, m_query);
    QStringList labels;
    labels.reserve(m_shown.size());
    for (const models::PersonWithOrg &person : std::as_const(m_shown))
        labels << person.name;
    m_list->setRows(labels);
    const bool none = m_shown.isEmpty();
    m_list->setVisible(!none);
    m_empty->setVisible(none);
    // With no search text the list is empty because nobody is left to add; otherwise the message
    // names the search that found nothing.
    if (none)
        m_empty->setText(m_query.isEmpty() ? QStringLiteral("No people available to add") : noPeopleMatching(m_query));
    // Only the height it needs, within the card.
    m_list->setFixedHeight(std::min(m_list->contentHeight(), kAddExistingHeight - kAddExistingAboveList));
}

void AddExistingPersonPicker::paintRow(QPainter &painter, const QRectF &rect, int row, bool highlighted) const
{
    // A row number that m_shown no longer covers paints nothing instead of reading past the end.
    if (row < 0 || row >= m_shown.size())
        return;
    const models::PersonWithOrg &person = m_shown.at(row);
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.hoverOverlay);
        // One pixel is taken off above and below, so the highlights of neighbouring rows would
        // stand 2 px apart.
        painter.drawRoundedRect(rect.adjusted(0, 1, 0, -1), 8, 8);
    }
    const QColor ink = QColor::fromRgb(kCandidateColor);
    QColor fill = ink;
    fill.setAlphaF(0.20f);
    // In a row 52 px high the 32 px circle has 10 px above and below it.
    const QRectF circle(rect.left() + 12, rect.center().y() - kAddExistingCircle / 2.0, kAddExistingCircle, kAddExistingCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    painter.setFont(theme::TextStyle{14, 700, 0, 1.2, {}}.font());
    painter.setPen(ink);
    painter.drawText(circle, Qt::AlignCenter, candidateInitial(person.name));

    const qreal left = circle.right() + 12;
    // The texts start 12 + 32 + 12 = 56 px from the row's left edge and stop 12 px before its
    // right one: a row 376 px wide leaves 308 px. A very narrow row gives 0, never a negative
    // width.
    const qreal room = std::max(0.0, rect.right() - left - 12);
    paintPickerRowTexts(painter, rect, left, room, person.name, candidateLine(person), colors);
    painter.restore();
}

QCoro::Task<std::optional<models::PersonWithOrg>> showAddExistingPersonPicker(QWidget *context,
                                                                              ts::Container &container,
                                                                              QString organizationId)
{
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showCardDialog(
        context,
        [&container, organizationId](overlay::Surface &surface) -> QWidget * {
            // The builder holds its own copy of the id but only a reference to the container,
            // which must outlive the dialog and the lookup after it.
            return new AddExistingPersonPicker(container, organizationId, surface);
        },
        kAddExistingWidth);
    const overlay::SurfaceResult result = co_await std::move(showing);
    // No result means the card was closed without a tap on a person.
    if (!result)
        co_return std::nullopt;
    const QString id = result->toString();
    // The list is read anew after the wait, so the caller gets the record as it is now. Someone
    // who stopped being active in the meantime is not found, and the answer is then none, as if
    // nobody had been picked.
    for (const models::PersonWithOrg &person : container.read(activePeopleProvider))
        if (person.id == id)
            co_return person;
    co_return std::nullopt;
}

} // namespace people
