/*
 * Opens dialogs, sheets, popovers and menus by filling a SurfaceSetup and wrapping the caller's
 * content builder. The calls stack up: an anchored menu is a titled surface with a list as
 * content, a titled surface is an adaptive one with a framed builder, and an adaptive one takes
 * its presentation from the intent and the window's width. The open functions return the surface,
 * and their show twins wait for its result through resultOf. The frame is chosen inside the
 * builder, where the surface can tell its presentation.
 */
#include "app/components/overlay/ui/adaptive_surface.h"

#include "app/components/overlay/ui/glyphs.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace overlay {

namespace {

constexpr int kMenuRowHeight = 44;
constexpr int kMenuWidth = 240;
constexpr double kMenuMaxHeight = 420;
constexpr int kMenuIconSize = 16;
constexpr int kCloseTarget = 44;
constexpr int kCloseGlyph = 18;
constexpr QSize kDragHandle{36, 4};

// The room above and below a menu's rows; menu heights are measured without a widget, and the
// two themes' tables share their geometry.
int menuListPadding()
{
    return theme::lightTokens().spacing.md;
}

// A plain container with a given preferred size, so that the card asks for the popover's size.
class HintedBox final : public QWidget {
public:
    HintedBox(QSize hint, QWidget *parent = nullptr) : QWidget(parent), m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// Made without a parent; the layout it is added to gives it one. titledFrame later replaces the
// alignment set here, popoverHeader keeps it.
theme::TextLabel *titleLabel(const QString &text, const theme::TextStyle &style, int maxLines)
{
    auto *label = new theme::TextLabel(text, style);
    label->setObjectName(QStringLiteral("surfaceTitle"));
    label->setMaxLines(maxLines);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// A 44 px target round an 18 px glyph leaves 13 px free on each side. The button shows no text, so
// it needs the accessible name. Tab can focus it, a click does not.
class CloseButton final : public QAbstractButton {
public:
    explicit CloseButton(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setFixedSize(kCloseTarget, kCloseTarget);
        setAccessibleName(QStringLiteral("Close"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            p.setPen(Qt::NoPen);
            // Pressed is asked first, because a button held down is normally under the mouse too.
            p.setBrush(isDown() ? colors.pressedOverlay : colors.hoverOverlay);
            p.drawEllipse(rect());
        }
        drawGlyph(p, QRectF(rect()), QChar(kGlyphClose), kCloseGlyph, colors.textMuted);
    }
};

// Stacks the drag handle of a sheet, the title row and the padded body. Without content the body
// stays empty, and without a title the heading is empty but still stretches, which keeps the close
// button at the far end.
QWidget *titledFrame(Surface &surface, QWidget *content, const std::optional<QString> &title,
                     const std::optional<QMargins> &contentPadding)
{
    const theme::AppColors colors = theme::appColorsOf(&surface);
    const theme::Tokens &tokens = theme::tokensOf(&surface);
    const int inset = tokens.insets.surface;
    const bool sheet = surface.presentation() == SurfacePresentation::sheet;
    auto *frame = new QWidget;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (sheet) {
        auto *handle = new QWidget;
        handle->setObjectName(QStringLiteral("dragHandle"));
        handle->setFixedSize(kDragHandle);
        handle->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                                  .arg(cssColor(colors.borderStrong))
                                  .arg(tokens.radii.handle));
        column->addSpacing(tokens.spacing.lg);
        column->addWidget(handle, 0, Qt::AlignHCenter);
        column->addSpacing(tokens.spacing.xs);
    }
    // The close button's target reaches past the glyph; the title starts on the surface inset.
    auto *row = new QHBoxLayout;
    // On a sheet the spacing round the handle already makes the room on top, so the row adds none.
    row->setContentsMargins(inset, sheet ? 0 : tokens.insets.surfaceTop, tokens.spacing.md,
                            tokens.spacing.xs);
    row->setSpacing(tokens.spacing.md);
    // The first line of the title sits level with the close button; further lines go below.
    theme::TextLabel *heading = titleLabel(title.value_or(QString()), tokens.text.surfaceTitle, 2);
    const int level = std::max(0, (kCloseTarget - int(theme::TextBlock::heightOf(tokens.text.surfaceTitle, 1))) / 2);
    heading->setContentsMargins(0, level, 0, level);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(heading, 1, Qt::AlignTop);
    auto *close = new CloseButton;
    // The surface is also the context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(close, &QAbstractButton::clicked, &surface, [s = &surface] { s->dismiss(); });
    row->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(row);
    // The content lines up with the title unless the caller pads it otherwise.
    auto *body = new QVBoxLayout;
    body->setContentsMargins(contentPadding.value_or(QMargins(inset, 0, inset, inset)));
    if (content)
        body->addWidget(content);
    // The stretch gives spare height to the body, so the title row does not grow with the surface.
    column->addLayout(body, 1);
    return frame;
}

// Unlike titledFrame, this has no close button. The 44 px is a minimum and not a fixed height, so
// a title that wraps, up to four lines, can make the header taller; the content takes the height
// that is left.
QWidget *popoverHeader(Surface &surface, QWidget *content, const QString &title)
{
    const theme::Tokens &tokens = theme::tokensOf(&surface);
    auto *frame = new QWidget;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("popoverHeader"));
    header->setMinimumHeight(kMenuRowHeight);
    auto *row = new QHBoxLayout(header);
    const int gap = tokens.spacing.md;
    row->setContentsMargins(tokens.insets.popoverHeader, gap, gap, gap);
    row->addWidget(titleLabel(title, tokens.text.popoverTitle, 4), 1);
    column->addWidget(header);
    if (content)
        column->addWidget(content, 1);
    return frame;
}

// Declared ahead because the constructor of MenuRow calls it, while its definition needs the
// accessible class, which in turn needs MenuRow.
void installMenuRowAccessibility();

class MenuRow final : public QAbstractButton {
public:
    MenuRow(const MenuOption &option, bool selected, QWidget *parent = nullptr)
        : QAbstractButton(parent), m_option(option)
    {
        // Comes first because the calls below can announce changes to accessibility, and Qt keeps
        // the interface it once made for an object.
        installMenuRowAccessibility();
        setCheckable(true);
        setChecked(selected);
        setText(option.label);
        setAccessibleName(option.label);
        setFixedHeight(kMenuRowHeight);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }

