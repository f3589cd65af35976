/*
 * Shows a small dialog that lists the navigation destinations and takes the user to one by
 * keyboard or mouse. The dialog owns the highlight, the destinations and the keys, while the list
 * only paints the rows it is given and reports clicks by index. A change of the view order
 * rebuilds the destinations and clamps the highlight. Every choice, from a key, a click or an
 * assistive tool, ends in choose(), which dismisses the surface before navigating. The rows are
 * painted, not widgets, so separate accessible objects describe them.
 */
#include "app/features/sidebar/ui/go_to_dialog.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/keyed_list_accessible.h"
#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/structure/ui/key_cap.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/sidebar/state/sidebar_rules.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace sidebar {

namespace {

using models::NavDestinationId;

// The width serves three times: as the dialog's limit, as the list's preferred width and as the
// width asked of the card.
constexpr int kGoToMaxWidth = 400;
constexpr int kGoToMaxHeight = 500;
constexpr char32_t kGoToHeaderGlyph = 0xF7C4;
constexpr char32_t kGoToCloseGlyph = 0xE16A;
constexpr char32_t kGoToCheckGlyph = 0xE156;
const QColor kGoToSelectedAccent(0xE2, 0x72, 0x5B);

// A key cap and what the key does, as the dialog's foot shows them.
class KeyHintChip final : public QWidget {
public:
    KeyHintChip(QString key, QString description, QWidget *parent = nullptr)
        : QWidget(parent), m_key(std::move(key)), m_description(std::move(description))
    {
        setObjectName(QStringLiteral("keyHintChip"));
    }

    // Cap, gap and text side by side: a cap 24 wide and a text 50 wide give 24 + 6 + 50 = 80. The
    // 6 must match the gap in paintEvent(), and the height doesn't go below 20.
    QSize sizeHint() const override
    {
        const QSizeF cap = structure::KeyCap::capSize(m_key);
        const int text = QFontMetrics(font()).horizontalAdvance(m_description);
        return {int(cap.width()) + 6 + text, qMax(int(cap.height()), 20)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QSizeF cap = structure::KeyCap::capSize(m_key);
        structure::KeyCap::paintCap(p, QRectF(0, (height() - cap.height()) / 2.0, cap.width(), cap.height()), m_key, this);
        p.setFont(theme::TextStyle{12, 400, 0, 1.2}.font());
        p.setPen(theme::appColorsOf(this).textMuted);
        p.drawText(QRect(int(cap.width()) + 6, 0, width() - int(cap.width()) - 6, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, m_description);
    }

private:
    QString m_key;
    QString m_description;
};

// Stands for one painted row, known only by its index. The list may shrink or go away while an
// assistive tool still holds this object, so whatever reads the row asks isValid() first and
// otherwise answers with an empty value.
class GoToRowAccessible final : public interaction::PaintedElementAccessible<GoToList> {
public:
    GoToRowAccessible(GoToList *list, int index) : PaintedElementAccessible(list), m_index(index) {}

    bool isValid() const override { return m_owner && m_index < m_owner->rowCount(); }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_owner->rowName(m_index) : QString();
    }
    QRect rect() const override
    {
        return isValid() ? onScreen(m_owner->viewport(), m_owner->rowRect(m_index)) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        // Two separate things: selected marks the page the user is on, focused marks the row the
        // arrow keys have reached. One row can be both.
        s.selected = m_owner->isRowCurrent(m_index);
        s.focused = m_owner->highlightedRow() == m_index;
        return s;
    }

private:
    // Takes the same way as a mouse click, through the list's chooseRow().
    void press() override
    {
        if (isValid())
            m_owner->chooseRow(m_index);
    }

    int m_index;
};

class GoToListAccessible final : public interaction::KeyedListAccessible {
public:
    explicit GoToListAccessible(GoToList *list) : KeyedListAccessible(list) {}
    // The highlighted row says it is focused itself; focus is the list's own.
    QAccessibleInterface *focusChild() const override { return QAccessibleWidget::focusChild(); }

private:
    GoToList *list() const { return static_cast<GoToList *>(widget()); }
    // The rows by place: the list is made again for each query.
    QStringList rowKeys() const override
    {
        QStringList keys;
        for (int i = 0; i < list()->rowCount(); ++i)
            keys << QString::number(i);
        return keys;
    }
    QString currentKey() const override { return {}; }
    // Reverses rowKeys(): the key "3" becomes the object for row 3.
    QAccessibleInterface *makeRow(const QString &key) const override { return new GoToRowAccessible(list(), key.toInt()); }
    std::optional<int> rowAt(const QPoint &at) const override
    {
        return list()->rowAt(list()->viewport()->mapFromGlobal(at));
    }
};

// Qt calls this with the name of the object's class and then of its base classes. The name check
// is what makes the cast valid, and null leaves the object to other factories.
QAccessibleInterface *goToListFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("sidebar::GoToList") && object && object->isWidgetType())
        return new GoToListAccessible(static_cast<GoToList *>(object));
    return nullptr;
}

} // namespace

