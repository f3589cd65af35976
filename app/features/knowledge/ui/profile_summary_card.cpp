/*
 * Builds a card with a fixed header and a body that folds away. The header, with its regenerate
 * and toggle buttons, is made once in the constructor. The body depends on two stored values, the
 * inputs and the expanded flag, so setInputs and setExpanded each store their value first and then
 * call rebuildBody, which reads both. The rounded frame is painted by the card itself, beneath its
 * child widgets.
 */
#include "app/features/knowledge/ui/profile_summary_card.h"

#include "app/components/display/ui/small_views.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace knowledge {

namespace {

theme::TextStyle textStyle(qreal size, int weight, const QColor &color, bool italic = false)
{
    theme::TextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    s.italic = italic;
    s.lineHeight = 1.35;
    return s;
}

// The pixmap is drawn at the parent's device pixel ratio while the label keeps its logical size,
// so the parent must not be null.
QLabel *iconLabel(const QString &name, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(icons::namedPixmap(name, size, color, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

// Text that wraps, in a role.
theme::TextLabel *wrapped(const QString &text, const theme::TextStyle &s, QWidget *parent)
{
    auto *label = new theme::TextLabel(text, s, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

ProfileSummaryCard::ProfileSummaryCard(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("profileSummaryCard"));
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 12, 12);
    column->setSpacing(10);

    auto *headerRow = new QWidget(this);
    auto *header = new QHBoxLayout(headerRow);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(10);
    header->addWidget(iconLabel(QStringLiteral("auto_awesome"), 20, colors.accent, headerRow));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new theme::TextLabel(QStringLiteral("AI Summary"), textStyle(15, 700, colors.text), headerRow));
    titles->addWidget(new theme::TextLabel(QStringLiteral("What I know about you (passed to AI)"),
                                           textStyle(12, 400, colors.textMuted), headerRow));
    header->addLayout(titles, 1);
    // The callback is looked up in m_inputs at the click, not captured here, so one handed over
    // later by setInputs takes effect without touching the button. An empty std::function would
    // throw when called, hence the check.
    auto *regenerate = new display::IconChipButton(
        0xE514 /* refresh */, QStringLiteral("Regenerate summary"),
        [this] {
            if (m_inputs.regenerate)
                m_inputs.regenerate();
        },
        18, std::nullopt, headerRow);
    regenerate->setObjectName(QStringLiteral("regenerateSummary"));
    header->addWidget(regenerate);
    auto *chevron = new display::IconChipButton(
        0xE246 /* expand_more */, QStringLiteral("Show summary"),
        [this] { setExpanded(!m_expanded); }, 18, std::nullopt, headerRow);
    chevron->setObjectName(QStringLiteral("summaryToggle"));
    // Kept as a plain QWidget pointer. setExpanded casts it back to display::IconChipButton
    // without a runtime check, so nothing of another type may be stored here.
    m_chevron = chevron;
    header->addWidget(chevron);
    column->addWidget(headerRow);

    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 4, 4);
    m_bodyLayout->setSpacing(8);
    column->addWidget(m_body);
    // Matches m_expanded, which starts false: the rebuild below then returns before it creates any
    // widget, and the texts are first built when the card is opened.
    m_body->hide();
    rebuildBody();
}

// Leaves the card open or closed as it was. While it is closed the new inputs are just stored, and
// the next opening shows them.
void ProfileSummaryCard::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuildBody();
}

void ProfileSummaryCard::setExpanded(bool expanded)
{
    // Must be set before rebuildBody, which decides by this flag whether to build anything.
    m_expanded = expanded;
    m_body->setVisible(expanded);
    if (auto *chevron = static_cast<display::IconChipButton *>(m_chevron))
        chevron->setLabel(expanded ? QStringLiteral("Hide summary") : QStringLiteral("Show summary"));
    rebuildBody();
}

void ProfileSummaryCard::rebuildBody()
{
    while (QLayoutItem *item = m_bodyLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    if (!m_expanded)
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    // Failure comes first: a summary or core facts present in the same inputs are not shown beside
    // the failure line.
    if (m_inputs.failed) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(iconLabel(QStringLiteral("error_outline"), 18, colors.accent, m_body));
        row->addWidget(wrapped(QStringLiteral("Failed to load summary. Check your connection and try again."),
                               textStyle(13, 400, colors.textMuted), m_body),
                       1);
        m_bodyLayout->addLayout(row);
        return;
    }
    m_bodyLayout->addWidget(new theme::TextLabel(QStringLiteral("Summary:"), textStyle(13, 700, colors.text), m_body));
    auto *box = new QWidget(m_body);
    box->setObjectName(QStringLiteral("summaryBox"));
    // A plain QWidget does not paint its palette's Window colour by itself; without this the box
    // would have no background of its own.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    const theme::Theme *theme = theme::themeOf(this);
    // The theme pointer may be null, in which case the sunken background from the app colours
    // stands in.
    palette.setColor(QPalette::Window, theme ? theme->scheme.surfaceContainerHighest : colors.backgroundSunken);
    box->setPalette(palette);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 10, 12, 10);
    // Trimming serves the test alone. A summary of spaces and line breaks counts as empty and
    // gives the muted italic placeholder, while any other summary is shown with its own spacing
    // intact.
    const bool empty = m_inputs.summary.trimmed().isEmpty();
    boxLayout->addWidget(wrapped(empty ? QStringLiteral("No summary yet, it builds up as you chat.") : m_inputs.summary,
                                 textStyle(13, 400, empty ? colors.textMuted : colors.text, empty), box));
    m_bodyLayout->addWidget(box);
    // Without facts the heading is left out as well, so it does not stand over nothing.
    if (m_inputs.coreFacts.isEmpty())
        return;
    m_bodyLayout->addWidget(
        new theme::TextLabel(QStringLiteral("Core Facts (always included):"), textStyle(13, 700, colors.text), m_body));
    for (const models::CoreFact &fact : m_inputs.coreFacts)
        m_bodyLayout->addWidget(wrapped(QStringLiteral("• ") + fact.content, textStyle(13, 400, colors.text), m_body));
}

void ProfileSummaryCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainterPath frame;
    // The one pixel pen is centred on the path, so the half pixel inset keeps the line inside the
    // widget: at width 300 the path runs from 0.5 to 299.5 and the stroke covers 0 to 300. Without
    // it the outer half would be clipped.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(frame, colors.surface);
    painter.setPen(QPen(colors.border, 1));
    painter.drawPath(frame);
}

} // namespace knowledge
