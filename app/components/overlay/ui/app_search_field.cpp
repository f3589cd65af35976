#include "app/components/overlay/ui/app_search_field.h"

#include "app/components/overlay/ui/glyphs.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace overlay {

namespace {

constexpr int kLeadingGlyph = 18;
constexpr int kClearGlyph = 16;
// The filled field's icon sits in a box of this width; the field itself is as high.
constexpr int kFilledIconBox = 40;
constexpr int kFilledMinClear = 36;
constexpr int kCompactTarget = 44;
constexpr int kTarget = 32;

} // namespace

AppSearchField::AppSearchField(AppSearchFieldOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    const bool filled = m_options.variant == SearchFieldVariant::filled;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(filled ? 0 : theme::tokensOf(parent ? parent : this).spacing.md);

    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignCenter);
    if (filled)
        m_icon->setMinimumWidth(kFilledIconBox);
    row->addWidget(m_icon);

    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(m_options.hint);
    m_edit->setFrame(false);
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);

    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("searchClear"));
    m_clear->setIconSize(QSize(kClearGlyph, kClearGlyph));
    m_clear->setToolTip(QStringLiteral("Clear"));
    m_clear->setAutoRaise(true);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->hide();
    row->addWidget(m_clear);

    const QMetaObject::Connection shown =
        connect(m_edit, &QLineEdit::textChanged, this, [this] { updateClearButton(); });
    const QMetaObject::Connection edited = connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_options.onChanged)
            m_options.onChanged(text);
    });
    // The field owns its text and focus in one line edit: nothing handed in to adopt.
    m_departure.onStop(QStringLiteral("text listener"), [shown, edited] {
        QObject::disconnect(shown);
        QObject::disconnect(edited);
    });
    m_departure.onStop(QStringLiteral("key handler"), [this] { m_edit->removeEventFilter(this); });
    m_departure.onRelease(QStringLiteral("focus node"), [this] {
        delete m_edit;
        m_edit = nullptr;
    });
    connect(m_clear, &QToolButton::clicked, this, &AppSearchField::clear);
    setFocusProxy(m_edit);
    applyLook();
}

QString AppSearchField::text() const
{
    return m_edit->text();
}

void AppSearchField::setText(const QString &text)
{
    m_edit->setText(text);
}

void AppSearchField::clear()
{
    m_edit->clear();
    if (m_options.onChanged)
        m_options.onChanged(QString());
    m_edit->setFocus(Qt::OtherFocusReason);
}

void AppSearchField::updateClearButton()
{
    m_clear->setVisible(!m_edit->text().isEmpty());
}

void AppSearchField::applyLook()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const theme::Tokens &tokens = theme::tokensOf(this);
    const bool filled = m_options.variant == SearchFieldVariant::filled;
    m_icon->setPixmap(icons::pixmap(m_options.leadingIcon.unicode(), kLeadingGlyph, colors.textMuted,
                                    devicePixelRatioF()));
    m_clear->setIcon(icons::icon(kGlyphClear, kClearGlyph, colors.textMuted));
    const theme::TextStyle &style = filled ? tokens.text.searchFilled : tokens.text.searchInline;
    m_edit->setFont(style.font());
    layout()->setSpacing(filled ? 0 : tokens.spacing.md);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Text, colors.text);
    palette.setColor(QPalette::PlaceholderText, colors.textFaint);
    m_edit->setPalette(palette);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; color: %1; }")
                              .arg(cssColor(colors.text)));
    m_clear->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; padding: 0; background: transparent; }")
                               .arg(cssColor(colors.textMuted)));
    // The touch target grows in a compact window.
    const int side = isCompactWidth(this) ? kCompactTarget : kTarget;
    m_clear->setFixedSize(side, side);
    if (filled)
        m_clear->setMinimumWidth(std::max(side, kFilledMinClear));
    setMinimumHeight(filled ? kFilledIconBox : side);
}

void AppSearchField::showEvent(QShowEvent *event)
{
    applyLook();
    QWidget::showEvent(event);
}

bool AppSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && m_options.onEscape) {
            m_options.onEscape();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AppSearchField::paintEvent(QPaintEvent *)
{
    if (m_options.variant != SearchFieldVariant::filled)
        return;
    QColor fill = theme::appColorsOf(this).text;
    fill.setAlphaF(0.04);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    const qreal radius = theme::tokensOf(this).radii.field;
    p.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace overlay
