/*
 * Builds a column of controls that write straight to the shared graph filter providers and hold no
 * filter values of their own. A click goes through the container's notifier, and the watches set
 * at the end of the constructor copy provider values back into the boxes and switches. The sheet
 * therefore also follows changes made by its "Show all", "Hide all" and reset buttons. The
 * handlers listen to `clicked`, which `setChecked` doesn't emit, so copying a value back doesn't
 * write it again. Closing only dismisses the surface, as there is nothing left to save.
 */
#include "app/features/graph/ui/connections_settings_sheet.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/graph/state/graph_units.h"
#include "app/features/graph/ui/graph_glyphs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace graph {

namespace {

// The width is both the limit and the size asked for; the height is only an upper bound, see
// `sizeHint`.
constexpr int kSheetMostWidth = 420;
constexpr int kSheetMostHeight = 660;

const QStringList &sheetKinds()
{
    // The order here is the order of the rows. Each string is also the key looked up in the filter
    // set and the end of the box's object name, as in "graphKind_task", so a changed spelling
    // breaks the match with the filters.
    static const QStringList kinds{QStringLiteral("task"),    QStringLiteral("note"), QStringLiteral("person"),
                                   QStringLiteral("organization"), QStringLiteral("project"), QStringLiteral("area"),
                                   QStringLiteral("goal"),    QStringLiteral("habit")};
    return kinds;
}

// The button is returned without a parent; it gets one when its row's layout is installed in the
// sheet.
QPushButton *textButton(const QString &label)
{
    auto *button = new QPushButton(label);
    theme::setButtonVariant(button, theme::ButtonVariant::text);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A row that toggles its control when clicked anywhere on it.
class ToggleRow final : public QWidget {
public:
    ToggleRow(QAbstractButton *control, QWidget *parent = nullptr) : QWidget(parent), m_control(control)
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(44);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the row does nothing, so a press can be abandoned by dragging away.
        // `click()` emits `clicked` as a direct press on the control would, so both ways reach the
        // same handler; `setChecked` would change the look without writing the filter.
        if (rect().contains(event->position().toPoint()) && m_control->isEnabled())
            m_control->click();
    }

private:
    QAbstractButton *m_control;
};

class Divider final : public QWidget {
public:
    // The height of 9 leaves 4 pixels above and 4 below the one-pixel line drawn at y = 4.
    Divider() { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRectF(0, 4, width(), 1), theme::appColorsOf(this).border);
    }
};

} // namespace

