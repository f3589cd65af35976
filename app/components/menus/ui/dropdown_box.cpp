/*
 * Shows the chosen option in a bordered box and, on a tap, opens a popover listing all options.
 * setOptions stores the list and the index, showCurrent rebuilds the box's child from them, and
 * optionContent builds the content of both the box and the list rows. A tapped row closes the
 * surface with its index, which the close callback checks and passes to m_picked. That callback
 * leaves m_current alone, so the box shows the pick once its owner calls setOptions with the new
 * index.
 */
#include "app/components/menus/ui/dropdown_box.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace menus {

namespace {

constexpr char32_t kDropdownExpand = 0xE353;
constexpr int kDropdownExpandSize = 16;
constexpr int kDropdownRadius = 8;
const theme::TextStyle kDropdownText{14, 500, 0, 1.43, {}};

} // namespace

DropdownBox::DropdownBox(QWidget *parent) : Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("dropdownBox"));
    setCornerRadius(kDropdownRadius);
    setOnTap([this] { openMenu(); });
}

void DropdownBox::setOptions(QList<DropdownOption> options, int current)
{
    m_options = std::move(options);
    // An index outside the list becomes -1, meaning no choice: 3 with three options gives -1.
    // currentLabel and showCurrent rely on this when they index without a further check.
    m_current = current >= 0 && current < m_options.size() ? current : -1;
    showCurrent();
}

QString DropdownBox::currentLabel() const
{
    return m_current >= 0 ? m_options.at(m_current).label : QString();
}

void DropdownBox::setLabelFont(std::optional<QFont> font)
{
    m_font = std::move(font);
    showCurrent();
}

void DropdownBox::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    showCurrent();
}

QSize DropdownBox::sizeHint() const
{
    return Pressable::sizeHint().expandedTo(QSize(120, 36));
}

// The leading view after its indent, 8 px, then the label cut after `lines` lines.
QWidget *DropdownBox::optionContent(const DropdownOption &option, int lines, bool inBox) const
{
    // Made without a parent; both callers hand it straight to a Pressable.
    auto *content = new QWidget;
    // Lets presses through to the Pressable around the content, which handles the tap.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(content);
    // Room for the expand glyph at the end of the box.
    row->setContentsMargins(12 + (inBox ? 0 : option.indent), inBox ? 6 : 8, inBox ? 34 : 12, inBox ? 6 : 8);
    row->setSpacing(8);
    // `leading` is a function that makes a view, called for each build, so the box and its list
    // row get one each. Both the function and its result may be null.
    if (option.leading)
        if (QWidget *leading = option.leading())
            row->addWidget(leading, 0, Qt::AlignVCenter);
    const structure::AppColorField color = m_dimmed ? &theme::AppColors::textFaint : &theme::AppColors::text;
    // With a font of its own the label is a plain QLabel whose colour is fixed here, which is why
    // changeEvent rebuilds the content for this case only.
    if (m_font) {
        auto *label = new QLabel(option.label);
        label->setFont(*m_font);
        // Set on the label, not on the box, so a rebuild from changeEvent does not raise another
        // palette change for the box.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, theme::appColorsOf(this).*color);
        label->setPalette(palette);
        row->addWidget(label, 1);
    } else {
        auto *label = new theme::TextLabel(option.label, kDropdownText);
        label->setMaxLines(lines);
        // The box passes 1 line and never wraps; list rows pass 2.
        label->setWordWrap(lines > 1);
        structure::followAppColor(label, color);
        row->addWidget(label, 1);
    }
    return content;
}

void DropdownBox::setBoxLabel(const QString &label)
{
    m_boxLabel = label;
    // A box label replaces the option's text only as the Pressable's label; the drawn content
    // still shows the option.
    setLabel(m_boxLabel.isEmpty() ? currentLabel() : m_boxLabel);
}

void DropdownBox::showCurrent()
{
    setLabel(m_boxLabel.isEmpty() ? currentLabel() : m_boxLabel);
    // Without a choice an empty widget takes the place of the content.
    setChild(m_current >= 0 ? optionContent(m_options.at(m_current), 1, true) : new QWidget);
}

