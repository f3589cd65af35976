#include "app/features/attachments/ui/attachment_list.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/activation.h"
#include "app/components/interaction/ui/delayed_tooltip.h"
#include "app/components/interaction/ui/keyed_list_accessible.h"
#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/attachments/state/attachment_files.h"
#include "app/features/attachments/ui/attachment_tile.h"
#include "toolkit/async/detached.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace attachments {

namespace {

constexpr int kPad = 12;
constexpr int kGap = 12;
constexpr int kRowGap = 8;     // between two boxes
constexpr int kMenuSide = 36;  // a 20 px glyph with 8 px round it
constexpr int kMenuInset = 4;  // the button's right edge from the box's
constexpr char32_t kMoreGlyph = 0xE402;

theme::TextStyle nameStyle(const QColor &color)
{
    return theme::TextStyle{14, 500, -0.07, 1.43, color};
}

theme::TextStyle sizeStyle(const QColor &color)
{
    return theme::TextStyle{12, 400, 0, 1.33, color};
}

// A few type glyphs serve every row: drawn once per name, colour and pixel ratio.
QPixmap typeGlyph(const FileType &type, qreal ratio)
{
    static QHash<QString, QPixmap> drawn;
    const QString key = type.iconName + type.color.name() + QString::number(ratio);
    auto found = drawn.find(key);
    if (found == drawn.end())
        found = drawn.insert(key, icons::namedPixmap(type.iconName, 20, type.color, ratio));
    return *found;
}

// ---- what a screen reader sees --------------------------------------------------------------

class RowPartAccessible final : public interaction::PaintedElementAccessible<AttachmentList> {
public:
    RowPartAccessible(AttachmentList *owner, int row, AttachmentList::Part part)
        : PaintedElementAccessible(owner), m_row(row), m_part(part)
    {
    }
    bool isValid() const override
    {
        return m_owner && m_row < m_owner->count()
               && (m_part == AttachmentList::Part::row || m_owner->menuRect(m_row).has_value());
    }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const AttachmentTile *tile = m_owner->tiles().at(m_row);
        if (t == QAccessible::Name)
            return m_part == AttachmentList::Part::row
                       ? tile->label()
                       : QStringLiteral("More options: ") + tile->attachment().originalFilename;
        return {};
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        return onScreen(m_owner, m_part == AttachmentList::Part::row ? m_owner->rowRect(m_row) : *m_owner->menuRect(m_row));
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = m_part == AttachmentList::Part::row;
        s.focused = s.focusable && m_owner->hasFocus() && m_owner->currentRow() == m_row;
        s.invisible = !m_owner->isVisible() || m_owner->visibleRegion().intersected(m_owner->rowRect(m_row)).isEmpty();
        return s;
    }

protected:
    void press() override { m_owner->press({m_row, m_part}); }

private:
    int m_row;
    AttachmentList::Part m_part;
};

// Each row, then its menu button where it has one.
class ListAccessible final : public interaction::KeyedListAccessible {
public:
    explicit ListAccessible(AttachmentList *list) : KeyedListAccessible(list) {}

private:
    AttachmentList *list() const { return static_cast<AttachmentList *>(widget()); }
    static QString keyOf(int row, AttachmentList::Part part)
    {
        return (part == AttachmentList::Part::menu ? QStringLiteral("menu ") : QStringLiteral("row ")) + QString::number(row);
    }
    QStringList rowKeys() const override
    {
        QStringList keys;
        for (int row = 0; row < list()->count(); ++row) {
            keys << keyOf(row, AttachmentList::Part::row);
            if (list()->menuRect(row))
                keys << keyOf(row, AttachmentList::Part::menu);
        }
        return keys;
    }
    QString currentKey() const override
    {
        const int current = list()->currentRow();
        return list()->hasFocus() && current >= 0 ? keyOf(current, AttachmentList::Part::row) : QString();
    }
    QAccessibleInterface *makeRow(const QString &key) const override
    {
        const bool menu = key.startsWith(QLatin1String("menu "));
        const int row = key.section(u' ', 1).toInt();
        return new RowPartAccessible(list(), row, menu ? AttachmentList::Part::menu : AttachmentList::Part::row);
    }
};

QAccessibleInterface *listAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("attachments::AttachmentList") && object && object->isWidgetType())
        return new ListAccessible(static_cast<AttachmentList *>(object));
    return nullptr;
}

} // namespace

