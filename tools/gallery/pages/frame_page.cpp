// The window frame's pieces: the assistant orb in its states, icons with dots, a sidebar and a
// detail panel that slide open and closed, the assistant sheet over a narrow window and a chat
// column with sample messages.

#include "tools/gallery/pages/pages.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/frame/ui/assistant_orb.h"
#include "app/components/frame/ui/assistant_sheet.h"
#include "app/components/frame/ui/chat_column.h"
#include "app/components/frame/ui/icon_with_dot.h"
#include "app/components/frame/ui/side_panel_slot.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/message_text/ui/chat_message_view.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/title_bar/ui/sidebar_brand.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace gallery {
namespace {

using Log = std::function<void(const QString &)>;
using Fill = QColor theme::AppColors::*;

// A box filled with one palette colour, optionally outlined and rounded.
class FramePageBox final : public QWidget {
public:
    // Fill is a pointer to a member of AppColors, so the box remembers which colour to use and not
    // its value.
    FramePageBox(Fill fill, bool outlined, qreal radius = 0) : m_fill(fill), m_outlined(outlined), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The palette is looked up at each paint instead of being stored, so a repaint uses
        // whatever colours apply to the widget at that moment.
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_outlined ? QPen(colors.border, 1) : Qt::NoPen);
        p.setBrush(colors.*m_fill);
        // A pen one pixel wide is centred on the path, so the rectangle is moved in by half a
        // pixel. In a box 100 wide the edges lie at 0.5 and 99.5, and the outline fills the pixels
        // 0 to 1 and 99 to 100. On the plain rectangle the outer half of the line would fall
        // outside the widget and be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    Fill m_fill;
    bool m_outlined;
    qreal m_radius;
};

// The grip strip a resizable panel puts before its content.
class FramePageGrip final : public QWidget {
public:
    // The painting below uses fixed x positions that assume this width of 8.
    FramePageGrip() { setFixedWidth(8); }

protected:
    // Paints back to front: the surface, a border line one pixel wide down the left edge, then the
    // handle.
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), colors.surface);
        p.fillRect(QRect(0, 0, 1, height()), colors.border);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.borderStrong);
        // The handle is 2 wide and 32 high, and starts 16 above the middle to be centred. In a
        // strip 200 high it runs from 84 to 116.
        p.drawRoundedRect(QRectF(3, height() / 2.0 - 16, 2, 32), 1, 1);
    }
};

// Wrapping is on by default because most callers pass sentences; a caller that needs a single line
// turns it off on the returned label.
theme::TextLabel *text(const QString &content, qreal size = 13, int weight = 400)
{
    auto *label = new theme::TextLabel(content, theme::TextStyle{size, weight, 0, 1.35, {}});
    label->setWordWrap(true);
    return label;
}

// The view gets a function and not a colour, so the palette is looked up for the widget passed in
// when the function is called, as FramePageBox does when painting.
QWidget *glyph(char32_t code, int size, Fill color)
{
    return new feedback::GlyphView(code, size, [color](const QWidget *w) { return theme::appColorsOf(w).*color; });
}

// Centres the caption under the item. The returned box owns both.
QWidget *captioned(QWidget *item, const QString &caption)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(item, 0, Qt::AlignHCenter);
    auto *label = text(caption, 12);
    label->setAlignment(Qt::AlignHCenter);
    // text() turned wrapping on. A caption is often wider than the small item above it, so it is
    // kept on one line here.
    label->setWordWrap(false);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    return box;
}

// Shows the orb without a badge and with the counts 3, 9 and 12, so that both one-digit and
// two-digit numbers can be compared.
QWidget *orbs(const Log &log)
{
    const struct {
        int count;
        bool badge;
        const char *caption;
    } states[] = {{0, false, "No badge"}, {3, true, "3 to review"}, {9, true, "9 to review"},
                  {12, true, "12 to review"}};
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(32);
    for (const auto &state : states) {
        auto *toggle = new interaction::Pressable(new frame::AssistantOrb({state.count, state.badge}));
        toggle->setCornerRadius(24);
        toggle->setLabel(QStringLiteral("Assistant"));
        // The count is copied into the callback, because state refers to an array that is gone
        // once this function returns.
        toggle->setOnTap([log, count = state.count] {
            log(QStringLiteral("assistant toggle tapped (count %1)").arg(count));
        });
        layout->addWidget(captioned(toggle, QString::fromLatin1(state.caption)));
    }
    layout->addStretch(1);
    return box;
}