ConnectionsSettingsSheet::ConnectionsSettingsSheet(toolkit::state::Container &container, overlay::Surface *surface,
                                                   QWidget *parent)
    : QWidget(parent), m_container(container), m_surface(surface), m_watch(container)
{
    setObjectName(QStringLiteral("connectionsSettingsSheet"));
    setAttribute(Qt::WA_TranslucentBackground);
    setMaximumSize(kSheetMostWidth, kSheetMostHeight);
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 16);
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    auto *title = new theme::TextLabel(QStringLiteral("Connections settings"), theme::TextStyle{18, 700, 0, 1.3, QColor()});
    title->setObjectName(QStringLiteral("connectionsSettingsTitle"));
    titleRow->addWidget(title, 1, Qt::AlignVCenter);
    // The local `close` hides the method of that name for the rest of the constructor, so the
    // lambdas here and at "Done" need `this->close()`.
    auto *close = new controls::GlyphButton(icons::glyphs::close, 20, QStringLiteral("Close settings"), [this] { this->close(); });
    close->setBox({12, 44, 22});
    titleRow->addWidget(close, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    auto *intro = new theme::TextLabel(QStringLiteral("Choose what appears without changing your saved connections."),
                                       theme::TextStyle{13, 400, 0, 1.4, colors.textMuted});
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(12);

    auto *kindsRow = new QHBoxLayout;
    auto *caption = new theme::TextLabel(QStringLiteral("Item types"), theme::TextStyle{12, 600, 0.4, 1.3, colors.textMuted});
    kindsRow->addWidget(caption, 1, Qt::AlignVCenter);
    m_showAll = textButton(QStringLiteral("Show all"));
    m_hideAll = textButton(QStringLiteral("Hide all"));
    connect(m_showAll, &QPushButton::clicked, this, [this] { m_container.notifier(graphFiltersProvider).showAllKinds(); });
    // The set holds the kinds that are shown, so an empty set means none, and the watch then
    // unchecks each box.
    connect(m_hideAll, &QPushButton::clicked, this, [this] { m_container.notifier(graphFiltersProvider).set({}); });
    kindsRow->addWidget(m_showAll);
    kindsRow->addWidget(m_hideAll);
    column->addLayout(kindsRow);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the viewport's width, so long subtitles wrap and the hidden horizontal bar
    // isn't needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const QString &kind : sheetKinds()) {
        auto *box = new QCheckBox;
        const QString label = entities::entityKindPluralOrFallback(kind);
        box->setAccessibleName(label);
        box->setObjectName(QStringLiteral("graphKind_") + kind);
        // The box has already flipped itself when this runs; the watch later sets it from the
        // provider, which has the final say.
        connect(box, &QCheckBox::clicked, this, [this, kind] { m_container.notifier(graphFiltersProvider).toggleKind(kind); });
        auto *row = new ToggleRow(box);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(2, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new NodeSwatch(kind), 0, Qt::AlignVCenter);
        line->addWidget(new theme::TextLabel(label, theme::TextStyle{14, 400, 0, 1.3, QColor()}), 1, Qt::AlignVCenter);
        line->addWidget(box, 0, Qt::AlignVCenter);
        rows->addWidget(row);
        // Kept for the watch and `kindBox`; the widget tree owns the box, the hash only points to
        // it.
        m_kinds.insert(kind, box);
    }
    rows->addWidget(new Divider);
    // Builds the row around a switch the caller has made, because the switch must also be kept in
    // a member for the watches. It captures locals by reference, so it may be used only inside
    // this constructor.
    const auto switchRow = [&](const QString &titleText, const QString &subtitle, theme::Switch *control) {
        control->setAccessibleName(titleText);
        auto *row = new ToggleRow(control);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(2, 6, 0, 6);
        line->setSpacing(12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new theme::TextLabel(titleText, theme::TextStyle{14, 500, 0, 1.3, QColor()}));
        auto *sub = new theme::TextLabel(subtitle, theme::TextStyle{12, 400, 0, 1.3, colors.textMuted});
        sub->setWordWrap(true);
        texts->addWidget(sub);
        line->addLayout(texts, 1);
        line->addWidget(control, 0, Qt::AlignVCenter);
        rows->addWidget(row);
    };
    m_onlyConnected = new theme::Switch;
    m_onlyConnected->setObjectName(QStringLiteral("graphOnlyConnected"));
    m_weak = new theme::Switch;
    m_weak->setObjectName(QStringLiteral("graphShowWeak"));
    switchRow(QStringLiteral("Only connected items"), QStringLiteral("Hide items with no visible links"), m_onlyConnected);
    switchRow(QStringLiteral("Show weaker connections"), QStringLiteral("Adds lower-confidence established links"), m_weak);
    // `on` is the state after the click, so it can be stored as it is.
    connect(m_onlyConnected, &QAbstractButton::clicked, this,
            [this](bool on) { m_container.notifier(graphShowOnlyConnectedProvider).set(on); });
    connect(m_weak, &QAbstractButton::clicked, this, [this](bool on) { m_container.notifier(graphShowWeakProvider).set(on); });
    // Takes up spare height when the viewport is taller than the list, which keeps the rows
    // together at the top.
    rows->addStretch(1);
    scroll->setWidget(list);
    pickers::clearScrollAreaFill(scroll);
    column->addWidget(scroll, 1);
    column->addSpacing(12);

    auto *actions = new QHBoxLayout;
    m_reset = textButton(QStringLiteral("Reset filters"));
    // The controls aren't touched here; they follow through the watches once the providers change.
    connect(m_reset, &QPushButton::clicked, this, [this] { resetGraphFilters(m_container); });
    actions->addWidget(m_reset);
    actions->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"));
    theme::setButtonVariant(m_done, theme::ButtonVariant::filled);
    m_done->setMinimumHeight(44);
    connect(m_done, &QPushButton::clicked, this, [this] { this->close(); });
    actions->addWidget(m_done);
    column->addLayout(actions);

    // The watches come last because their callbacks use the boxes and switches built above. The
    // whole set is applied each time: with "task" and "note" in it, those two boxes are checked
    // and the other six unchecked.
    m_watch.on(graphFiltersProvider, [this](const QSet<QString> &kinds) {
        for (auto it = m_kinds.cbegin(); it != m_kinds.cend(); ++it)
            it.value()->setChecked(kinds.contains(it.key()));
    });
    m_watch.on(graphShowOnlyConnectedProvider, [this](bool on) { m_onlyConnected->setChecked(on); });
    m_watch.on(graphShowWeakProvider, [this](bool on) { m_weak->setChecked(on); });
}

// Hides `QWidget::close`, so a call from inside this class dismisses the surface. Without a
// surface it does nothing.
void ConnectionsSettingsSheet::close()
{
    if (m_surface)
        m_surface->dismiss();
}

QSize ConnectionsSettingsSheet::sizeHint() const
{
    // The extra 200 goes to the scrolling list, the only stretching item in the column. A layout
    // hint of 300 gives a height of 500, while 500 would give 700 and is cut to 660.
    return QSize(kSheetMostWidth, std::min(kSheetMostHeight, layout() ? layout()->totalSizeHint().height() + 200 : kSheetMostHeight));
}

void ConnectionsSettingsSheet::paintEvent(QPaintEvent *)
{
    // The surface draws the card; under a test or the gallery it draws one of its own.
    if (m_surface)
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(colors.surface);
    // The half-pixel inset centres the one-pixel border on whole pixels, so it stays sharp and
    // inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

} // namespace graph
