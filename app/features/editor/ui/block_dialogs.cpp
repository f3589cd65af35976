/*
 * Builds the contents of two pickers as widget trees that report each choice through callbacks and
 * leave showing and closing to the caller. The callout picker is built once, because a choice also
 * closes it. The card picker stays open, so it keeps the choice in shared state and refills its
 * cells after each tap. Both put wrapping rows of a fixed width into a transparent scroll area,
 * and the rows must be filled and sized before that area measures them.
 */
#include "app/features/editor/ui/block_dialogs.h"

#include "app/components/controls/ui/choice_tiles.h"
#include "app/components/icons/state/selectable_icons.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/editor/ui/block_frames.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace editor {

using toolkit::json::Json;

namespace {

// This comes to 424 px: each tile is counted with its gap, and the gap after the last one is taken
// off.
constexpr int kCellsWidth = 9 * 48 - 8; // nine 40 px tiles, 8 px apart

// A type chip: the type's icon and label in its colour, filled while chosen.
class CalloutTypeChip final : public interaction::Pressable {
public:
    CalloutTypeChip(CalloutType type, bool chosen, QWidget *parent) : Pressable(nullptr, parent), m_type(type), m_chosen(chosen)
    {
        setLabel(calloutTypeStyle(type).label);
        setSelected(chosen);
        setCornerRadius(8);
        setMinimumTarget(32);
    }
    QSize sizeHint() const override
    {
        // Measured in the style the painting uses, at a width so large that the label is not cut.
        // The fixed part is 12 px padding, 16 px icon, 4 px gap and 12 px padding, the same 44 px
        // that paintBackground takes off again; a label 40.3 px wide gives 41 + 44 = 85 px. A
        // change to one of the two places needs the other changed too.
        const theme::TextBlock label(calloutTypeStyle(m_type).label, {11, 500, 0, 1.45, {}}, 1e6, 1, false);
        return {int(std::ceil(label.size().width())) + 12 + 16 + 4 + 12, 32};
    }

protected:
    void paintBackground(QPainter &p) override
    {
        const CalloutTypeStyle &style = calloutTypeStyle(m_type);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(atOpacity(style.color, m_chosen ? 0.6 : 0.2), 1));
        p.setBrush(m_chosen ? atOpacity(style.color, 0.15) : QColor(Qt::transparent));
        // The half-pixel inset puts the middle of the 1 px pen inside the widget; without it the
        // outer half of the outline would be clipped.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        const QPixmap glyph = icons::namedPixmap(style.iconName, 16, style.color, devicePixelRatioF());
        p.drawPixmap(QRectF(12, (height() - 16) / 2.0, 16, 16), glyph, QRectF(glyph.rect()));
        const theme::TextBlock label(style.label, {11, 500, 0, 1.45, style.color}, width() - 44, 1, true);
        label.draw(p, QPointF(32, (height() - label.size().height()) / 2), width() - 44, Qt::AlignLeft);
    }

private:
    CalloutType m_type;
    bool m_chosen;
};

