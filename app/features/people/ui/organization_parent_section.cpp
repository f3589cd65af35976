/*
 * Shows an organization's parent in a pressable box, lists its sub-organizations in rows, and runs
 * the dialog that picks another parent. Data comes in through setOrganization and through watches
 * on the container's providers; both end in refresh, which reads the lists again and hands them to
 * the box and the rows. Pressing the parent's name or a sub-organization opens that organization's
 * page. Pressing elsewhere on the box starts chooseOrganizationParent, which waits for the dialog
 * and sends the pick as an update. Nothing here changes the box after an update: it changes when
 * the next refresh or setOrganization brings the new data.
 */
#include "app/features/people/ui/organization_parent_section.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/people/state/people_list_rules.h"
#include "app/features/people/state/people_mutations.h"
#include "app/features/people/state/people_units.h"
#include "app/features/people/ui/avatars.h"
#include "app/features/people/ui/people_actions.h"
#include "app/features/people/ui/picker_row_texts.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace people {

namespace ts = toolkit::state;

namespace {

constexpr char32_t kParentNoneGlyph = 0xEF0B;  // business
constexpr char32_t kParentSomeGlyph = 0xE11B; // corporate_fare
constexpr char32_t kParentPencilGlyph = 0xF00D;    // edit
constexpr char32_t kParentChevronGlyph = 0xF63B;   // chevron_right
constexpr char32_t kParentNoRowGlyph = 0xE518;      // remove_circle_outline
constexpr char32_t kParentCheckGlyph = 0xE156;
constexpr int kParentBoxHeight = 52;
constexpr qreal kParentBoxRadius = 10;
// In a row of 52 the round tile of 32 leaves 10 above and 10 below.
constexpr int kParentInitialsSide = 32;
constexpr int kParentPickerRowHeight = 52;
// At 52 a row, six rows take 312, so a longer list shows part of the seventh, and the rest is
// reached by scrolling.
constexpr int kParentPickerListMax = 360;

const theme::TextStyle kParentNameStyle{15, 500, 0, 1.3, {}};
const theme::TextStyle kParentRowNameStyle{14, 500, 0, 1.3, {}};
const theme::TextStyle kParentInitialsStyle{12, 700, 0, 1.2, {}};

// A round tile in the organization's colour at 20 % with its initials.
void paintParentInitials(QPainter &painter, const QRectF &circle, const models::Organization &organization,
                         const theme::AppColors &colors)
{
    // Alpha goes on the fill alone; the initials are drawn afterwards in the full text colour, so
    // they stay readable on any organization colour.
    QColor fill = organizationColor(organization.color);
    fill.setAlphaF(0.20f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    painter.setFont(kParentInitialsStyle.font());
    painter.setPen(colors.text);
    painter.drawText(circle, Qt::AlignCenter, organizationInitials(organization.name));
}

// Takes the 24 units that end 12 short of the row's right edge. Callers must keep their text out
// of the last 36: in a row 320 wide the mark runs from 284 to 308.
void drawParentCheck(QPainter &painter, const QRectF &row, const QColor &color)
{
    overlay::drawGlyph(painter, QRectF(row.right() - 36, row.top(), 24, row.height()), kParentCheckGlyph, 20, color);
}

// "No parent": a muted mark and the words, checked while the organization has none.
class NoParentRow final : public interaction::Pressable {
public:
    NoParentRow(bool checked, std::function<void()> onTap, QWidget *parent)
        : Pressable(nullptr, parent), m_checked(checked)
    {
        setObjectName(QStringLiteral("noParentRow"));
        setLabel(QStringLiteral("No parent"));
        setSelected(checked);
        setCornerRadius(8);
        setFixedHeight(kParentPickerRowHeight);
        setOnTap(std::move(onTap));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBackground(painter);
        const QRectF mark(12, (height() - kParentInitialsSide) / 2.0, kParentInitialsSide, kParentInitialsSide);
        overlay::drawGlyph(painter, mark, kParentNoRowGlyph, 20, colors.textSecondary);
        painter.setFont(kParentRowNameStyle.font());
        painter.setPen(colors.text);
        // The mark ends at 44, so the text starts at 56 and its width is the row's less 104. In a
        // row 320 wide it ends at 272, which leaves 12 before the check at 284.
        painter.drawText(QRectF(mark.right() + 12, 0, width() - mark.right() - 60, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("No parent"));
        if (m_checked)
            drawParentCheck(painter, QRectF(rect()), colors.accent);
    }

private:
    bool m_checked;
};

} // namespace

// ---- the box ----

ParentBox::ParentBox(std::function<void()> onChoose, std::function<void(const QString &)> onOpenParent,
                     QWidget *parent)
    : Pressable(nullptr, parent), m_onChoose(std::move(onChoose)), m_onOpenParent(std::move(onOpenParent))
{
    setObjectName(QStringLiteral("organizationParentBox"));
    setCornerRadius(kParentBoxRadius);
    // Without tracking, Qt sends move events just while a button is held, and the name would not
    // underline under a resting pointer.
    setMouseTracking(true);
    setFixedHeight(kParentBoxHeight);
    setLabel(QStringLiteral("Choose parent organization"));
    setAccessibleDescription(shownText());
    setOnTap([this] {
        // The press position is taken and cleared in one step, so it serves a single tap. A tap
        // with no recorded position cannot be placed on the name and goes to the chooser, as does
        // one beside the name or one made while there is no parent.
        const std::optional<QPoint> at = std::exchange(m_pressedAt, std::nullopt);
        if (m_parent && at && nameRect().contains(*at)) {
            if (m_onOpenParent)
                m_onOpenParent(m_parent->id);
            return;
        }
        if (m_onChoose)
            m_onChoose();
    });
}

void ParentBox::setParentOrganization(std::optional<models::Organization> parent)
{
    m_parent = std::move(parent);
    // What the box reads, for screen readers: its name says what a press does.
    setAccessibleDescription(shownText());
    update();
}

QString ParentBox::shownText() const
{
    return m_parent ? m_parent->name : QStringLiteral("No parent organization");
}

// The part of the box that opens the parent instead of the chooser; empty without a parent, so it
// contains no point. The text starts at 48 and 44 are kept for the pencil: a box 320 wide has room
// for 228, so a name 90 wide gives 48 to 138, and one 400 wide is cut to 228. The painting uses
// the same 48 and 44, and the two must change together, or the pressable area leaves the drawn
// name.
QRect ParentBox::nameRect() const
{
    if (!m_parent)
        return {};
    const qreal room = std::max(0, width() - 48 - 44);
    const qreal textWidth = std::min(room, QFontMetricsF(kParentNameStyle.font()).horizontalAdvance(m_parent->name));
    return QRectF(48, 0, textWidth, height()).toAlignedRect();
}

QSize ParentBox::sizeHint() const
{
    return {320, kParentBoxHeight};
}

void ParentBox::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box's own fill, under the press's hover fill and focus outline.
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.backgroundSunken);
    // The half-unit inset puts the one-wide border on pixel centres, so it is drawn sharp and is
    // not clipped at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kParentBoxRadius, kParentBoxRadius);
    paintBackground(painter);
    overlay::drawGlyph(painter, QRectF(12, 0, 24, height()), m_parent ? kParentSomeGlyph : kParentNoneGlyph, 20,
                       m_parent ? colors.text : colors.textMuted);
    const qreal room = std::max(0, width() - 48 - 44);
    QFont font = kParentNameStyle.font();
    if (m_parent) {
        font.setUnderline(m_nameHovered);
        painter.setFont(font);
        painter.setPen(colors.text);
        // The name is measured and shortened with the same font it is drawn in, underline
        // included, and ends in an ellipsis when it is wider than the room.
        painter.drawText(QRectF(48, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(font).elidedText(m_parent->name, Qt::ElideRight, room));
    } else {
        painter.setFont(font);
        painter.setPen(colors.textMuted);
        painter.drawText(QRectF(48, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QStringLiteral("No parent organization"));
    }
    overlay::drawGlyph(painter, QRectF(width() - 36, 0, 24, height()), kParentPencilGlyph, 18, colors.textSecondary);
}

void ParentBox::mousePressEvent(QMouseEvent *event)
{
    // Stored before the base class sees the press, so that the tap handler set in the constructor
    // can tell the name from the rest of the box.
    m_pressedAt = event->position().toPoint();
    Pressable::mousePressEvent(event);
}

void ParentBox::mouseMoveEvent(QMouseEvent *event)
{
    const bool onName = m_parent && nameRect().contains(event->position().toPoint());
    // The cursor and the repaint are touched just when the pointer crosses the name's edge, not on
    // every move.
    if (onName != m_nameHovered) {
        m_nameHovered = onName;
        setCursor(onName ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    Pressable::mouseMoveEvent(event);
}

void ParentBox::leaveEvent(QEvent *event)
{
    m_nameHovered = false;
    Pressable::leaveEvent(event);
}

// ---- the sub-organizations ----

SubOrganizationRows::SubOrganizationRows(std::function<void(const QString &)> onOpen, QWidget *parent)
    : QWidget(parent), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("subOrganizationRows"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // With a fixed vertical policy the layout takes the height from sizeHint, so the widget is
    // exactly as tall as its rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Sub-organizations"));
}

// Replaces the rows and keeps the keyboard's row by index, not by organization. With row 4 current
// and three rows left, the last one, 2, becomes current; with none left it is -1. A current row
// that still exists stays where it is.
void SubOrganizationRows::setOrganizations(QList<models::Organization> organizations)
{
    m_rows = std::move(organizations);
    if (m_current >= m_rows.size())
        m_current = m_rows.isEmpty() ? -1 : int(m_rows.size()) - 1;
    // The same position may now hold another organization, so the hover is dropped until the next
    // mouse move finds the row again.
    m_hovered = -1;
    // sizeHint depends on the row count, and the layout would keep the old height without being
    // told.
    updateGeometry();
    update();
}

QRect SubOrganizationRows::rowRect(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return {0, row * kRowHeight, width(), kRowHeight};
}

int SubOrganizationRows::rowAt(QPoint at) const
{
    // Negative positions must be refused before the division: it rounds towards zero, so a point
    // just above the widget would otherwise count as row 0.
    if (at.y() < 0 || at.x() < 0 || at.x() >= width())
        return -1;
    const int row = at.y() / kRowHeight;
    return row < m_rows.size() ? row : -1;
}

QSize SubOrganizationRows::sizeHint() const
{
    return {320, int(m_rows.size()) * kRowHeight};
}

QSize SubOrganizationRows::minimumSizeHint() const
{
    // The height is the full one, so rows are not squeezed, while the zero width lets a narrow
    // column shrink the widget and the names be elided.
    return {0, int(m_rows.size()) * kRowHeight};
}

void SubOrganizationRows::paintEvent(QPaintEvent *event)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = event->rect();
    // Drawing starts at the row that holds the top of the area to repaint and stops at the first
    // one below it, so a long list costs no more than its exposed part.
    const int first = std::max(0, area.top() / kRowHeight);
    for (int row = first; row < m_rows.size(); ++row) {
        const QRectF rect = rowRect(row);
        if (rect.top() > area.bottom())
            break;
        if (row == m_hovered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(interaction::hoverFillColor(this));
            painter.drawRoundedRect(rect, 8, 8);
        }
        // The outline marks the keyboard's row and depends on focus, which is why both focus
        // handlers ask for a repaint.
        if (row == m_current && hasFocus())
            if (const auto outline = interaction::focusOutlineDecoration(this, true, 8))
                interaction::paintOutline(painter, rect, *outline);
        const models::Organization &organization = m_rows.at(row);
        const QRectF circle(rect.left() + 8, rect.center().y() - kParentInitialsSide / 2.0, kParentInitialsSide, kParentInitialsSide);
        paintParentInitials(painter, circle, organization, colors);
        const qreal left = circle.right() + 12;
        // Keeps 40 free on the right for the chevron, which starts 32 from the edge. In a row 320
        // wide the text starts at 52 and has 228; a very narrow row gets zero rather than a
        // negative width.
        const qreal room = std::max(0.0, rect.right() - left - 40);
        painter.setFont(kParentRowNameStyle.font());
        painter.setPen(colors.text);
        painter.drawText(QRectF(left, rect.top(), room, rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(kParentRowNameStyle.font()).elidedText(organization.name, Qt::ElideRight, room));
        overlay::drawGlyph(painter, QRectF(rect.right() - 32, rect.top(), 24, rect.height()), kParentChevronGlyph, 18,
                           colors.textMuted);
    }
}

void SubOrganizationRows::mouseMoveEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    if (row != m_hovered) {
        m_hovered = row;
        setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

// Opens the row under the release point; other buttons and releases outside the rows go to the
// base class. The row also becomes current, so the arrow keys go on from the one last clicked.
void SubOrganizationRows::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || row < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_current = row;
    if (m_onOpen)
        m_onOpen(m_rows.at(row).id);
}

void SubOrganizationRows::leaveEvent(QEvent *)
{
    m_hovered = -1;
    update();
}

// Handled keys return early; the others reach the base class, which leaves them to the parent
// widget. That includes arrows at either end: with three rows and row 2 current, Down finds no row
// 3 and is passed on, so an enclosing view can use it.
void SubOrganizationRows::keyPressEvent(QKeyEvent *event)
{
    const int count = int(m_rows.size());
    switch (event->key()) {
    case Qt::Key_Down:
        if (m_current + 1 < count) {
            ++m_current;
            update();
            return;
        }
        break;
    case Qt::Key_Up:
        if (m_current > 0) {
            --m_current;
            update();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_current >= 0 && m_current < count && m_onOpen) {
            m_onOpen(m_rows.at(m_current).id);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void SubOrganizationRows::focusInEvent(QFocusEvent *event)
{
    // The first focus picks row 0, so there is an outline to see and Enter has a row to open;
    // later ones keep the row that was current.
    if (m_current < 0 && !m_rows.isEmpty())
        m_current = 0;
    update();
    QWidget::focusInEvent(event);
}

void SubOrganizationRows::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

// ---- the section ----

OrganizationParentSection::OrganizationParentSection(ts::Container &container, toolkit::async::Lifetime::Guard shown,
                                                     QWidget *parent)
    : QWidget(parent), m_container(container), m_shown(std::move(shown)), m_watch(container)
{
    setObjectName(QStringLiteral("organizationParentSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new structure::SectionHeader({QStringLiteral("PARENT")}, {}, this));
    ts::Container *held = &container;
    m_box = new ParentBox(
        [this] {
            // A press before the first setOrganization does nothing. The coroutine is given its
            // own copy of the organization and of the guard, because m_organization may be
            // replaced while the dialog is open.
            if (m_organization)
                toolkit::async::runDetached(chooseOrganizationParent(this, m_container, m_shown, *m_organization),
                                            QStringLiteral("[OrganizationParentSection] choose"));
        },
        [held](const QString &id) { openOrganizationPage(*held, id); }, this);
    column->addWidget(m_box);
    m_childrenHeader = new structure::SectionHeader({QStringLiteral("SUB-ORGANIZATIONS")}, {}, this);
    m_childrenHeader->setContentsMargins(0, 8, 0, 0);
    column->addWidget(m_childrenHeader);
    m_children = new SubOrganizationRows([held](const QString &id) { openOrganizationPage(*held, id); }, this);
    column->addWidget(m_children);
    // Header and rows start hidden and are shown by the first refresh that finds children.
    m_childrenHeader->hide();
    m_children->hide();
    // This watch can fire before any organization is set; refresh returns at once in that case.
    m_watch.on(activeOrganizationsProvider, [this](const auto &) { refresh(); });
}

void OrganizationParentSection::setOrganization(const models::Organization &organization)
{
    // Compared before m_organization is overwritten, since afterwards the ids would always match.
    // The children are watched by id, so the same organization arriving again with changed fields
    // adds no second watch but is still refreshed.
    const bool sameId = m_organization && m_organization->id == organization.id;
    m_organization = organization;
    if (!sameId)
        m_watch.on(childOrganizationsProvider(organization.id), [this](const auto &) { refresh(); });
    refresh();
}

// Rebuilds both halves from the container's present state and takes nothing from the watch that
// called it, so it can run any number of times and in any order.
void OrganizationParentSection::refresh()
{
    if (!m_organization)
        return;
    // An archived or deleted parent reads as none.
    std::optional<models::Organization> parent;
    if (m_organization->parentOrganizationId)
        for (const models::Organization &active : m_container.read(activeOrganizationsProvider))
            if (active.id == *m_organization->parentOrganizationId) {
                parent = active;
                break;
            }
    m_box->setParentOrganization(std::move(parent));
    const QList<models::Organization> children = m_container.read(childOrganizationsProvider(m_organization->id));
    structure::SectionHeader::Inputs header{QStringLiteral("SUB-ORGANIZATIONS")};
    header.count = int(children.size());
    m_childrenHeader->setInputs(header);
    m_childrenHeader->setVisible(!children.isEmpty());
    m_children->setVisible(!children.isEmpty());
    // The rows are also set when empty, which clears the old ones along with their hovered and
    // current row.
    m_children->setOrganizations(children);
}

// ---- the picker ----

ParentPickerDialog::ParentPickerDialog(QList<models::Organization> candidates, std::optional<QString> currentParent,
                                       overlay::Surface &surface, QWidget *parent)
    : QWidget(parent), m_candidates(std::move(candidates)), m_current(std::move(currentParent))
{
    setObjectName(QStringLiteral("parentPicker"));
    setFixedWidth(kParentPickerWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 8);
    column->setSpacing(8);
    auto *title = new theme::TextLabel(QStringLiteral("Choose parent organization"), theme::TextStyle{17, 700}, this);
    title->setContentsMargins(8, 0, 0, 4);
    column->addWidget(title);
    // Checked when the organization stores no parent id. The row closes the surface with a value
    // instead of dismissing it, because the waiting coroutine treats a missing result as no choice
    // at all.
    m_none = new NoParentRow(!m_current, [&surface] { surface.close(QVariant(QString(""))); }, this);
    column->addWidget(m_none);
    column->addWidget(new structure::HairlineDivider(this));
    m_list = new pickers::PickerRowList(
        [this](QPainter &painter, const QRectF &rect, const pickers::PickerRowState &state) {
            paintRow(painter, rect, state.row, state.hovered || state.highlighted);
        },
        this);
    m_list->setObjectName(QStringLiteral("parentPickerList"));
    m_list->setRowHeight(kParentPickerRowHeight);
    QStringList labels;
    QList<bool> checked;
    for (const models::Organization &organization : std::as_const(m_candidates)) {
        labels << organization.name;
        checked << (m_current && organization.id == *m_current);
    }
    m_list->setRows(labels, checked);
    m_list->setOnTap([this, &surface](int row) {
        if (row >= 0 && row < m_candidates.size())
            surface.close(QVariant(m_candidates.at(row).id));
    });
    m_list->setFixedHeight(std::min(m_list->contentHeight(), kParentPickerListMax));
    m_list->setVisible(!m_candidates.isEmpty());
    column->addWidget(m_list);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("parentPickerCancel"));
    theme::setButtonVariant(cancel, theme::ButtonVariant::text);
    // The colours are read from the surface, as chooseOrganizationParent builds the dialog without
    // a parent widget and it is not yet part of the surface's tree.
    theme::setButtonForeground(cancel, theme::appColorsOf(&surface).accent);
    connect(cancel, &QPushButton::clicked, this, [&surface] { surface.dismiss(); });
    buttons->addWidget(cancel);
    column->addLayout(buttons);
}

void ParentPickerDialog::paintRow(QPainter &painter, const QRectF &rect, int row, bool highlighted) const
{
    if (row < 0 || row >= m_candidates.size())
        return;
    const models::Organization &organization = m_candidates.at(row);
    const theme::AppColors colors = theme::appColorsOf(this);
    // The painter is the list's own, so what is changed for this row is put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.hoverOverlay);
        painter.drawRoundedRect(rect.adjusted(0, 1, 0, -1), 8, 8);
    }
    const QRectF circle(rect.left() + 12, rect.center().y() - kParentInitialsSide / 2.0, kParentInitialsSide, kParentInitialsSide);
    paintParentInitials(painter, circle, organization, colors);
    const bool current = m_current && organization.id == *m_current;
    const qreal left = circle.right() + 12;
    // The current parent's row gives up 44 on the right, 8 more than the check needs; other rows
    // keep a margin of 12.
    const qreal room = std::max(0.0, rect.right() - left - (current ? 44 : 12));
    paintPickerRowTexts(painter, rect, left, room, organization.name, organization.domain, colors);
    if (current)
        drawParentCheck(painter, rect, colors.accent);
    painter.restore();
}

QCoro::Task<> chooseOrganizationParent(QWidget *context, ts::Container &container, toolkit::async::Lifetime::Guard shown,
                                       models::Organization organization)
{
    // Read once, before the dialog opens: organizations that change while it is open do not alter
    // the choices on screen.
    const QList<models::Organization> candidates = container.read(organizationParentCandidatesProvider(organization.id));
    const std::optional<QString> current = organization.parentOrganizationId;
    QCoro::Task<overlay::SurfaceResult> showing = overlay::showCardDialog(
        context,
        [candidates, current](overlay::Surface &surface) -> QWidget * {
            // Candidates and current parent are captured by value, so the builder does not depend
            // on this coroutine's variables.
            return new ParentPickerDialog(candidates, current, surface);
        },
        kParentPickerWidth);
    const overlay::SurfaceResult result = co_await std::move(showing);
    // The page may have gone during the wait, so the guard is tested before anything is sent: a
    // pick made for a page that has left is dropped, as is a dialog closed without one.
    if (!result || !shown)
        co_return;
    const QString picked = result->toString();
    models::UpdateOrganizationRequest request;
    // The request carries either the flag or an id, never both: an empty pick clears the parent,
    // any other is taken as the new parent's id.
    if (picked.isEmpty())
        request.clearParentOrganization = true;
    else
        request.parentOrganizationId = picked;
    try {
        QCoro::Task<models::Organization> updating =
            container.notifier(organizationMutationsProvider).update(organization.id, request);
        (void)co_await std::move(updating);
    } catch (...) {
        // A failure is logged in every case, but the error is shown just while the page is still
        // there. The exception stops here, so a failed update does not reach the detached runner.
        appLog(QStringLiteral("[People] Parent change failed: ") + toolkit::async::describeException(std::current_exception()));
        if (shown)
            feedback::showOperationError(container, std::current_exception());
    }
}

} // namespace people