// Builds three icon buttons whose dots can be switched by tapping. Two start with a dot and one
// without.
QWidget *dotIcons(const Log &log)
{
    const struct {
        char32_t icon;
        const char *name;
        bool dot;
    } items[] = {{0xE280, "View options", true}, {0xF237, "Reminders", false}, {0xE364, "Tags", true}};
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(32);
    for (const auto &item : items) {
        auto *icon = new frame::IconWithDot(glyph(item.icon, 20, &theme::AppColors::textSecondary), item.dot);
        // The same 20 as the glyph's size, so the dot is placed against the glyph and not against
        // a larger, stretched area.
        icon->setFixedSize(20, 20);
        auto *button = new interaction::Pressable(icon);
        button->setCornerRadius(8);
        button->setMinimumTarget(36);
        const QString name = QString::fromLatin1(item.name);
        button->setLabel(name);
        // The dot is switched before the log line is put together, so hasDot() already gives the
        // new state. "View options" starts with a dot, and its first tap logs "View options: dot
        // off".
        button->setOnTap([icon, log, name] {
            icon->setDot(!icon->hasDot());
            log(QStringLiteral("%1: dot %2").arg(name, icon->hasDot() ? QStringLiteral("on") : QStringLiteral("off")));
        });
        // The caption is set once and tells the starting state; later taps do not change the
        // "(set)".
        layout->addWidget(captioned(button, name + (item.dot ? QStringLiteral(" (set)") : QString())));
    }
    layout->addWidget(text(QStringLiteral("Tap an icon to toggle its dot."), 12), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return box;
}

// Takes no arguments because panelSlots() passes the function itself to the slot as a builder.
// Each call makes a new panel.
QWidget *sidebarPanel()
{
    auto *panel = new FramePageBox(&theme::AppColors::backgroundSunken, false);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    // The sidebar header's mark and name.
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new title_bar::SidebarLogo(24));
    header->addWidget(new title_bar::SidebarAppName, 1);
    layout->addLayout(header);
    for (const char *entry : {"Today", "Upcoming", "Notes", "Projects", "Assistant"})
        layout->addWidget(text(QString::fromLatin1(entry), 13, 500));
    layout->addStretch(1);
    return panel;
}

// Like sidebarPanel(), a builder that the slot is given to call. The long paragraph makes it easy
// to see whether the text wraps anew while the panel slides.
QWidget *detailPanel()
{
    auto *panel = new FramePageBox(&theme::AppColors::surface, false);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(8);
    layout->addWidget(text(QStringLiteral("Book the venue"), 16, 700));
    layout->addWidget(text(QStringLiteral("Due Friday · Party planning"), 12));
    layout->addWidget(text(QStringLiteral("Ask about parking and whether the terrace can stay open after ten. "
                                          "The panel keeps this width while it slides: it is cut off, not squeezed."),
                           13));
    layout->addStretch(1);
    return panel;
}