    [[nodiscard]] const MenuOption &option() const { return m_option; }
    QSize sizeHint() const override { return {kMenuWidth, kMenuRowHeight}; }

protected:
    // Toggling is not what a menu row does: a tap only chooses.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        const theme::Tokens &tokens = theme::tokensOf(this);
        const int inset = tokens.insets.menuRow;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus() || isDown())
            p.fillRect(rect(), isDown() ? colors.pressedOverlay : colors.hoverOverlay);
        const QColor labelColor = m_option.destructive ? colors.accent : colors.text;
        // For a destructive row the accent wins even over an icon colour of the option's own.
        const QColor iconColor = m_option.destructive ? colors.accent : m_option.iconColor.value_or(colors.text);
        int x = inset;
        if (!m_option.icon.isNull()) {
            drawGlyph(p, QRectF(x, 0, kMenuIconSize, height()), m_option.icon, kMenuIconSize, iconColor);
            x += kMenuIconSize + tokens.spacing.lg;
        }
        const int checkRoom = kMenuIconSize + tokens.spacing.md;
        // The label stops short of the check mark only when there is one. With a width of 240, an
        // inset of 12 and a gap of 8, it ends at 240 - 12 - 24 = 204 in a selected row and at 228
        // in others.
        const int right = isChecked() ? width() - inset - checkRoom : width() - inset;
        const theme::TextStyle role =
            (isChecked() ? tokens.text.menuItemSelected : tokens.text.menuItem).withColor(labelColor);
        // Two lines at most in the row's height, the second cut with an ellipsis.
        const qreal room = std::max(0, right - x);
        // Measured and drawn with the same room, so the height used for centring is that of the
        // lines drawn. Room is held at 0 or more, also for a very narrow row.
        const theme::TextBlock label(m_option.label, role, room, 2);
        label.draw(p, QPointF(x, (height() - label.size().height()) / 2), room, Qt::AlignLeft);
        if (isChecked()) {
            drawGlyph(p, QRectF(width() - inset - kMenuIconSize, 0, kMenuIconSize, height()), QChar(kGlyphCheck),
                      kMenuIconSize, colors.text);
        }
    }

private:
    MenuOption m_option;
};