void DropdownBox::changeEvent(QEvent *event)
{
    Pressable::changeEvent(event);
    // A label of its own face takes the palette's colour again.
    if (m_font && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        showCurrent();
}

void DropdownBox::paintBackground(QPainter &p)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(colors.backgroundSunken);
    // Moved in by half a pixel so the 1 px border, centred on its path, fills whole pixels instead
    // of blurring over two.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kDropdownRadius, kDropdownRadius);
    // Comes last, as the sunken fill would otherwise cover what the base class paints.
    Pressable::paintBackground(p);
}

void DropdownBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintBackground(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QPixmap glyph = icons::pixmap(kDropdownExpand, kDropdownExpandSize, theme::appColorsOf(this).textSubtle,
                                        devicePixelRatioF());
    // In a box 120 px wide the glyph starts at 94, or at 10 in a right-to-left layout. It takes up
    // 26 px of the 34 that optionContent keeps free at the right.
    const qreal x = rtl ? 10 : width() - 10 - kDropdownExpandSize;
    p.drawPixmap(QRectF(x, (height() - kDropdownExpandSize) / 2.0, kDropdownExpandSize, kDropdownExpandSize), glyph,
                 QRectF(glyph.rect()));
}

overlay::Surface *DropdownBox::openMenu()
{
    if (m_menu && m_menu->isOpen())
        return m_menu;
    overlay::SurfaceSetup setup;
    setup.presentation = overlay::SurfacePresentation::popover;
    // The list is as wide as the box but at least 160 px: a box of 120 opens a list of 160.
    const int width = std::max(this->width(), 160);
    setup.options.width = width;
    setup.options.height = 420;
    const QPointer<DropdownBox> box(this);
    // Measures the box anew at each call, so a box that has moved gives its present place, and one
    // that is gone gives none.
    setup.options.anchorSource = [box]() -> std::optional<QRectF> {
        if (!box)
            return std::nullopt;
        return QRectF(box->mapTo(box->window(), QPointF(0, 0)), QSizeF(box->size()));
    };
    setup.options.anchorRect = setup.options.anchorSource();
    overlay::Surface *surface =
        overlay::Surface::open(this, setup, [box, width](overlay::Surface &s) -> QWidget * {
            auto *list = new QWidget;
            list->setObjectName(QStringLiteral("dropdownMenu"));
            list->setFixedWidth(width);
            auto *column = new QVBoxLayout(list);
            column->setContentsMargins(0, 4, 0, 4);
            column->setSpacing(0);
            if (!box)
                return list;
            for (qsizetype i = 0; i < box->m_options.size(); ++i) {
                auto *item = new interaction::Pressable(box->optionContent(box->m_options.at(i), 2, false));
                item->setObjectName(QStringLiteral("dropdownItem"));
                item->setLabel(box->m_options.at(i).label);
                // With m_current at -1 no row is selected.
                item->setSelected(int(i) == box->m_current);
                // The index is captured by value, because `i` moves on before any tap.
                item->setOnTap([surface = &s, index = int(i)] { surface->close(index); });
                column->addWidget(item);
            }
            return list;
        });
    if (!surface)
        return nullptr;
    // Changes the radius on a copy of the card's look, so its other fields stay; a card of another
    // type is left as it is.
    if (auto *card = dynamic_cast<overlay::SurfaceCard *>(surface->card())) {
        overlay::CardLook look = card->look();
        look.radius = kDropdownRadius;
        card->setLook(look);
    }
    m_menu = surface;
    surface->onClosed([box](const overlay::SurfaceResult &result) {
        if (!box || !result)
            return;
        const int index = result->toInt();
        // The options may have been replaced while the list was open, so the index is checked
        // against the present ones: 4 is dropped if only three remain. Picking the current option
        // again is still reported.
        if (index < 0 || index >= box->m_options.size())
            return;
        interaction::haptics::selectionClick();
        if (box->m_picked)
            box->m_picked(index);
    });
    return surface;
}

} // namespace menus