// Lays out sidebar, content and detail panel in a row, with two chips that open and close the
// panels. Each chip works on its own half of the shared state: it flips open, passes the full
// inputs to its slot, then sets its own mark and logs the result.
QWidget *panelSlots(const Log &log)
{
    auto *frameBox = new FramePageBox(&theme::AppColors::background, true, 12);
    frameBox->setFixedHeight(260);
    auto *row = new QHBoxLayout(frameBox);
    // The margin of one pixel keeps the children off the outline that the box paints along its
    // edge.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);

    struct SlotState {
        // Both panels start open, which must agree with the true passed to the two chips below.
        frame::SidePanelSlot::Inputs sidebar{.width = 260, .open = true, .keepBuilt = true};
        frame::SidePanelSlot::Inputs detail{.width = 320, .open = true, .keepBuilt = true};
    };
    // The state is shared because the tap callbacks use it long after this function has returned.
    // Each holds a copy of the pointer, so both see the same object.
    auto state = std::make_shared<SlotState>();
    // The function is passed, not called: the slot makes its panel from it. The detail slot below
    // also gets a second builder, for the grip.
    auto *sidebar = new frame::SidePanelSlot(sidebarPanel, state->sidebar);
    auto *detail = new frame::SidePanelSlot(detailPanel, [] { return new FramePageGrip; }, state->detail);

    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(20, 16, 20, 16);
    contentLayout->setSpacing(12);
    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    // The chips are made without a callback, which is set afterwards. The callback captures the
    // chip's own pointer, and that has no value yet while the chip is being constructed.
    auto *sidebarChip = new controls::ChoiceChip(QStringLiteral("Sidebar"), true, {});
    auto *detailChip = new controls::ChoiceChip(QStringLiteral("Detail panel"), true, {});
    // Capturing by value also copies log, although it came in as a reference, so the callback does
    // not depend on the caller's object.
    sidebarChip->setOnTap([=] {
        state->sidebar.open = !state->sidebar.open;
        // The slot gets the whole set of inputs again, so width and keepBuilt go along unchanged
        // and only open differs.
        sidebar->setInputs(state->sidebar);
        sidebarChip->setChipSelected(state->sidebar.open);
        log(state->sidebar.open ? QStringLiteral("sidebar opened") : QStringLiteral("sidebar closed"));
    });
    detailChip->setOnTap([=] {
        state->detail.open = !state->detail.open;
        detail->setInputs(state->detail);
        detailChip->setChipSelected(state->detail.open);
        log(state->detail.open ? QStringLiteral("detail panel opened") : QStringLiteral("detail panel closed"));
    });
    chipRow->addWidget(sidebarChip);
    chipRow->addWidget(detailChip);
    chipRow->addStretch(1);
    contentLayout->addWidget(text(QStringLiteral("Content area"), 16, 700));
    contentLayout->addWidget(chips);
    contentLayout->addWidget(text(QStringLiteral("Both panels stay built while closed, so their state survives, "
                                                 "and Tab does not enter them."),
                                  13));
    contentLayout->addStretch(1);

    auto *divider = new FramePageBox(&theme::AppColors::border, false);
    divider->setFixedWidth(1);
    row->addWidget(sidebar);
    row->addWidget(divider);
    // Only the content has a stretch factor, so it takes up the width that a closing panel gives
    // back.
    row->addWidget(content, 1);
    row->addWidget(detail);
    return frameBox;
}

// Both roles get the same id, "sample", so these messages cannot be told apart by id.
models::ChatMessage sampleMessage(models::ChatRole role, const QString &content)
{
    models::ChatMessage m;
    m.id = QStringLiteral("sample");
    m.role = role;
    m.content = content;
    return m;
}

// Builds a new list for each call. The sheet and the chat column both show these messages, and a
// widget can have only one parent.
QWidget *chatMessages()
{
    auto *list = new QWidget;
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(14);
    layout->addWidget(new message_text::ChatMessageView(
        {sampleMessage(models::ChatRole::user, QStringLiteral("What should I do first today?")), false, false}));
    layout->addWidget(new message_text::ChatMessageView(
        {sampleMessage(models::ChatRole::assistant,
                       QStringLiteral("Start with **Send the invoice**: it is due at noon. Then book the venue "
                                      "before Friday.")),
         false, false}));
    layout->addStretch(1);
    return list;
}

