// Page structure: page headers (with a back button, views around the title, the sidebar's
// room), the back button, Escape to close, pull to refresh, key caps and shortcut groups, the
// hairline divider, the compact control slot, section headers and list group headings.

#include "tools/gallery/pages/pages.h"

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/structure/state/sidebar_state.h"
#include "app/components/structure/ui/back_button.h"
#include "app/components/structure/ui/compact_control_slot.h"
#include "app/components/structure/ui/compact_header_actions.h"
#include "app/components/structure/ui/escape_to_close.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/structure/ui/italic_note.h"
#include "app/components/structure/ui/tinted_icon_tile.h"
#include "app/components/structure/ui/list_group_heading.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/structure/ui/pull_to_refresh.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/structure/ui/shortcut_group.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace gallery {
namespace {

// Side by side, tops aligned.
QWidget *hrow(std::initializer_list<QWidget *> items, int spacing = 16)
{
    return row(items, spacing, Qt::AlignTop);
}

using namespace structure;

// A framed area, so that paddings can be seen.
class Framed final : public QWidget {
public:
    // The width includes the frame. A width of 0, the default, fixes nothing and leaves the size
    // to the content.
    explicit Framed(QWidget *content, int width = 0)
    {
        auto *layout = new QVBoxLayout(this);
        // One pixel is kept free on each side, or the content would cover the line drawn in
        // paintEvent.
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(content);
        if (width > 0)
            setFixedWidth(width);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(theme::appColorsOf(this).border);
        // A one-pixel outline drawn by QPainter reaches one pixel beyond the rectangle's width and
        // height. Taking one off keeps the right and bottom lines inside: at a width of 520 the
        // right line falls on x = 519.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The round completion mark that sits in a compact slot.
class CompletionCircle final : public interaction::Pressable {
public:
    // The target is much larger than the mark: 44 against a circle 16 across.
    CompletionCircle() { setMinimumTarget(44); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Painted first, so that the circle lies on top of the background.
        paintBackground(p);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme::appColorsOf(this).textSubtle, 1.5));
        // The two 8s are radii around the centre, so the circle keeps its size and stays centred
        // however large the widget is.
        p.drawEllipse(QRectF(rect()).center(), 8, 8);
    }
};

// Rows to scroll, painted as a list is.
class SampleRows final : public QWidget {
public:
    // The minimum height is what makes the list scroll: 12 rows of 32 come to 384, more than the
    // 180 the list is shown at.
    explicit SampleRows(int count) : m_count(count) { setMinimumHeight(count * kRow); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        for (int i = 0; i < m_count; ++i) {
            // Laid out anew at each paint, from the current width and colours, so a resize or a
            // theme change needs no stored text to be refreshed. The 24 is the 12 pixels of margin
            // on both sides.
            const theme::TextBlock text(QStringLiteral("Item %1 — pull down with a finger or pen").arg(i + 1),
                                        theme::TextStyle{14, 400, 0, 1.43, colors.text}, width() - 24, 1, false);
            // Centres the text in its row. A text 20 high leaves (32 - 20) / 2 = 6 above it, so
            // the third row, with i = 2, starts its text at 64 + 6 = 70.
            text.draw(p, QPointF(12, i * kRow + (kRow - text.size().height()) / 2), width() - 24, Qt::AlignLeft);
            // The line takes the last pixel of its row, y = 31 for the first one. The last row
            // gets none, so lines stand just between rows.
            if (i + 1 < m_count)
                p.fillRect(QRectF(12, (i + 1) * kRow - 1, width() - 24, 1), colors.border);
        }
    }

private:
    // Used for both the height and the painting; the two would drift apart if either had a number
    // of its own.
    static constexpr int kRow = 32;
    int m_count;
};

// Builds three sets of inputs, each for one header, and moves them in at the end. The sets hold
// bare pointers to widgets such as the trailing button and the badge, so one set must not serve
// two headers.
QWidget *headers(PageContext &context)
{
    PageHeader::Inputs plain;
    plain.title = QStringLiteral("Statistics");
    plain.subtitle = QStringLiteral("The last 30 days");
    plain.trailing = new controls::GlyphButton(0xE5D2, 18, QStringLiteral("Sort"),
                                               [log = context.log] { log(QStringLiteral("header trailing tapped")); });

    PageHeader::Inputs back;
    // Long on purpose, to show the cut after two lines at the fixed width of 520.
    back.title = QStringLiteral("Morning run — a habit with a long name that is cut after two lines of the header");
    back.subtitle = QStringLiteral("Every weekday");
    back.back = PageHeader::BackConfig{QStringLiteral("/habits"), false};
    auto *badge = new theme::TextLabel(QStringLiteral("Active"), theme::TextStyle{12, 600, 0, 1.33, {}});
    back.bottom = badge;

    PageHeader::Inputs room;
    room.title = QStringLiteral("Looking back");
    // The one thing this header shows beyond its title; the toggle below changes the sidebar state
    // that goes with it.
    room.sidebarRoom = true;

    auto *toggle = new QPushButton(QStringLiteral("Collapse or expand the sidebar"));
    // The container is captured by reference and must outlive the button, while the log is copied.
    // The context itself is not captured, so it need not last beyond the building of the page.
    QObject::connect(toggle, &QPushButton::clicked, toggle, [&container = context.container, log = context.log] {
        auto &sidebar = container.notifier(sidebarStateProvider);
        sidebar.toggle();
        // Read after toggle(), so the line tells the new state; true means collapsed.
        log(sidebar.state() ? QStringLiteral("sidebar collapsed") : QStringLiteral("sidebar expanded"));
    });
    // What a compact window's header ends with (the gallery's window is wide, so shown alone).
    auto *compact = new CompactHeaderActions(context.container, true);
    // Each in a row of its own, so that its height is reckoned at its own width.
    return column({hrow({new Framed(new PageHeader(context.container, std::move(plain)), 520)}),
                 hrow({new Framed(new PageHeader(context.container, std::move(back)), 520)}),
                 hrow({new Framed(new PageHeader(context.container, std::move(room)), 520)}), hrow({toggle}),
                 hrow({compact})},
                12);
}

QWidget *backAndEscape(PageContext &context)
{
    auto *backButton = new BackButton({[log = context.log] { log(QStringLiteral("back pressed")); }, std::nullopt});
    auto *field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("Focus me and press Escape"));
    field->setMinimumWidth(260);
    // The field is handed to EscapeToClose and not added to the row below, which receives just the
    // wrapper. The handler logs and closes nothing, so it can be tried again and again.
    auto *escape = new EscapeToClose([log = context.log] { log(QStringLiteral("Escape: close")); }, field);
    return hrow({backButton, escape});
}