// Only the text part grows with the scale; the 28 is fixed. Scale 1.0 gives 36 + 28 = 64, and
// scale 1.5 gives 54 + 28 = 82.
int goToRowHeight(qreal textScale)
{
    return int(std::lround(36 * textScale)) + 28;
}

// ---- the list -------------------------------------------------------------------------------

GoToList::GoToList(QWidget *parent) : QAbstractScrollArea(parent), m_rowHeight(goToRowHeight(1.0))
{
    // A function-local static runs its initialiser once, so the factory is installed with the
    // first list and not again for later ones.
    static const bool accessible = [] {
        QAccessible::installFactory(goToListFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("goToList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps the focus, and with it the arrow keys, on the dialog when a row is clicked.
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves arrive only while a button is held, and the hover mark wouldn't
    // follow the mouse.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

// Replaces the whole content at once. The scroll range depends on the number of rows, so it is
// worked out again before the repaint.
void GoToList::setRows(QList<NavDestinationId> destinations, QString location, int highlighted)
{
    m_destinations = std::move(destinations);
    m_location = std::move(location);
    m_highlighted = highlighted;
    updateGeometry();
    updateScrollBar();
    viewport()->update();
}

// The name read out for a row: the label alone, or the label, a comma and the description when
// there is one. An index out of range gives an empty name.
QString GoToList::rowName(int index) const
{
    if (index < 0 || index >= m_destinations.size())
        return {};
    const navigation::DestinationLook &look = navigation::lookOf(m_destinations.at(index));
    return look.description.isEmpty() ? look.label : look.label + QStringLiteral(", ") + look.description;
}

bool GoToList::isRowCurrent(int index) const
{
    return index >= 0 && index < m_destinations.size()
           && navigation::isNavDestinationActive(m_destinations.at(index), m_location);
}

// The range check also covers the -1 that rowAt() returns for a click below the last row.
void GoToList::chooseRow(int index)
{
    if (index >= 0 && index < m_destinations.size() && m_choose)
        m_choose(index);
}

// The height of all rows together, without scrolling: five rows of 64 ask for 320. The dialog's
// maximum height may grant less, and then the list scrolls.
QSize GoToList::sizeHint() const
{
    return {kGoToMaxWidth, int(m_destinations.size()) * m_rowHeight};
}

// In viewport coordinates, so scrolling moves it. With rows of 64 and a scroll of 100, row 3
// starts at 192 - 100 = 92. The index isn't checked here.
QRect GoToList::rowRect(int index) const
{
    return QRect(0, index * m_rowHeight - verticalScrollBar()->value(), viewport()->width(), m_rowHeight);
}

// The inverse of rowRect(): y = 92 with a scroll of 100 gives 192 / 64 = row 3. The test for y >=
// 0 is needed because integer division rounds towards zero, so -10 / 64 would otherwise count as
// row 0.
int GoToList::rowAt(QPoint viewportPos) const
{
    const int index = (viewportPos.y() + verticalScrollBar()->value()) / m_rowHeight;
    return viewportPos.y() >= 0 && index < m_destinations.size() ? index : -1;
}

void GoToList::centreRow(int index)
{
    QScrollBar *bar = verticalScrollBar();
    // Puts the middle of the row at the middle of the viewport. Row 10 of height 64 in a viewport
    // of 400 gives 640 + 32 - 200 = 472. Row 0 gives -168, which the clamp turns into the top of
    // the list.
    const int offset = index * m_rowHeight + m_rowHeight / 2 - viewport()->height() / 2;
    bar->setValue(std::clamp(offset, bar->minimum(), bar->maximum()));
}

void GoToList::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(m_rowHeight / 2);
    // The range is what doesn't fit: ten rows of 64 in a viewport of 400 leave 240 to scroll. When
    // all rows fit it is 0, not negative.
    bar->setRange(0, std::max(0, int(m_destinations.size()) * m_rowHeight - viewport()->height()));
}

void GoToList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The viewport's height enters the page step and the range, so both follow a resize.
    updateScrollBar();
}

bool GoToList::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const int row = rowAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // Repaints only when the pointer crosses into another row, not on each move within one.
        if (row != m_hovered) {
            m_hovered = row;
            viewport()->update();
        }
        return true;
    }
    case QEvent::Leave:
        m_hovered = -1;
        viewport()->update();
        break;
    // The choice falls on release, at the row under the pointer then. Other buttons are swallowed
    // without effect.
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int row = rowAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton)
            chooseRow(row);
        return true;
    }
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GoToList::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal dpr = devicePixelRatioF();
    // Painting starts at the first row in view and stops at the first one below the viewport, so
    // the cost depends on the visible rows and not on the length of the list.
    const int first = std::max(0, verticalScrollBar()->value() / m_rowHeight);
    for (int i = first; i < m_destinations.size(); ++i) {
        const QRect rect = rowRect(i);
        if (rect.top() > viewport()->height())
            break;
        const NavDestinationId destination = m_destinations.at(i);
        const navigation::DestinationLook &look = navigation::lookOf(destination);
        const bool selected = navigation::isNavDestinationActive(destination, m_location);
        const bool highlighted = i == m_highlighted;
        const QRect box = rect.adjusted(8, 2, -8, -2);
        // The current page keeps its tint even when it is also highlighted or hovered; the sunken
        // background is for the other rows.
        if (selected || highlighted || i == m_hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(selected ? colors.accentTint : colors.backgroundSunken);
            p.drawRoundedRect(QRectF(box), 8, 8);
        }
        if (highlighted && !selected) {
            // A highlighted row gets an outline besides the background, which sets it apart from a
            // merely hovered one. The inset of half a pixel keeps the one-pixel line sharp and
            // inside the box.
            p.setPen(QPen(colors.borderStrong, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        }
        const int icon = 20;
        QPixmap glyph = icons::pixmap(selected ? look.filledIcon : look.outlineIcon, icon,
                                      selected ? kGoToSelectedAccent : colors.textSecondary, dpr);
        // Icons that point in a direction are flipped when the layout runs from right to left.
        if (look.mirrored && layoutDirection() == Qt::RightToLeft)
            glyph = glyph.transformed(QTransform::fromScale(-1, 1));
        p.drawPixmap(box.left() + 14, box.center().y() - icon / 2, glyph);
        const int textLeft = box.left() + 14 + icon + 14;
        int textRight = box.right() - 14;
        if (selected) {
            p.drawPixmap(textRight - 18, box.center().y() - 9, icons::pixmap(kGoToCheckGlyph, 18, kGoToSelectedAccent, dpr));
            // The check mark takes 18 pixels plus a gap of 10 from the text, so long labels are
            // cut short before they reach it.
            textRight -= 18 + 10;
        }
        const QFont labelFont = theme::TextStyle{14, selected ? 700 : 600, 0, 1.25}.font();
        const QFont descriptionFont = theme::TextStyle{12, 400, 0, 1.25}.font();
        const int labelHeight = QFontMetrics(labelFont).height();
        const int descriptionHeight = QFontMetrics(descriptionFont).height();
        // Centres label, gap and description as one block. With heights of 17 and 15 the block is
        // 34 high and starts 17 above the middle of the row.
        int y = box.center().y() - (labelHeight + 2 + descriptionHeight) / 2;
        const int width = textRight - textLeft;
        p.setFont(labelFont);
        p.setPen(colors.text);
        p.drawText(QRect(textLeft, y, width, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(look.label, Qt::ElideRight, width));
        y += labelHeight + 2;
        p.setFont(descriptionFont);
        p.setPen(colors.textMuted);
        p.drawText(QRect(textLeft, y, width, descriptionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(look.description, Qt::ElideRight, width));
    }
}

// ---- the dialog -----------------------------------------------------------------------------

GoToDialog::GoToDialog(toolkit::state::Container &container, overlay::Surface &surface, QString location,
                       Navigate navigate, QWidget *parent)
    : QWidget(parent), m_surface(surface), m_location(std::move(location)), m_navigate(std::move(navigate)),
      m_watch(container)
{
    setObjectName(QStringLiteral("goToDialog"));
    setAccessibleName(QStringLiteral("Go to\u2026"));
    setFocusPolicy(Qt::StrongFocus);
    setMaximumSize(kGoToMaxWidth, kGoToMaxHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 0, 12, 10);
    header->setSpacing(10);
    // Gets its picture in showEvent(), where the theme colour and the pixel ratio are looked up.
    auto *glyph = new QLabel(this);
    glyph->setFixedSize(20, 20);
    glyph->setObjectName(QStringLiteral("goToGlyph"));
    header->addWidget(glyph);
    auto *title = new theme::TextLabel(QStringLiteral("Go to\u2026"), theme::TextStyle{16, 700, 0, 1.25}, this);
    structure::followAppColor(title, &theme::AppColors::text);
    header->addWidget(title, 1);
    auto *close = new controls::GlyphButton(kGoToCloseGlyph, 18, QStringLiteral("Close"),
                                            [s = &surface] { s->dismiss(); }, this);
    close->setObjectName(QStringLiteral("goToClose"));
    // A click on the button mustn't take the focus, or the dialog would lose its arrow keys.
    close->setFocusPolicy(Qt::NoFocus);
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(new structure::HairlineDivider(this));

    m_list = new GoToList(this);
    m_list->setOnChoose([this](int index) { choose(index); });
    column->addWidget(m_list, 1);
    column->addWidget(new structure::HairlineDivider(this));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(12, 10, 12, 0);
    footer->setSpacing(18);
    footer->addStretch(1);
    footer->addWidget(new KeyHintChip(QStringLiteral("\u2191\u2193"), QStringLiteral("navigate"), this));
    footer->addWidget(new KeyHintChip(QStringLiteral("\u21B5"), QStringLiteral("select"), this));
    footer->addWidget(new KeyHintChip(QStringLiteral("Esc"), QStringLiteral("close"), this));
    footer->addStretch(1);
    column->addLayout(footer);

    // Set once, when the dialog opens; later lists only clamp it.
    const QList<NavDestinationId> first = goToDestinations(container.read(navigation::visibleViewOrderProvider));
    // Set before the watch is made, because rebuild() keeps and clamps this value rather than
    // choosing one.
    m_highlighted = goToInitialIndex(first, m_location);
    m_watch.on(navigation::visibleViewOrderProvider,
               [this](const QList<NavDestinationId> &order) { rebuild(order); });
    surface.setInitialFocus(this);
}

// The highlight stays at its index, not with its destination. If it was 7 and five rows remain it
// becomes 4; with no rows it becomes 0, and the users of the index check for an empty list
// themselves.
void GoToDialog::rebuild(const QList<NavDestinationId> &order)
{
    m_destinations = goToDestinations(order);
    if (m_highlighted >= m_destinations.size())
        m_highlighted = std::max(0, int(m_destinations.size()) - 1);
    m_list->setRows(m_destinations, m_location, m_highlighted);
}

void GoToDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (auto *glyph = findChild<QLabel *>(QStringLiteral("goToGlyph")))
        glyph->setPixmap(icons::pixmap(kGoToHeaderGlyph, 20, theme::appColorsOf(this).accent, devicePixelRatioF()));
    // The picture is renewed on each show, but the focus is taken only on the first. The zero
    // timer waits until the show event has been dealt with.
    if (!m_opened) {
        m_opened = true;
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
}

void GoToDialog::moveHighlight(int delta)
{
    if (m_destinations.isEmpty())
        return;
    // The list is handed its rows again because the highlight is part of what setRows() carries;
    // the destinations themselves haven't changed.
    m_highlighted = goToMovedIndex(m_highlighted, delta, int(m_destinations.size()));
    m_list->setRows(m_destinations, m_location, m_highlighted);
    const QPointer<GoToDialog> self(this);
    const int index = m_highlighted;
    // Centring waits for the next turn of the event loop. If the highlight has moved on by then
    // the call does nothing, so of several quick moves only those to the final row scroll the
    // list. The guarded pointer covers a dialog closed in between.
    QTimer::singleShot(0, this, [self, index] {
        if (self && self->m_highlighted == index)
            self->m_list->centreRow(index);
    });
}

void GoToDialog::choose(int index)
{
    if (index < 0 || index >= m_destinations.size())
        return;
    // A destination without a primary route does nothing, and the dialog stays open.
    if (const std::optional<QString> route = navigation::primaryRouteOf(m_destinations.at(index)))
        goTo(*route);
}

void GoToDialog::goTo(const QString &route)
{
    // Copied first, because dismissing the surface may destroy this dialog along with its members.
    // Nothing after the dismissal may touch a member, and the route passed in must not belong to
    // the dialog either.
    const Navigate navigate = m_navigate;
    m_surface.dismiss();
    if (navigate)
        navigate(route);
}

void GoToDialog::keyPressEvent(QKeyEvent *event)
{
    // Repeats of a held key are swallowed, so holding an arrow moves one row and holding Return
    // chooses once.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        moveHighlight(+1);
        break;
    case Qt::Key_Up:
        moveHighlight(-1);
        break;
    case Qt::Key_Return:
        choose(m_highlighted);
        break;
    case Qt::Key_Escape:
        m_surface.dismiss();
        break;
    default:
        // Keys without a meaning here return early, so they skip the accept() below and the base
        // class decides about them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

overlay::Surface *showGoToDialog(QWidget *context, toolkit::state::Container &container, const QString &location,
                                 GoToDialog::Navigate navigate)
{
    if (!context)
        return nullptr;
    // The builder captures a pointer, so the container isn't copied and must outlive the dialog.
    // The location and the callback are captured by value and don't depend on the caller's
    // variables.
    toolkit::state::Container *state = &container;
    return overlay::openCardDialog(
        context,
        [state, location, navigate](overlay::Surface &surface) -> QWidget * {
            return new GoToDialog(*state, surface, location, navigate);
        },
        kGoToMaxWidth);
}

} // namespace sidebar