// Puts a sheet over a small imitation window, with a chip beside it that opens and closes the
// sheet. Closing can start from the sheet, through its callback, or from the chip; both ways set
// the sheet's inputs, the chip's mark and the log.
QWidget *sheetDemo(const Log &log)
{
    // A narrow window: its outline stays in view round the layer the sheet lies on.
    auto *window = new FramePageBox(&theme::AppColors::border, false);
    // With the margin of one pixel on each side, the host inside is 360 by 560.
    window->setFixedSize(362, 562);
    auto *windowLayout = new QVBoxLayout(window);
    windowLayout->setContentsMargins(1, 1, 1, 1);
    auto *host = new FramePageBox(&theme::AppColors::background, false);
    windowLayout->addWidget(host);
    auto *hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(20, 16, 20, 16);
    hostLayout->addWidget(text(QStringLiteral("Today"), 18, 700));
    hostLayout->addWidget(text(QStringLiteral("A narrow window: the assistant opens as a sheet over the page."), 13));
    hostLayout->addStretch(1);

    auto *panel = new QWidget;
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 0, 16, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(text(QStringLiteral("Ask Varnoset"), 15, 700));
    panelLayout->addWidget(new frame::ChatColumn(chatMessages()), 1);

    // Made before the sheet because the sheet's callback captures it. It starts selected to agree
    // with the sheet, which starts open.
    auto *reopen = new controls::ChoiceChip(QStringLiteral("Assistant"), true, {});
    // The sheet asks; the page, as the panel layout would, closes it.
    auto sheetRef = std::make_shared<QPointer<frame::AssistantSheet>>();
    // The callback needs the sheet, but the pointer exists only after the constructor has
    // returned. It therefore captures a shared holder that is filled right afterwards; a plain
    // copy of the pointer would stay empty.
    auto *sheet = new frame::AssistantSheet(
        host, panel,
        [=] {
            log(QStringLiteral("closeAssistantPanel"));
            // The holder is null before the sheet has been stored in it, and a QPointer becomes
            // null again when its object is deleted. In both cases only the log and the chip are
            // updated.
            if (*sheetRef)
                (*sheetRef)->setInputs({.open = false});
            reopen->setChipSelected(false);
        },
        {.open = true});
    *sheetRef = sheet;
    // The open state is read from the sheet's own inputs and not from a second flag, so the chip
    // still toggles the right way after the sheet was closed through its callback.
    reopen->setOnTap([=] {
        const bool open = !sheet->inputs().open;
        sheet->setInputs({.open = open});
        reopen->setChipSelected(open);
        // Closing by the chip logs the same word as the sheet's callback, so the log does not show
        // which of the two was used.
        log(open ? QStringLiteral("assistant opened") : QStringLiteral("closeAssistantPanel"));
    });

    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    layout->addWidget(window);
    auto *note = new QWidget;
    auto *noteLayout = new QVBoxLayout(note);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->setSpacing(10);
    noteLayout->addWidget(reopen, 0, Qt::AlignLeft);
    noteLayout->addWidget(text(QStringLiteral("Fling the sheet downwards (faster than 300 px/s), tap the dimmed page "
                                              "or press Escape to close it."),
                               13));
    noteLayout->addStretch(1);
    // Limits the wrapping text to a readable column; the stretch added below takes the rest of the
    // row.
    note->setMaximumWidth(320);
    layout->addWidget(note, 0, Qt::AlignTop);
    layout->addStretch(1);
    return box;
}

// The same messages as in the sheet, here in a frame that takes the page's width, so that the
// column's own limit on its width can be seen.
QWidget *chatColumnDemo()
{
    auto *frameBox = new FramePageBox(&theme::AppColors::background, true, 12);
    frameBox->setFixedHeight(170);
    auto *layout = new QVBoxLayout(frameBox);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(new frame::ChatColumn(chatMessages()));
    return frameBox;
}

} // namespace

// The sections are built in the order shown. The builders take the log by reference, but each
// callback keeps its own copy, so none of them refers to the context later.
Page framePage()
{
    return {QStringLiteral("frame"), QStringLiteral("Window frame pieces"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("Assistant orb"), orbs(context.log)));
                layout->addWidget(section(QStringLiteral("Icon with dot"), dotIcons(context.log)));
                layout->addWidget(section(QStringLiteral("Side-panel slots: sidebar and detail panel"),
                                          panelSlots(context.log)));
                layout->addWidget(section(QStringLiteral("Assistant sheet"), sheetDemo(context.log)));
                layout->addWidget(section(QStringLiteral("Chat column, at most 640 px"), chatColumnDemo()));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