// Nests three widgets: the rows in a scroll area, the scroll area in the pull-to-refresh, and that
// in a frame.
QWidget *pullList(PageContext &context)
{
    auto *list = new QScrollArea;
    list->setFrameShape(QFrame::NoFrame);
    // Lets the rows follow the width of the viewport, which their painting relies on, while their
    // minimum height still makes the area scroll.
    list->setWidgetResizable(true);
    list->setWidget(new SampleRows(12));
    list->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which switches the widget's background filling on. Set earlier,
    // it would be undone and the rows would hide what lies behind them.
    list->widget()->setAutoFillBackground(false);
    // The callback has to be a coroutine, and its co_return makes it one although it awaits
    // nothing. The refresh is thus over as soon as it has logged.
    auto *pull = new PullToRefresh(
        [log = context.log]() -> QCoro::Task<> {
            log(QStringLiteral("refresh"));
            co_return;
        },
        list);
    // At 32 a row, 180 shows five rows and part of a sixth, which leaves something to scroll.
    pull->setFixedHeight(180);
    return hrow({new Framed(pull, 420)});
}

QWidget *shortcuts()
{
    // Each entry is a label and its list of keys. Keys held together, such as Ctrl and K, and keys
    // listed one after the other, such as G and T, are given in the same form.
    auto *navigation = new ShortcutGroup(
        QStringLiteral("Navigation"),
        {{QStringLiteral("Quick find"), {QStringLiteral("Ctrl"), QStringLiteral("K")}},
         {QStringLiteral("Go to Today"), {QStringLiteral("G"), QStringLiteral("T")}},
         {QStringLiteral("Close"), {QStringLiteral("Esc")}},
         {QStringLiteral("Command palette"), {QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("P")}}});
    auto *tasks = new ShortcutGroup(QStringLiteral("Tasks"),
                                    {{QStringLiteral("New task"), {QStringLiteral("N")}},
                                     {QStringLiteral("Complete"), {QStringLiteral("Ctrl"), QStringLiteral("Enter")}}});
    // The tint comes from the light palette by name and not from the widget's theme, so this value
    // is the same in the dark theme.
    auto *callout = hrow({new TintedIconTile(0xE33D, theme::AppColors::light().accent),
                          new ItalicNote(QStringLiteral("Shortcuts work anywhere outside a text field."))},
                         12);
    auto *stack = column({navigation, new HairlineDivider, tasks, callout}, 12);
    stack->setFixedWidth(320);
    return stack;
}

