#include "app/components/menus/ui/labeled_dropdown_row.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace menus {

namespace {

constexpr char32_t kDropdownExpand = 0xE353;
constexpr int kDropdownExpandSize = 16;
constexpr int kDropdownRadius = 8;
const theme::TextStyle kDropdownText{14, 500, 0, 1.43, {}};

// The box: the sunken fill, a 1 px border and the expand glyph at the end.
class DropdownBox final : public interaction::Pressable {
public:
    DropdownBox() { setCornerRadius(kDropdownRadius); }

protected:
    void paintBackground(QPainter &p) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.backgroundSunken);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kDropdownRadius, kDropdownRadius);
        Pressable::paintBackground(p);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintBackground(p);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QPixmap glyph = icons::pixmap(kDropdownExpand, kDropdownExpandSize, theme::appColorsOf(this).textSubtle,
                                            devicePixelRatioF());
        const qreal x = rtl ? 10 : width() - 10 - kDropdownExpandSize;
        p.drawPixmap(QRectF(x, (height() - kDropdownExpandSize) / 2.0, kDropdownExpandSize, kDropdownExpandSize),
                     glyph, QRectF(glyph.rect()));
    }
};

// The leading view, 8 px, then the label cut after `lines` lines.
QWidget *optionContent(const DropdownOption &option, int lines)
{
    auto *content = new QWidget;
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    if (option.leading)
        if (QWidget *leading = option.leading())
            row->addWidget(leading, 0, Qt::AlignVCenter);
    auto *label = new theme::TextLabel(option.label, kDropdownText);
    label->setMaxLines(lines);
    label->setWordWrap(lines > 1);
    structure::followAppColor(label, &theme::AppColors::text);
    row->addWidget(label, 1);
    return content;
}

} // namespace

DropdownRowBase::DropdownRowBase(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label = new theme::TextLabel(QString(), theme::TextStyle{14, 500, 0, 1.43, {}});
    m_label->setWordWrap(false);
    // The label keeps its width; the box takes what is left.
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    structure::followAppColor(m_label, &theme::AppColors::textMuted);
    row->addWidget(m_label);
    m_box = new DropdownBox;
    m_box->setObjectName(QStringLiteral("dropdownBox"));
    m_box->setOnTap([this] { openMenu(); });
    row->addWidget(m_box, 1);
}

void DropdownRowBase::setRow(const QString &label, QList<DropdownOption> options, int current)
{
    m_label->setText(label);
    m_options = std::move(options);
    m_current = current;
    m_box->setLabel(label);
    // Room for the expand glyph at the end.
    QWidget *shown = current >= 0 ? optionContent(m_options.at(current), 1) : new QWidget;
    if (shown->layout())
        shown->layout()->setContentsMargins(12, 6, 34, 6);
    m_box->setChild(shown);
}

overlay::Surface *DropdownRowBase::openMenu()
{
    if (m_menu && m_menu->isOpen())
        return m_menu;
    overlay::SurfaceSetup setup;
    setup.presentation = overlay::SurfacePresentation::popover;
    const int width = std::max(m_box->width(), 160);
    setup.options.width = width;
    setup.options.height = 420;
    const QPointer<interaction::Pressable> box(m_box);
    setup.options.anchorSource = [box]() -> std::optional<QRectF> {
        if (!box)
            return std::nullopt;
        return QRectF(box->mapTo(box->window(), QPointF(0, 0)), QSizeF(box->size()));
    };
    setup.options.anchorRect = setup.options.anchorSource();
    const QList<DropdownOption> options = m_options;
    const int current = m_current;
    overlay::Surface *surface = overlay::Surface::open(this, setup, [options, current, width](overlay::Surface &s) -> QWidget * {
        auto *list = new QWidget;
        list->setObjectName(QStringLiteral("dropdownMenu"));
        list->setFixedWidth(width);
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(0);
        for (qsizetype i = 0; i < options.size(); ++i) {
            auto *item = new interaction::Pressable(optionContent(options.at(i), 2));
            item->setObjectName(QStringLiteral("dropdownItem"));
            item->setLabel(options.at(i).label);
            item->setSelected(int(i) == current);
            item->setOnTap([surface = &s, index = int(i)] { surface->close(index); });
            column->addWidget(item);
        }
        return list;
    });
    if (!surface)
        return nullptr;
    if (auto *card = dynamic_cast<overlay::SurfaceCard *>(surface->card())) {
        overlay::CardLook look = card->look();
        look.radius = kDropdownRadius;
        card->setLook(look);
    }
    m_menu = surface;
    const QPointer<DropdownRowBase> self(this);
    surface->onClosed([self](const overlay::SurfaceResult &result) {
        if (!self || !result)
            return;
        interaction::haptics::selectionClick();
        self->picked(result->toInt());
    });
    return surface;
}

} // namespace menus
