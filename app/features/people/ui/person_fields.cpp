/*
 * Draws and drives the two value widgets of a person's page, with the helpers for a borderless
 * field and for copying a value. In the contact row only the text is a child widget; the icon,
 * tint and copy icon are painted on the row around it, so clicks there reach the row and run the
 * copy action. The chip keeps the person's organization id and the list of active organizations
 * apart, and works out its name again whenever either changes. Both widgets report through
 * callbacks given by their owner and store nothing themselves.
 */
#include "app/features/people/ui/person_fields.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/system_clipboard.h"
#include "app/features/people/state/people_units.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace people {

namespace ts = toolkit::state;

namespace {

constexpr char32_t kFieldCopyGlyph = 0xF66C;     // content_copy
constexpr char32_t kFieldBuildingGlyph = 0xEF0B; // business
constexpr char32_t kFieldChevronGlyph = 0xF63B;  // chevron_right
constexpr int kFieldIconSize = 20;
constexpr int kFieldCopySize = 18;
constexpr int kFieldRowHeight = 48;
constexpr int kFieldSide = 12;
constexpr int kFieldGap = 12;
constexpr qreal kFieldRadius = 10;
const theme::TextStyle kFieldTextStyle{15, 400, 0, 1.3, {}};
const theme::TextStyle kFieldChipStyle{14, 500, 0, 1.3, {}};

} // namespace

void makeSeeThrough(QLineEdit *field)
{
    field->setProperty("bareField", true);
    field->setAutoFillBackground(false);
}

// The label serves both messages: "Email" gives "Email copied" on success and "Couldn't copy
// email" on failure.
void copyPersonField(ts::Container &container, const QString &value, const QString &label)
{
    // Telling of a copy that did not happen would be a failure shown as success.
    if (!services::copyPlainText(value)) {
        feedback::showToast(container, QStringLiteral("Couldn't copy ") + label.toLower(), feedback::ToastTone::error);
        return;
    }
    feedback::showToast(container, label + QStringLiteral(" copied"));
}

// ---- ContactFieldRow ------------------------------------------------------------------------

ContactFieldRow::ContactFieldRow(Settings settings, QWidget *parent) : QWidget(parent), m_settings(std::move(settings))
{
    setAttribute(Qt::WA_Hover);
    setMinimumHeight(kFieldRowHeight);
    auto *row = new QHBoxLayout(this);
    // The margins keep the field clear of the painted icons: 12 + 20 + 12 = 44 pixels at the start
    // and 12 + 18 + 12 = 42 at the end. paintEvent and copyIconRect use the same constants, so a
    // change to one must keep all three in step.
    row->setContentsMargins(kFieldSide + kFieldIconSize + kFieldGap, 0, kFieldSide + kFieldCopySize + kFieldGap, 0);
    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setPlaceholderText(m_settings.placeholder);
    m_field->setAccessibleName(m_settings.label);
    m_field->setInputMethodHints(m_settings.keyboard);
    m_field->setFont(kFieldTextStyle.font());
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    makeSeeThrough(m_field);
    // Focus goes to the inner field and not to the row, so the row has to watch the field to know
    // when to repaint its tint.
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    // Only the user's own edits count; a fill from the record is no edit.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_settings.onEdited)
            m_settings.onEdited(text);
    });
    // Unlike textEdited, this also fires for a fill, so the icon's ink and the copy icon follow
    // the text wherever it came from.
    connect(m_field, &QLineEdit::textChanged, this, [this] { update(); });
}

QString ContactFieldRow::text() const
{
    return m_field->text();
}

void ContactFieldRow::fill(const QString &text)
{
    // Setting even an equal text would move the caret to the end and clear the undo history, and
    // the record is filled in again at each change of the list.
    if (m_field->text() == text)
        return;
    m_field->setText(text);
}