// The locals column and row hide the helper functions of those names, so the layouts are put
// together by hand here.
QWidget *slotRows(PageContext &context)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 1; i <= 3; ++i) {
        auto *row = new QWidget;
        row->setFixedWidth(360);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 8, 0, 8);
        auto *circle = new CompletionCircle;
        // The number is captured by value, so each circle logs its own; a reference would outlive
        // the loop variable.
        circle->setOnTap([log = context.log, i] { log(QStringLiteral("completion circle %1 tapped").arg(i)); });
        // The 44 is the minimum target that CompletionCircle sets for itself; change the two
        // together.
        rowLayout->addWidget(new CompactControlSlot(circle, 44, 28));
        rowLayout->addWidget(new theme::TextLabel(QStringLiteral("A compact task row %1").arg(i),
                                                  theme::TextStyle{14, 400, 0, 1.43, {}}),
                             1);
        layout->addWidget(row);
        // Dividers stand between rows only: three rows get two.
        if (i < 3)
            layout->addWidget(new HairlineDivider);
    }
    // 362 is the row width of 360 and one pixel of frame on either side.
    return new Framed(column, 362);
}

QWidget *sections(PageContext &context)
{
    auto *column = new QWidget;
    column->setFixedWidth(520);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // Made with empty inputs first, because its toggle handler needs the pointer. The real inputs
    // follow through setInputs() below.
    auto *overdue = new SectionHeader({});
    // Shared, because the handler flips it long after this function has returned, and each new set
    // of inputs has to see the same value.
    auto collapsed = std::make_shared<bool>(false);
    // Builds the header's inputs from the current flag. A lambda cannot name itself, so it
    // receives itself as an argument; the handler inside keeps a copy and can build the next
    // inputs from it.
    auto inputsOf = [overdue, collapsed, log = context.log](auto &&self) -> SectionHeader::Inputs {
        SectionHeader::Inputs in{QStringLiteral("Overdue")};
        in.count = 3;
        in.collapsible = true;
        // A copy of the flag at this moment. Flipping the flag alone changes nothing on screen
        // until new inputs are set.
        in.collapsed = *collapsed;
        in.emphasised = true;
        in.padding = QMargins(4, 4, 4, 4);
        in.onToggle = [overdue, collapsed, log, self] {
            *collapsed = !*collapsed;
            log(*collapsed ? QStringLiteral("Overdue collapsed") : QStringLiteral("Overdue expanded"));
            // The flag is flipped before this call, so the new inputs carry the new state,
            // together with a handler for the next toggle.
            overdue->setInputs(self(self));
        };
        return in;
    };
    overdue->setInputs(inputsOf(inputsOf));

    SectionHeader::Inputs habits{QStringLiteral("Habits")};
    habits.icon = 0xE156;
    habits.count = 12;
    habits.padding = QMargins(4, 4, 4, 4);
    habits.trailing = new controls::GlyphButton(0xE047, 16, QStringLiteral("Add habit"),
                                                [log = context.log] { log(QStringLiteral("add habit")); });

    SectionHeader::Inputs zero{QStringLiteral("Completed")};
    // Set to 0 explicitly, to show how a header treats a count of zero. Unlike the overdue header
    // it has no toggle handler, so it stays collapsed here.
    zero.count = 0;
    zero.collapsible = true;
    zero.collapsed = true;
    zero.padding = QMargins(4, 4, 4, 4);

    SectionHeader::Inputs longTitle{QStringLiteral("A section title far too long for the row it sits in, cut with an ellipsis")};
    longTitle.count = 7;
    longTitle.padding = QMargins(4, 4, 4, 4);
    // A trailing widget next to the overlong title, so the cut has to leave room for both it and
    // the count.
    longTitle.trailing = new theme::TextLabel(QStringLiteral("Trailing"), theme::TextStyle{12, 500, 0, 1.33, {}});

    layout->addWidget(overdue);
    layout->addWidget(new SectionHeader(habits));
    layout->addWidget(new SectionHeader(zero));
    layout->addWidget(new SectionHeader(longTitle));
    // The date is fixed text and does not follow the clock. The heading after it shows the other
    // case: no second text and a count of 0.
    layout->addWidget(new ListGroupHeading({QStringLiteral("Today"), QStringLiteral("Wednesday, 16 December"), 5}));
    layout->addWidget(new ListGroupHeading({QStringLiteral("Yesterday"), std::nullopt, 0}));
    return column;
}

} // namespace

// The sections are built one after another from the same context. What they need later, such as
// the log, is copied into their callbacks while they are built.
Page structurePage()
{
    return {QStringLiteral("structure"), QStringLiteral("Page structure"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("Page header"), headers(context)));
                layout->addWidget(section(QStringLiteral("Back button and Escape to close"), backAndEscape(context)));
                layout->addWidget(section(QStringLiteral("Pull to refresh"), pullList(context)));
                layout->addWidget(section(QStringLiteral("Key caps, shortcut groups, hairline divider, icon tile, note"), shortcuts()));
                layout->addWidget(section(QStringLiteral("Compact control slot"), slotRows(context)));
                layout->addWidget(section(QStringLiteral("Section headers and list group headings"), sections(context)));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