AttachmentList::AttachmentList(toolkit::state::Container &container, QString kind, QString id, bool editable,
                               QWidget *parent)
    : QWidget(parent), m_container(container), m_kind(std::move(kind)), m_id(std::move(id)), m_editable(editable)
{
    static const bool installed = [] {
        QAccessible::installFactory(listAccessibleFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("attachmentList"));
    setAccessibleName(QStringLiteral("Attachments"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

AttachmentList::~AttachmentList() = default;

void AttachmentList::setAttachments(const QList<models::Attachment> &list)
{
    // Later: the list may be replaced from inside one of its rows' own actions.
    for (AttachmentTile *tile : std::as_const(m_tiles)) {
        tile->setOnChanged({});
        tile->deleteLater();
    }
    m_tiles.clear();
    m_tiles.reserve(list.size());
    for (const models::Attachment &attachment : list) {
        auto *tile = new AttachmentTile(m_container, attachment, m_kind, m_id, m_editable, this);
        const int row = int(m_tiles.size());
        tile->setOnChanged([this, row] { updateRow(row); });
        tile->setMenuAnchor([this, row] { return menuRect(row).value_or(rowRect(row)); });
        m_tiles.append(tile);
    }
    m_rowsWidth = -1;
    m_names.assign(size_t(m_tiles.size()), std::nullopt);
    m_estimates.assign(size_t(m_tiles.size()), -1);
    m_shaped.assign(size_t(m_tiles.size()), -1);
    m_hover = {};
    m_pressed = {};
    m_current = m_tiles.isEmpty() ? -1 : std::min(std::max(m_current, 0), int(m_tiles.size()) - 1);
    interaction::setDelayedToolTip(this, QString());
    updateGeometry();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&changed);
    }
}

qreal AttachmentList::textWidth(int width) const
{
    return std::max(0, width - 2 * kPad - kAttachmentPreview - kGap - (m_editable ? kMenuSide + kMenuInset : 0));
}

bool AttachmentList::wraps(int row, qreal column, const QFontMetricsF &metrics, QHash<char16_t, qreal> &advances) const
{
    // Layouts ask many widths, and shaping every name for each took most of a first frame: the
    // sum of the characters' advances (kept per character) tells all but the names within a few
    // per cent of the column, which are shaped once.
    const QString &name = m_tiles.at(row)->attachment().originalFilename;
    qreal &estimate = m_estimates[size_t(row)];
    if (estimate < 0) {
        estimate = 0;
        for (const QChar c : name) {
            // Beyond Latin, shaping joins, marks and pairs: no sum of characters says much there.
            if (c.unicode() >= 0x250) {
                estimate = std::numeric_limits<qreal>::quiet_NaN();
                break;
            }
            auto found = advances.find(c.unicode());
            if (found == advances.end())
                found = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
            estimate += *found;
        }
    }
    if (!std::isnan(estimate) && estimate < column * 0.95)
        return false;
    if (!std::isnan(estimate) && estimate > column * 1.05)
        return true;
    qreal &shaped = m_shaped[size_t(row)];
    if (shaped < 0)
        shaped = metrics.horizontalAdvance(name);
    return shaped > column;
}

const std::vector<AttachmentList::Row> &AttachmentList::rowsFor(int width) const
{
    if (m_rowsWidth == width && m_rows.size() == size_t(m_tiles.size()))
        return m_rows;
    m_rowsWidth = width;
    m_rows.clear();
    m_rows.reserve(size_t(m_tiles.size()));
    // A name wider than its column takes two lines (the second ends in an ellipsis when it is
    // longer still).
    const qreal column = textWidth(width);
    const QFont font = nameStyle({}).font();
    const QFontMetricsF metrics(font);
    // The characters' advances, for the one font every list names in.
    static QHash<char16_t, qreal> advances;
    static QString advancesFont;
    if (advancesFont != font.key()) {
        advances.clear();
        advancesFont = font.key();
    }
    const qreal one = theme::TextBlock::heightOf(nameStyle({}), 1);
    const qreal two = theme::TextBlock::heightOf(nameStyle({}), 2);
    const qreal size = theme::TextBlock::heightOf(sizeStyle({}), 1);
    int top = 0;
    for (int row = 0; row < count(); ++row) {
        const qreal text = (wraps(row, column, metrics, advances) ? two : one) + 2 + size;
        const int height = 2 * kPad + int(std::ceil(std::max<qreal>(kAttachmentPreview, text)));
        m_rows.push_back({top, height});
        top += height + kRowGap;
    }
    for (auto &name : m_names)
        name.reset();
    return m_rows;
}

const theme::TextBlock &AttachmentList::nameBlock(int row) const
{
    (void)rowsFor(width());
    std::optional<theme::TextBlock> &name = m_names[size_t(row)];
    if (!name)
        name.emplace(m_tiles.at(row)->attachment().originalFilename, nameStyle({}), textWidth(width()), 2);
    return *name;
}

int AttachmentList::heightForWidth(int width) const
{
    const std::vector<Row> &rows = rowsFor(width);
    return rows.empty() ? 0 : rows.back().top + rows.back().height;
}

QSize AttachmentList::sizeHint() const
{
    return {320, heightForWidth(width() > 0 ? width() : 320)};
}

QSize AttachmentList::minimumSizeHint() const
{
    return {2 * kPad + kAttachmentPreview + kGap + 40, 0};
}

QRect AttachmentList::rowRect(int row) const
{
    const std::vector<Row> &rows = rowsFor(width());
    if (row < 0 || size_t(row) >= rows.size())
        return {};
    return QRect(0, rows[size_t(row)].top, width(), rows[size_t(row)].height);
}

std::optional<QRect> AttachmentList::menuRect(int row) const
{
    if (!m_editable || row < 0 || row >= count())
        return std::nullopt;
    const QRect box = rowRect(row);
    return QRect(box.right() + 1 - kMenuInset - kMenuSide, box.center().y() + 1 - kMenuSide / 2, kMenuSide, kMenuSide);
}

AttachmentList::Hit AttachmentList::hitAt(QPoint point) const
{
    const std::vector<Row> &rows = rowsFor(width());
    if (point.x() < 0 || point.x() >= width())
        return {};
    // The first row whose bottom is below the point; the gap between two boxes is no row.
    const auto found = std::upper_bound(rows.begin(), rows.end(), point.y(),
                                        [](int y, const Row &r) { return y < r.top + r.height; });
    if (found == rows.end() || point.y() < found->top)
        return {};
    const int row = int(found - rows.begin());
    const std::optional<QRect> menu = menuRect(row);
    return {row, menu && menu->contains(point) ? Part::menu : Part::row};
}

void AttachmentList::press(Hit hit)
{
    if (hit.row < 0 || hit.row >= count())
        return;
    AttachmentTile *tile = m_tiles.at(hit.row);
    if (hit.part == Part::menu && tile->hasMenu())
        toolkit::async::runDetached(tile->openMenu(), QStringLiteral("AttachmentTile.menu"));
    else if (hit.part == Part::row)
        toolkit::async::runDetached(tile->open(), QStringLiteral("AttachmentTile.open"));
}

void AttachmentList::updateRow(int row)
{
    update(rowRect(row));
}

void AttachmentList::setHover(Hit hit)
{
    if (hit == m_hover)
        return;
    const int was = m_hover.row;
    m_hover = hit;
    updateRow(was);
    updateRow(hit.row);
    setCursor(hit.row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    interaction::setDelayedToolTip(this, hit.part == Part::menu ? QStringLiteral("More options") : QString());
}

void AttachmentList::setCurrent(int row)
{
    if (row == m_current || row < 0 || row >= count())
        return;
    const int was = m_current;
    m_current = row;
    updateRow(was);
    updateRow(row);
    if (QAccessible::isActive() && hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(m_editable ? 2 * row : row);
        QAccessible::updateAccessibility(&focus);
    }
}

void AttachmentList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_hover = {};
}

void AttachmentList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = hitAt(event->position().toPoint());
    if (m_pressed.row >= 0)
        setCurrent(m_pressed.row);
    updateRow(m_pressed.row);
    event->accept();
}

void AttachmentList::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    setHover(hit);
    if (m_pressed.row >= 0 && hit != m_pressed) {
        const int was = m_pressed.row;
        m_pressed = {};
        updateRow(was);
    }
    QWidget::mouseMoveEvent(event);
}