// An emoji tile, 44 px square.
class EmojiTile final : public interaction::Pressable {
public:
    EmojiTile(QString emoji, bool chosen, QWidget *parent) : Pressable(nullptr, parent), m_emoji(std::move(emoji)), m_chosen(chosen)
    {
        setLabel(m_emoji);
        setSelected(chosen);
        setCornerRadius(8);
        setFixedSize(44, 44);
    }

protected:
    void paintBackground(QPainter &p) override
    {
        p.setRenderHint(QPainter::Antialiasing);
        if (m_chosen) {
            p.setPen(Qt::NoPen);
            p.setBrush(atOpacity(kEditorAccent, 0.15));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        p.setFont(theme::TextStyle{22, 400, 0, 1.2, {}}.font());
        p.setPen(theme::appColorsOf(this).text);
        p.drawText(rect(), Qt::AlignCenter, m_emoji);
    }

private:
    QString m_emoji;
    bool m_chosen;
};

// The content scrolls when the window is short; the card shows through.
QWidget *scrolling(QWidget *content)
{
    // The scroll area is returned without a parent, so the caller has to add it to a layout. It
    // owns the content from setWidget on.
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette clear = scroll->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    for (QWidget *each : {static_cast<QWidget *>(scroll), scroll->viewport(), content}) {
        each->setPalette(clear);
        each->setAutoFillBackground(false);
    }
    // setWidget turns the content's background filling back on, so for the content it is the
    // transparent palette set above that keeps the card visible.
    scroll->setWidget(content);
    content->adjustSize();
    // The horizontal scroll bar is off, so a narrower area would leave cells out of reach.
    scroll->setMinimumWidth(content->sizeHint().width());
    // Content 300 px tall asks for all its 300 px, content 800 px tall asks for 520 and scrolls
    // the rest.
    scroll->setMinimumHeight(std::min(520, content->sizeHint().height()));
    return scroll;
}

// A wrapping row of cells as tall as its cells need at a fixed width.
void fixWrap(QWidget *cells, structure::FlowLayout *flow, int width)
{
    // Works out the height once from the cells present now, so it has to run again whenever cells
    // are added or taken away.
    cells->setFixedWidth(width);
    cells->setFixedHeight(flow->heightForWidth(width));
}

// The picker's own card: the surface with 12 px corners.
class PickerCard final : public QWidget {
public:
    PickerCard() = default;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

QWidget *calloutPickerContent(const Json &data, std::function<void(Json)> choose, std::function<void()> close)
{
    auto *card = new PickerCard;
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    const auto current = calloutTypeOf(data);
    const QString icon = calloutIconOf(data);
    auto *types = new QWidget(content);
    auto *typeRow = new structure::FlowLayout(types, 6, 6);
    for (CalloutType type : {CalloutType::tip, CalloutType::info, CalloutType::note}) {
        auto *chip = new CalloutTypeChip(type, current == type, types);
        chip->setOnTap([choose, close, type] {
            // A type is sent alone, and the icon key is left out of the change.
            choose(Json{{"calloutType", calloutTypeName(type).toStdString()}});
            close();
        });
        typeRow->addWidget(chip);
    }
    column->addWidget(types);
    auto *emoji = new QWidget(content);
    auto *emojiRow = new structure::FlowLayout(emoji, 6, 6);
    for (const QString &each : calloutEmoji()) {
        // A type outranks the icon: a tile is marked only while no type is set, so a chip and a
        // tile are never marked together.
        auto *tile = new EmojiTile(each, !current && each == icon, emoji);
        tile->setOnTap([choose, close, each] {
            // The type goes out as null with the icon, because a type left in place would keep the
            // tiles unmarked.
            choose(Json{{"icon", each.toStdString()}, {"calloutType", nullptr}});
            close();
        });
        emojiRow->addWidget(tile);
    }
    column->addWidget(emoji);
    // Eight 44 px tiles and the seven 6 px gaps between them: 352 + 42 = 394 px. The type chips
    // wrap at the same width.
    const int width = 8 * 44 + 7 * 6;
    fixWrap(types, typeRow, width);
    fixWrap(emoji, emojiRow, width);
    cardColumn->addWidget(scrolling(content));
    return card;
}

QWidget *cardIconColorContent(std::optional<char32_t> icon, std::optional<QRgb> color, CardDialogSetters setters)
{
    auto *outer = new QWidget;
    auto *outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(0, 16, 0, 8);
    outerColumn->setSpacing(8);
    auto *title = new theme::TextLabel(QStringLiteral("Card icon & color"), theme::TextStyle{18, 700, -0.2, 1.3, {}});
    title->setContentsMargins(16, 0, 16, 0);
    outerColumn->addWidget(title);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    // The chosen icon and colour live while the dialog is open; a choice rebuilds the cells.
    struct Chosen {
        std::optional<char32_t> icon;
        std::optional<QRgb> color;
        std::function<void()> rebuild;
    };
    auto chosen = std::make_shared<Chosen>(Chosen{icon, color, {}});
    const theme::TextStyle heading{11, 500, 0, 1.45, theme::AppColors::light().textMuted};
    column->addWidget(new theme::TextLabel(QStringLiteral("Icon"), heading));
    column->addSpacing(8);
    auto *iconCells = new QWidget(content);
    auto *iconFlow = new structure::FlowLayout(iconCells, 8, 8);
    column->addWidget(iconCells);
    column->addSpacing(16);
    column->addWidget(new theme::TextLabel(QStringLiteral("Color"), heading));
    column->addSpacing(8);
    auto *colorCells = new QWidget(content);
    auto *colorFlow = new structure::FlowLayout(colorCells, 8, 8);
    column->addWidget(colorCells);
    // The rebuild function is stored inside the state it works on. A strong pointer captured there
    // would make a cycle, and the state would never be freed.
    std::weak_ptr<Chosen> weak = chosen;
    chosen->rebuild = [weak, iconCells, iconFlow, colorCells, colorFlow, setters] {
        const auto state = weak.lock();
        if (!state)
            return;
        for (QLayout *flow : {static_cast<QLayout *>(iconFlow), static_cast<QLayout *>(colorFlow)})
            while (QLayoutItem *item = flow->takeAt(0)) {
                // A rebuild usually runs inside the tap handler of one of these very cells, so the
                // widget is only scheduled for deletion and stays alive until the handler has
                // returned. The layout item has no such user and is deleted at once, since takeAt
                // hands it over.
                if (item->widget())
                    item->widget()->deleteLater();
                delete item;
            }
        // The chosen colour also tints the icon tiles, which is why a colour choice refills both
        // rows.
        const QColor accent = state->color ? QColor::fromRgba(*state->color) : kEditorAccent;
        const QColor muted = theme::appColorsOf(iconCells).textMuted;
        const auto addIcon = [&](std::optional<char32_t> each) {
            // The stored icon goes through the lookup before it is compared with a tile. The
            // "none" tile is marked only when no icon is stored at all, not when the stored one
            // matches no tile.
            const bool selected = each ? icons::lookupIconCodePoint(state->icon ? std::optional<qint64>(*state->icon)
                                                                                : std::nullopt) == each
                                       : !state->icon;
            auto *tile = new controls::IconChoiceTile(each, selected, accent, muted, [weak, each, setters] {
                if (const auto s = weak.lock()) {
                    s->icon = each;
                    s->rebuild();
                }
                setters.icon(each);
            }, iconCells);
            iconFlow->addWidget(tile);
        };
        addIcon(std::nullopt);
        for (const icons::SelectableIcon &each : icons::selectableIcons())
            addIcon(each.codePoint);
        const auto addColor = [&](std::optional<QRgb> each) {
            // Compared as whole ARGB values, so a stored colour that differs from the palette's
            // only in its alpha marks no swatch, and not the "none" swatch either.
            const bool selected = each ? state->color == each : !state->color;
            auto *swatch = new controls::ColorChoiceSwatch(
                each ? std::optional<QColor>(QColor::fromRgba(*each)) : std::nullopt, selected, std::nullopt,
                [weak, each, setters] {
                    if (const auto s = weak.lock()) {
                        s->color = each;
                        s->rebuild();
                    }
                    setters.color(each);
                },
                colorCells);
            colorFlow->addWidget(swatch);
        };
        addColor(std::nullopt);
        for (const pickers::NamedColour &each : pickers::swatchPalette())
            addColor(QColor(each.hex).rgba());
        fixWrap(iconCells, iconFlow, kCellsWidth);
        fixWrap(colorCells, colorFlow, kCellsWidth);
    };
    // The first fill has to come before scrolling() below, which takes its minimum size from the
    // content as it stands.
    chosen->rebuild();
    // The state lives as long as the content.
    auto *keeper = new QObject(content);
    // This capture is the one strong reference left once the function returns. It goes when the
    // content is destroyed, and after that a late tap finds the weak pointer empty and skips the
    // rebuild.
    QObject::connect(keeper, &QObject::destroyed, [chosen]() mutable { chosen.reset(); });
    outerColumn->addWidget(scrolling(content), 1);
    auto *done = new QPushButton(QStringLiteral("Done"));
    theme::setButtonVariant(done, theme::ButtonVariant::text);
    // Nothing is committed here, as each choice has already gone out through its setter; "Done"
    // only tells the caller to finish.
    QObject::connect(done, &QPushButton::clicked, done, [setters] { setters.done(); });
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(16, 0, 16, 0);
    actions->addStretch(1);
    actions->addWidget(done);
    outerColumn->addLayout(actions);
    return outer;
}

} // namespace editor