// A row is checkable only to hold its selected mark: it is announced as a button that is
// selected, not as a check box.
class MenuRowAccessible final : public QAccessibleWidget {
public:
    explicit MenuRowAccessible(MenuRow *row) : QAccessibleWidget(row, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        // Starts from the widget's usual state, so that focus and visibility are still reported,
        // and adds the selection from the checked flag.
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = static_cast<const MenuRow *>(widget())->isChecked();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        // click() takes the same path as a tap, so the handler that closes the surface runs and
        // the mark stays as it is. Other action names do nothing.
        if (action == pressAction())
            static_cast<MenuRow *>(widget())->click();
    }
};

// Qt passes a class name, but MenuRow has no Q_OBJECT and so goes by the name of its base; the
// cast is what tells it apart. Null for other objects leaves them to the other factories.
QAccessibleInterface *menuRowFactory(const QString &, QObject *object)
{
    if (auto *row = dynamic_cast<MenuRow *>(object))
        return new MenuRowAccessible(row);
    return nullptr;
}

void installMenuRowAccessibility()
{
    // A local static is initialised once, so the factory is installed with the first row and not
    // again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(menuRowFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

// Turns an opened surface into a task for its result; a null surface gives an empty result at
// once. The raw pointer is used only before the co_await, so it does not matter here if the
// surface is gone when the wait ends.
QCoro::Task<SurfaceResult> resultOf(Surface *surface)
{
    if (!surface)
        co_return std::nullopt;
    QCoro::Task<SurfaceResult> waiting = surface->result();
    SurfaceResult value = co_await std::move(waiting);
    co_return value;
}


// Leaves the card flag at its default, so this differs from openCardDialog in more than the width.
Surface *openAppDialog(QWidget *context, const ContentBuilder &builder, bool barrierDismissible)
{
    SurfaceSetup setup;
    setup.presentation = SurfacePresentation::dialog;
    setup.barrierDismissible = barrierDismissible;
    return Surface::open(context, setup, builder);
}

QCoro::Task<SurfaceResult> showAppDialog(QWidget *context, ContentBuilder builder, bool barrierDismissible)
{
    // This is a plain function and not a coroutine: the dialog is opened during the call, and the
    // task only stands for the wait.
    return resultOf(openAppDialog(context, builder, barrierDismissible));
}

Surface *openCardDialog(QWidget *context, const ContentBuilder &builder, double dialogMaxWidth)
{
    SurfaceSetup setup;
    setup.presentation = SurfacePresentation::dialog;
    setup.card = true;
    setup.dialogMaxWidth = dialogMaxWidth;
    return Surface::open(context, setup, builder);
}

QCoro::Task<SurfaceResult> showCardDialog(QWidget *context, ContentBuilder builder, double dialogMaxWidth)
{
    return resultOf(openCardDialog(context, builder, dialogMaxWidth));
}

Surface *openAdaptiveSurface(QWidget *context, const ContentBuilder &builder, SurfaceIntent intent,
                             const SurfaceOptions &options)
{
    const SurfacePresentation presentation = presentationFor(intent, windowWidthOf(context));
    // A dialog takes just its maximum width from the options; anchor, width and height are not
    // passed on.
    if (presentation == SurfacePresentation::dialog)
        return openCardDialog(context, builder, options.dialogMaxWidth);
    SurfaceSetup setup;
    setup.presentation = presentation;
    setup.options = options;
    // A given rectangle wins over the source. The source is asked here, at opening, and only for a
    // popover, since the other presentations do not need it.
    if (presentation == SurfacePresentation::popover && !setup.options.anchorRect && setup.options.anchorSource)
        setup.options.anchorRect = setup.options.anchorSource();
    return Surface::open(context, setup, builder);
}

QCoro::Task<SurfaceResult> showAdaptiveSurface(QWidget *context, ContentBuilder builder,
                                               SurfaceIntent intent, SurfaceOptions options)
{
    return resultOf(openAdaptiveSurface(context, builder, intent, options));
}

Surface *openTitledSurface(const ContentBuilder &builder, QWidget *context, SurfaceIntent intent,
                           const std::optional<QString> &title, const TitledOptions &options)
{
    SurfaceOptions surfaceOptions;
    surfaceOptions.height = options.height;
    surfaceOptions.width = options.width;
    surfaceOptions.anchorRect = options.anchorRect;
    surfaceOptions.dialogMaxWidth = options.dialogMaxWidth;
    const std::optional<QMargins> padding = options.contentPadding;
    // The lambda holds copies of the builder, title and padding, so it does not depend on the
    // caller's arguments when it runs. A missing builder counts as null content.
    const ContentBuilder framed = [builder, title, padding](Surface &surface) -> QWidget * {
        QWidget *content = builder ? builder(surface) : nullptr;
        // A popover without a title shows the bare content, and the padding option has no effect
        // on popovers. Sheets and dialogs get the full frame with its close button, with or
        // without a title.
        if (surface.presentation() == SurfacePresentation::popover)
            return title ? popoverHeader(surface, content, *title) : content;
        return titledFrame(surface, content, title, padding);
    };
    return openAdaptiveSurface(context, framed, intent, surfaceOptions);
}

QCoro::Task<SurfaceResult> showTitledSurface(ContentBuilder builder, QWidget *context, SurfaceIntent intent,
                                             std::optional<QString> title, TitledOptions options)
{
    return resultOf(openTitledSurface(builder, context, intent, title, options));
}

// Ten rows need 440 px before any padding and so are cut to 420; three rows with a title need 4 ×
// 44 = 176 plus the padding twice.
double anchoredMenuHeight(qsizetype count, bool titled)
{
    return std::min(double(kMenuRowHeight * count + 2 * menuListPadding() + (titled ? kMenuRowHeight : 0)),
                    kMenuMaxHeight);
}

Surface *openAnchoredMenu(const QRectF &anchor, QWidget *context, const QList<MenuOption> &options,
                          const std::optional<QString> &selectedKey, const std::optional<QString> &title)
{
    TitledOptions titled;
    titled.height = anchoredMenuHeight(options.size(), title.has_value());
    titled.width = kMenuWidth;
    titled.anchorRect = anchor;
    // The title takes its row out of the total: a titled menu at the 420 limit leaves 376 for the
    // list, and further rows are reached by scrolling.
    const int listHeight = int(titled.height) - (title ? kMenuRowHeight : 0);
    const ContentBuilder list = [options, selectedKey, listHeight](Surface &surface) -> QWidget * {
        // The box asks for the exact size worked out above; a scroll area's own size hint would
        // not follow the rows this way.
        auto *box = new HintedBox(QSize(kMenuWidth, listHeight));
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        auto *rows = new QWidget;
        auto *rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, menuListPadding(), 0, menuListPadding());
        rowsLayout->setSpacing(0);
        for (const MenuOption &option : options) {
            auto *row = new MenuRow(option, selectedKey && *selectedKey == option.key);
            // The key is copied into the handler and becomes the surface's result, so the option
            // list is not needed when the tap comes.
            QObject::connect(row, &QAbstractButton::clicked, &surface,
                             [s = &surface, key = option.key] { s->close(key); });
            rowsLayout->addWidget(row);
        }
        // The scroll area stretches its widget to the viewport; this takes the spare height, so a
        // few rows stay together at the top.
        rowsLayout->addStretch(1);
        scroll->setWidget(rows);
        // setWidget turns the fill on, which would paint the page colour over the card.
        rows->setAutoFillBackground(false);
        boxLayout->addWidget(scroll);
        return box;
    };
    // The pick intent goes through the same choice of presentation as other surfaces, so the
    // anchor matters only if that choice is a popover.
    return openTitledSurface(list, context, SurfaceIntent::pick, title, titled);
}

// Takes its arguments by value because it is a coroutine, whose frame then owns them across the
// wait. An empty result becomes nullopt, while an option with an empty key still comes back as a
// string.
QCoro::Task<std::optional<QString>> showAnchoredMenu(QRectF anchor, QWidget *context, QList<MenuOption> options,
                                                     std::optional<QString> selectedKey,
                                                     std::optional<QString> title)
{
    QCoro::Task<SurfaceResult> waiting = resultOf(openAnchoredMenu(anchor, context, options, selectedKey, title));
    const SurfaceResult chosen = co_await std::move(waiting);
    if (!chosen)
        co_return std::nullopt;
    const QString key = chosen->toString();
    co_return key;
}

} // namespace overlay
