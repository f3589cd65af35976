/*
 * Lays out the welcome content as one centred column: logo, headline, lead text, a card of
 * capabilities, closing text and a button. The caller supplies the button's label and action, so
 * the view itself knows nothing of onboarding state or routes. The constructor builds the narrow
 * form, and each resize passes the new width to applyWidth(), which switches headline and margins
 * when the width crosses kWideWidth.
 */
#include "app/features/onboarding/ui/welcome_content.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/logo/ui/logo_artwork.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace onboarding {

namespace {

constexpr int kLogoSize = 48;
constexpr int kIconSize = 22;

struct Capability {
    char32_t icon;
    const char *title;
    const char *description;
};

// Shown in this order. The card's loop takes its count from the array, so a new entry gets its row
// and divider without further changes.
constexpr Capability kCapabilities[] = {
    {0xE15A, "Tasks and your day",
     "Today, Tomorrow and Next 7 Days, with an inbox for anything that has not been sorted yet."},
    {0xF230, "Notes and a daily journal",
     "Write something down, link it to the work it belongs to, and keep a note for each day."},
    {0xF091, "Projects and areas",
     "Projects for work that finishes. Areas for the parts of life that do not."},
};

// A bordered card painted from the palette.
class CapabilityCard final : public QWidget {
public:
    explicit CapabilityCard(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The palette is read at each paint, so a repaint after a theme change uses the new
        // colours.
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface);
        const qreal radius = theme::tokensOf(this).radii.large;
        // A 1 px pen is centred on its path, so the rectangle moves in by half a pixel. A 200 x
        // 100 card is outlined from (0.5, 0.5) to (199.5, 99.5), which keeps the whole line inside
        // the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

// `parent` must not be null: theme values and the pixel ratio are read from it.
QWidget *capabilityRow(const Capability &capability, QWidget *parent)
{
    const theme::Tokens &tokens = theme::tokensOf(parent);
    const theme::AppColors colors = theme::appColorsOf(parent);
    auto *row = new QWidget(parent);
    const QString title = QString::fromUtf8(capability.title);
    const QString description = QString::fromUtf8(capability.description);
    // Gives the row one accessible name holding both texts, such as "Projects and areas. Projects
    // for work that finishes. ...".
    row->setAccessibleName(title + QStringLiteral(". ") + description);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(tokens.spacing.lg, tokens.spacing.md, tokens.spacing.lg, tokens.spacing.md);
    layout->setSpacing(tokens.spacing.md);
    auto *icon = new QLabel(row);
    // Rendered for the parent's pixel ratio, so the icon stays sharp on dense screens while the
    // label keeps its logical size.
    icon->setPixmap(icons::pixmap(capability.icon, kIconSize, colors.accent, parent->devicePixelRatioF()));
    icon->setFixedSize(kIconSize, kIconSize);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    theme::TextStyle titleStyle = tokens.text.checkLabel;
    titleStyle.weight = 700;
    titleStyle.color = QColor(); // the palette's text, in either theme
    texts->addWidget(new theme::TextLabel(title, titleStyle, row));
    theme::TextStyle small = tokens.text.emptyStateBody;
    small.size = 13;
    auto *text = new theme::TextLabel(description, small, row);
    text->setWordWrap(true);
    texts->addWidget(text);
    // The stretch hands the texts all the width beside the icon, and the description wraps within
    // it.
    layout->addLayout(texts, 1);
    return row;
}

} // namespace

// The form of welcomeHeadline() meant for the label. The narrow text has no newline and passes
// through unchanged.
QString shownHeadline(int availableWidth)
{
    // A label lays out a line separator, not a newline, as a break.
    QString text = welcomeHeadline(availableWidth);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

QString welcomeHeadline(int availableWidth)
{
    // The limit itself counts as wide, as it does in applyWidth(); the two comparisons must agree
    // or the line break and the margins would switch at different widths.
    return availableWidth >= WelcomeView::kWideWidth
               ? QStringLiteral("Everything you are working on,\nand how it all connects.")
               : QStringLiteral("Everything you are working on, and how it all connects.");
}

// `content` is moved into m_content first, so the body must read the label and the action from the
// member.
WelcomeView::WelcomeView(WelcomeContent content, QWidget *parent)
    : QWidget(parent), m_content(std::move(content))
{
    setObjectName(QStringLiteral("welcomeView"));
    // Comes before the capability rows are built, since they draw their icons into pixmaps right
    // away.
    icons::ensureFontsLoaded();
    const theme::Tokens &tokens = theme::tokensOf(this);
    const theme::AppColors colors = theme::appColorsOf(this);

    auto *outer = new QHBoxLayout(this);
    // The same margins as the narrow branch of applyWidth(), so the view is consistent before its
    // first resize.
    outer->setContentsMargins(tokens.spacing.xl, tokens.spacing.xl, tokens.spacing.xl, tokens.spacing.xl);
    auto *columnBox = new QWidget(this);
    // Caps the column on wide windows; the alignment below keeps it centred and at the top.
    columnBox->setMaximumWidth(kColumnWidth);
    outer->addWidget(columnBox, 1, Qt::AlignHCenter | Qt::AlignTop);
    m_column = new QVBoxLayout(columnBox);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    auto *logoLabel = new QLabel(columnBox);
    logoLabel->setObjectName(QStringLiteral("welcomeLogo"));
    logoLabel->setPixmap(logo::restingLogoImage(kLogoSize, devicePixelRatioF(), {colors.brand, colors.green}));
    logoLabel->setFixedSize(kLogoSize, kLogoSize);
    m_column->addWidget(logoLabel, 0, Qt::AlignHCenter);
    m_column->addSpacing(tokens.spacing.xl);

    theme::TextStyle headlineStyle = tokens.text.emptyStateTitle;
    headlineStyle.size = 26;
    headlineStyle.weight = 700;
    headlineStyle.color = QColor();
    // Width 0 selects the narrow, unbroken headline until a resize brings the real width.
    m_headline = new theme::TextLabel(shownHeadline(0), headlineStyle, columnBox);
    m_headline->setObjectName(QStringLiteral("welcomeHeadline"));
    m_headline->setAccessibleDescription(QStringLiteral("heading"));
    m_headline->setAlignment(Qt::AlignHCenter);
    m_headline->setWordWrap(true);
    m_column->addWidget(m_headline);
    m_column->addSpacing(tokens.spacing.md);

    auto *lead = new theme::TextLabel(
        QStringLiteral("Tasks, notes and projects stay linked, so the context comes with them."),
        tokens.text.emptyStateBody, columnBox);
    lead->setAlignment(Qt::AlignHCenter);
    lead->setWordWrap(true);
    m_column->addWidget(lead);
    m_column->addSpacing(tokens.spacing.xl);

    auto *card = new CapabilityCard(columnBox);
    card->setObjectName(QStringLiteral("welcomeCapabilities"));
    auto *cardLayout = new QVBoxLayout(card);
    // No side margins, so dividers can run the full width of the card; each row brings its own
    // side padding.
    cardLayout->setContentsMargins(0, 4, 0, 4);
    cardLayout->setSpacing(0);
    const qsizetype count = std::size(kCapabilities);
    for (qsizetype i = 0; i < count; ++i) {
        cardLayout->addWidget(capabilityRow(kCapabilities[i], card));
        // Dividers go between rows only: three rows get two, after rows 0 and 1.
        if (i + 1 < count)
            cardLayout->addWidget(new structure::HairlineDivider(card));
    }
    m_column->addWidget(card);
    m_column->addSpacing(tokens.spacing.xl);

    auto *footer = new theme::TextLabel(
        QStringLiteral("Start wherever the friction is. A task, a note, or a project is enough. "
                       "Varnoset connects the rest as you go."),
        tokens.text.emptyStateBody, columnBox);
    footer->setAlignment(Qt::AlignHCenter);
    footer->setWordWrap(true);
    m_column->addWidget(footer);
    m_column->addSpacing(tokens.spacing.lg);

    m_button = new QPushButton(m_content.buttonLabel, columnBox);
    m_button->setObjectName(QStringLiteral("welcomeButton"));
    m_button->setDefault(true);
    m_button->setMinimumHeight(40);
    m_button->setMinimumWidth(180);
    // Without an action the button is visible but disabled.
    m_button->setEnabled(bool(m_content.action));
    connect(m_button, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so the action is tested again before use.
        if (m_content.action && m_button->isEnabled())
            m_content.action();
    });
    m_column->addWidget(m_button, 0, Qt::AlignHCenter);
}

void WelcomeView::setButtonEnabled(bool enabled)
{
    // Enabling has no effect on a view without an action, so callers need not check for one.
    m_button->setEnabled(enabled && bool(m_content.action));
}

void WelcomeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Uses the size carried by the event, which is the view's full width with its margins.
    applyWidth(event->size().width());
}

void WelcomeView::applyWidth(int width)
{
    const bool wide = width >= kWideWidth;
    // Resizes that stay on one side of the limit change nothing, which spares a new text and
    // layout on every step of a window drag. m_widthApplied lets the first call through whatever
    // m_wide holds.
    if (m_widthApplied && wide == m_wide)
        return;
    m_widthApplied = true;
    m_wide = wide;
    m_headline->setText(shownHeadline(width));
    const theme::Tokens &tokens = theme::tokensOf(this);
    // The wide form uses twice the xxl spacing on all four sides, the narrow one a single xl.
    const int side = wide ? tokens.spacing.xxl * 2 : tokens.spacing.xl;
    layout()->setContentsMargins(side, side, side, side);
}

} // namespace onboarding
