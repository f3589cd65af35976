#include "app/components/overlay/ui/adaptive_surface.h"

#include "app/components/overlay/ui/glyphs.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace overlay {

namespace {

constexpr int kMenuRowHeight = 44;
constexpr int kMenuListPadding = 8;
constexpr int kMenuWidth = 240;
constexpr double kMenuMaxHeight = 420;

// A plain container with a given preferred size, so that the card asks for the popover's size.
class HintedBox final : public QWidget {
public:
    HintedBox(QSize hint, QWidget *parent = nullptr) : QWidget(parent), m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

QLabel *titleLabel(const QString &text, const theme::TextStyle &style, int maxLines)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(style.font());
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(style.color)));
    label->setMaximumHeight(QFontMetrics(style.font()).lineSpacing() * maxLines);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

class CloseButton final : public QAbstractButton {
public:
    explicit CloseButton(QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setFixedSize(44, 44);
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
            p.setBrush(isDown() ? colors.pressedOverlay : colors.hoverOverlay);
            p.drawEllipse(rect());
        }
        drawGlyph(p, QRectF(rect()), QChar(kGlyphClose), 18, colors.textMuted);
    }
};

QWidget *titledFrame(Surface &surface, QWidget *content, const std::optional<QString> &title,
                     const std::optional<QMargins> &contentPadding)
{
    const theme::AppColors colors = theme::appColorsOf(&surface);
    const bool sheet = surface.presentation() == SurfacePresentation::sheet;
    auto *frame = new QWidget;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (sheet) {
        auto *handle = new QWidget;
        handle->setObjectName(QStringLiteral("dragHandle"));
        handle->setFixedSize(36, 4);
        handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(cssColor(colors.borderStrong)));
        column->addSpacing(12);
        column->addWidget(handle, 0, Qt::AlignHCenter);
        column->addSpacing(4);
    }
    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, sheet ? 0 : 12, 8, 4);
    theme::TextStyle style{17, 700, 0, 1.3, colors.text};
    row->addWidget(titleLabel(title.value_or(QString()), style, 2), 1);
    auto *close = new CloseButton;
    QObject::connect(close, &QAbstractButton::clicked, &surface, [s = &surface] { s->dismiss(); });
    row->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(row);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(contentPadding.value_or(QMargins()));
    if (content)
        body->addWidget(content);
    column->addLayout(body, 1);
    return frame;
}

QWidget *popoverHeader(Surface &surface, QWidget *content, const QString &title)
{
    const theme::AppColors colors = theme::appColorsOf(&surface);
    auto *frame = new QWidget;
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("popoverHeader"));
    header->setMinimumHeight(kMenuRowHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(14, 8, 8, 8);
    theme::TextStyle style{13, 700, 0, 1.3, colors.text};
    row->addWidget(titleLabel(title, style, 4), 1);
    column->addWidget(header);
    if (content)
        column->addWidget(content, 1);
    return frame;
}

class MenuRow final : public QAbstractButton {
public:
    MenuRow(const MenuOption &option, bool selected, QWidget *parent = nullptr)
        : QAbstractButton(parent), m_option(option)
    {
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
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus() || isDown())
            p.fillRect(rect(), isDown() ? colors.pressedOverlay : colors.hoverOverlay);
        const QColor labelColor = m_option.destructive ? colors.accent : colors.text;
        const QColor iconColor = m_option.destructive ? colors.accent : m_option.iconColor.value_or(colors.text);
        int x = 14;
        if (!m_option.icon.isNull()) {
            drawGlyph(p, QRectF(x, 0, 16, height()), m_option.icon, 16, iconColor);
            x += 16 + 12;
        }
        const int right = isChecked() ? width() - 14 - 16 - 8 : width() - 14;
        theme::TextStyle style{14, isChecked() ? 700 : 500, 0, 1.3, labelColor};
        p.setFont(style.font());
        p.setPen(labelColor);
        const QRect textRect(x, 0, std::max(0, right - x), height());
        const QString elided = fontMetrics().elidedText(m_option.label, Qt::ElideRight, textRect.width() * 2);
        p.drawText(textRect, Qt::AlignVCenter | Qt::TextWordWrap, elided);
        if (isChecked()) {
            drawGlyph(p, QRectF(width() - 14 - 16, 0, 16, height()), QChar(kGlyphCheck), 16, colors.text);
        }
    }

private:
    MenuOption m_option;
};

QCoro::Task<SurfaceResult> resultOf(Surface *surface)
{
    if (!surface)
        co_return std::nullopt;
    QCoro::Task<SurfaceResult> waiting = surface->result();
    SurfaceResult value = co_await std::move(waiting);
    co_return value;
}

} // namespace

Surface *openAppDialog(QWidget *context, const ContentBuilder &builder, bool barrierDismissible)
{
    SurfaceSetup setup;
    setup.presentation = SurfacePresentation::dialog;
    setup.barrierDismissible = barrierDismissible;
    return Surface::open(context, setup, builder);
}

QCoro::Task<SurfaceResult> showAppDialog(QWidget *context, ContentBuilder builder, bool barrierDismissible)
{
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
    if (presentation == SurfacePresentation::dialog)
        return openCardDialog(context, builder, options.dialogMaxWidth);
    SurfaceSetup setup;
    setup.presentation = presentation;
    setup.options = options;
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
    const ContentBuilder framed = [builder, title, padding](Surface &surface) -> QWidget * {
        QWidget *content = builder ? builder(surface) : nullptr;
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

double anchoredMenuHeight(qsizetype count, bool titled)
{
    return std::min(double(kMenuRowHeight * count + 2 * kMenuListPadding + (titled ? kMenuRowHeight : 0)),
                    kMenuMaxHeight);
}

Surface *openAnchoredMenu(const QRectF &anchor, QWidget *context, const QList<MenuOption> &options,
                          const std::optional<QString> &selectedKey, const std::optional<QString> &title)
{
    TitledOptions titled;
    titled.height = anchoredMenuHeight(options.size(), title.has_value());
    titled.width = kMenuWidth;
    titled.anchorRect = anchor;
    const int listHeight = int(titled.height) - (title ? kMenuRowHeight : 0);
    const ContentBuilder list = [options, selectedKey, listHeight](Surface &surface) -> QWidget * {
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
        rowsLayout->setContentsMargins(0, kMenuListPadding, 0, kMenuListPadding);
        rowsLayout->setSpacing(0);
        for (const MenuOption &option : options) {
            auto *row = new MenuRow(option, selectedKey && *selectedKey == option.key);
            QObject::connect(row, &QAbstractButton::clicked, &surface,
                             [s = &surface, key = option.key] { s->close(key); });
            rowsLayout->addWidget(row);
        }
        rowsLayout->addStretch(1);
        scroll->setWidget(rows);
        // setWidget turns the fill on, which would paint the page colour over the card.
        rows->setAutoFillBackground(false);
        boxLayout->addWidget(scroll);
        return box;
    };
    return openTitledSurface(list, context, SurfaceIntent::pick, title, titled);
}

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