void ContactFieldRow::setCopyAction(std::function<void()> copy)
{
    m_copy = std::move(copy);
    // The field has its own text cursor, so this one shows over the rest of the row, where a click
    // copies.
    setCursor(m_copy ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

bool ContactFieldRow::showsCopyIcon() const
{
    // The text decides only about the icon; mouseReleaseEvent asks for the action alone.
    return m_copy && !m_field->text().isEmpty();
}

QRect ContactFieldRow::copyIconRect() const
{
    // In a row of 320 by 48 the icon starts at x = 320 - 12 - 18 = 290 and y = (48 - 18) / 2 = 15.
    return QRect(width() - kFieldSide - kFieldCopySize, (height() - kFieldCopySize) / 2, kFieldCopySize, kFieldCopySize);
}

QSize ContactFieldRow::sizeHint() const
{
    return QSize(320, kFieldRowHeight);
}

void ContactFieldRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    // Moving the pointer from the row onto its field sends the row no leave event, so the tint
    // stays while the pointer is over the text.
    if (m_hovered || m_field->hasFocus()) {
        QPainterPath tint;
        tint.addRoundedRect(QRectF(rect()).adjusted(0, 2, 0, -2), kFieldRadius, kFieldRadius);
        painter.fillPath(tint, interaction::hoverFillColor(this));
    }
    const qreal dpr = devicePixelRatioF();
    const QColor ink = m_field->text().isEmpty() ? colors.textMuted : colors.text;
    painter.drawPixmap(kFieldSide, (height() - kFieldIconSize) / 2, icons::pixmap(m_settings.icon, kFieldIconSize, ink, dpr));
    if (showsCopyIcon())
        painter.drawPixmap(copyIconRect().topLeft(), icons::pixmap(kFieldCopyGlyph, kFieldCopySize, colors.textMuted, dpr));
}

void ContactFieldRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The field takes the clicks on the text; the rest of the row copies.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_copy) {
        m_copy();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ContactFieldRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ContactFieldRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

bool ContactFieldRow::eventFilter(QObject *watched, QEvent *event)
{
    // The events are only observed: the base filter returns false, so the field still handles its
    // focus itself.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

// ---- PersonOrganizationChip -----------------------------------------------------------------

PersonOrganizationChip::PersonOrganizationChip(ts::Container &container, std::function<void()> onClick, QWidget *parent)
    : QWidget(parent), m_onClick(std::move(onClick)), m_watch(container)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Organization"));
    // A renamed organization, or one that joins or leaves the list, changes the chip even when the
    // person's record stays the same.
    m_watch.on(activeOrganizationsProvider, [this](const QList<models::Organization> &active) {
        m_active = active;
        resolve();
    });
}

void PersonOrganizationChip::setPerson(const models::PersonWithOrg &person)
{
    // Only the id is kept. The person and the list may arrive in either order, as each of them
    // runs resolve.
    m_organizationId = person.organizationId;
    resolve();
}

void PersonOrganizationChip::resolve()
{
    // An archived organization is not offered: the chip asks for one.
    std::optional<QString> name;
    if (m_organizationId)
        for (const models::Organization &organization : std::as_const(m_active))
            if (organization.id == *m_organizationId) {
                name = organization.name;
                break;
            }
    // Stays empty both for a person without an organization and for an id that is not in the list.
    m_name = name;
    setAccessibleDescription(shownText());
    // sizeHint depends on the text and on the chevron, so the layout must ask for it again.
    updateGeometry();
    update();
}

QString PersonOrganizationChip::shownText() const
{
    return m_name.value_or(QStringLiteral("Add organization"));
}

QSize PersonOrganizationChip::sizeHint() const
{
    const QFontMetrics metrics(kFieldChipStyle.font());
    const int chevron = m_name ? 4 + 14 : 0;
    // A name 100 pixels wide gives 8 + 16 + 6 + 100 + 18 + 8 = 156; without an organization the
    // chevron's 18 fall away. paintEvent steps through the same widths.
    return QSize(8 + 16 + 6 + metrics.horizontalAdvance(shownText()) + chevron + 8, 32);
}

void PersonOrganizationChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal dpr = devicePixelRatioF();
    const QColor iconInk = m_name ? colors.textMuted : (m_hovered ? colors.textMuted : colors.textFaint);
    const QColor textInk = m_name ? colors.text : iconInk;
    const QSize natural = sizeHint();
    // Centres the content in a wider chip: at 200 pixels with a natural width of 156 it starts at
    // 22 + 8 = 30. In a narrower one it starts at 8 and runs over at the end.
    int x = std::max(0, (width() - natural.width()) / 2) + 8;
    const int mid = height() / 2;
    painter.drawPixmap(x, mid - 8, icons::pixmap(kFieldBuildingGlyph, 16, iconInk, dpr));
    x += 16 + 6;
    QFont font = kFieldChipStyle.font();
    font.setUnderline(m_name && m_hovered);
    painter.setFont(font);
    painter.setPen(textInk);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(shownText());
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, shownText());
    x += textWidth + 4;
    if (m_name)
        painter.drawPixmap(x, mid - 7, icons::pixmap(kFieldChevronGlyph, 14, colors.textMuted, dpr));
    if (const auto outline = interaction::focusOutlineDecoration(this, hasFocus(), 8)) {
        painter.setRenderHint(QPainter::Antialiasing);
        interaction::paintOutline(painter, QRectF(rect()), *outline);
    }
}

void PersonOrganizationChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick) {
        m_onClick();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void PersonOrganizationChip::keyPressEvent(QKeyEvent *event)
{
    // Makes the chip work from the keyboard like a button; other keys go on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && m_onClick) {
        m_onClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PersonOrganizationChip::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void PersonOrganizationChip::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

} // namespace people