void AttachmentList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Hit was = m_pressed;
    m_pressed = {};
    updateRow(was.row);
    event->accept();
    if (was.row >= 0 && hitAt(event->position().toPoint()) == was)
        press(was);
}

void AttachmentList::leaveEvent(QEvent *event)
{
    setHover({});
    if (m_pressed.row >= 0) {
        const int was = m_pressed.row;
        m_pressed = {};
        updateRow(was);
    }
    QWidget::leaveEvent(event);
}

void AttachmentList::keyPressEvent(QKeyEvent *event)
{
    if (m_tiles.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int row = std::max(m_current, 0);
    if (event->key() == Qt::Key_Down && row + 1 < count()) {
        setCurrent(row + 1);
    } else if (event->key() == Qt::Key_Up && row > 0) {
        setCurrent(row - 1);
    } else if (interaction::isActivationKey(*event)) {
        setCurrent(row);
        press({row, Part::row});
    } else if (m_editable && (event->key() == Qt::Key_Menu
                              || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier))) {
        setCurrent(row);
        press({row, Part::menu});
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void AttachmentList::focusInEvent(QFocusEvent *event)
{
    if (m_current < 0 && !m_tiles.isEmpty())
        m_current = 0;
    updateRow(m_current);
    QWidget::focusInEvent(event);
}

void AttachmentList::focusOutEvent(QFocusEvent *event)
{
    updateRow(m_current);
    QWidget::focusOutEvent(event);
}

bool AttachmentList::event(QEvent *event)
{
    // Taken before the shortcut map sees them, so the activation keys reach keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride && !m_tiles.isEmpty()
        && interaction::isActivationShortcut(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void AttachmentList::paintEvent(QPaintEvent *event)
{
    if (m_tiles.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor hoverFill = interaction::hoverFillColor(this);
    const std::optional<interaction::OutlineDecoration> outline =
        interaction::focusOutlineDecoration(this, hasFocus(), 8);
    const qreal ratio = devicePixelRatioF();
    const qreal column = textWidth(width());
    const std::vector<Row> &rows = rowsFor(width());
    const QRect exposed = event->rect();
    auto first = std::upper_bound(rows.begin(), rows.end(), exposed.top(),
                                  [](int y, const Row &r) { return y < r.top + r.height; });
    for (auto it = first; it != rows.end() && it->top <= exposed.bottom(); ++it) {
        const int row = int(it - rows.begin());
        const AttachmentTile *tile = m_tiles.at(row);
        const QRectF box(0, it->top, width(), it->height);

        painter.setPen(QPen(colors.border, 1));
        painter.setBrush(colors.surface);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const bool rowLit = (m_hover.row == row && m_hover.part == Part::row)
                            || (m_pressed.row == row && m_pressed.part == Part::row);
        if (rowLit) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(hoverFill);
            painter.drawRoundedRect(box, 8, 8);
        }
        if (outline && row == m_current)
            interaction::paintOutline(painter, box, *outline);

        const QRectF preview(kPad, box.top() + (box.height() - kAttachmentPreview) / 2.0, kAttachmentPreview,
                             kAttachmentPreview);
        if (const std::optional<QImage> &thumbnail = tile->thumbnail()) {
            QPainterPath clip;
            clip.addRoundedRect(preview, 8, 8);
            painter.save();
            painter.setClipPath(clip);
            // Covering the square: the shorter side fills it, the longer is cut evenly.
            const QSizeF image = thumbnail->size();
            const qreal scale = std::max(preview.width() / image.width(), preview.height() / image.height());
            const QSizeF shown(preview.width() / scale, preview.height() / scale);
            const QRectF source(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2),
                                shown);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(preview, *thumbnail, source);
            painter.restore();
        } else {
            const FileType type = attachmentFileType(tile->attachment());
            QColor tint = type.color;
            tint.setAlphaF(0.10);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            painter.drawRoundedRect(preview, 8, 8);
            painter.drawPixmap(QPointF(preview.center().x() - 10, preview.center().y() - 10), typeGlyph(type, ratio));
        }

        const qreal left = kPad + kAttachmentPreview + kGap;
        // The kept layout draws in the pen's colour (its role has none).
        const theme::TextBlock &name = nameBlock(row);
        const theme::TextBlock size(formatFileSize(tile->attachment()), sizeStyle(colors.textMuted), column, 1);
        painter.setPen(colors.text);
        const qreal textHeight = name.size().height() + 2 + size.size().height();
        const qreal top = box.top() + (box.height() - textHeight) / 2.0;
        name.draw(painter, QPointF(left, top), column, Qt::AlignLeft);
        size.draw(painter, QPointF(left, top + name.size().height() + 2), column, Qt::AlignLeft);

        if (const std::optional<QRect> menu = menuRect(row)) {
            const bool menuLit = (m_hover.row == row && m_hover.part == Part::menu)
                                 || (m_pressed.row == row && m_pressed.part == Part::menu);
            if (menuLit) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(hoverFill);
                painter.drawRoundedRect(QRectF(*menu), 6, 6);
            }
            overlay::drawGlyph(painter, QRectF(*menu), kMoreGlyph, 20, menuLit ? colors.text : colors.textMuted);
        }
    }
}

} // namespace attachments
