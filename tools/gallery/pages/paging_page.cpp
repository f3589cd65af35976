// Board column paging on a compact board with its page dots, and scroll edge fades on a
// sideways strip and a vertical list.

#include "tools/gallery/pages/pages.h"

#include "app/components/controls/ui/choice_chip.h"
#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/paging/state/column_snap.h"
#include "app/components/paging/ui/board_snap_offsets.h"
#include "app/components/paging/ui/column_page_dots.h"
#include "app/components/paging/ui/scroll_edge_fades.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace gallery {
namespace {

using Log = std::function<void(const QString &)>;

// Builds a gallery page of two sections: a fixed-size board whose columns page sideways with dots
// beneath it, and two scroll areas with edge fades. Each section function fills its content first,
// puts it in a scroll area with hidden bars, and returns a plain box for the page builder to
// place. Scroll positions are set through afterFrame, because the bars have no dependable range
// while the widgets are still being built. Column changes and chip clicks are reported through
// copies of the page's log function.
constexpr int kColumnWidth = 260;
// Wider than one column by 80 px (340 - 260), so part of a neighbouring column stays in view
// beside the current one.
constexpr int kBoardViewport = 340;

// A board column: a sunken panel with its title and a few card outlines.
class Column final : public QWidget {
public:
    Column(QString title, int cards) : m_title(std::move(title)), m_cards(cards) { setFixedSize(kColumnWidth, 220); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colors.backgroundSunken);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        p.setPen(colors.text);
        p.setFont(theme::TextStyle{13, 700, 0, 1.3, {}}.font());
        p.drawText(QRect(14, 10, width() - 28, 20), Qt::AlignLeft | Qt::AlignVCenter, m_title);
        // Cards are 44 px high at a 52 px step, which leaves 8 px between them. Three cards end at
        // 40.5 + 104 + 44 = 188.5, inside the 220 px column; a fifth would run past the bottom.
        // The half-pixel origin puts the 1 px outline on whole pixels, so it stays sharp.
        for (int i = 0; i < m_cards; ++i) {
            const QRectF card(10.5, 40.5 + i * 52, width() - 21, 44);
            p.setBrush(colors.surface);
            p.setPen(QPen(colors.border, 1));
            p.drawRoundedRect(card, 8, 8);
        }
    }

private:
    QString m_title;
    int m_cards;
};

QWidget *boardSection(const Log &log)
{
    const QStringList titles = {QStringLiteral("To do"), QStringLiteral("Doing"), QStringLiteral("Waiting"),
                                QStringLiteral("Done")};
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // Hiding the bars only stops them being drawn. They still hold the range and value that the
    // dots, the log and the opening position below work with.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedSize(kBoardViewport, 220);
    area->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    // The 12 px inset belongs to this outer layout, so it scrolls along with the board. The inner
    // row holds just the columns and the add slot, and it is the row that is handed to the snap
    // calculation.
    auto *padded = new QHBoxLayout(content);
    padded->setContentsMargins(12, 0, 12, 0);
    auto *row = new QWidget;
    padded->addWidget(row);
    auto *columns = new QHBoxLayout(row);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(int(paging::kColumnGap));
    // Card counts follow 3 - i % 3, so the four columns get 3, 2, 1 and 3 cards.
    for (int i = 0; i < titles.size(); ++i)
        columns->addWidget(new Column(titles[i], 3 - i % 3));
    auto *addSlot = new theme::TextLabel(QStringLiteral("+ Add column"), theme::TextStyle{13, 600, 0, 1.3, {}});
    addSlot->setFixedSize(160, 220);
    addSlot->setAlignment(Qt::AlignCenter);
    columns->addWidget(addSlot);
    area->setWidget(content);
    // The area does not resize its widget, so the content must be brought to its full size here.
    // At 1224 px plus the gaps it is far wider than the viewport, and that difference is the
    // scroll range.
    content->adjustSize();
    area->setWidgetResizable(false);

    const int columnCount = int(titles.size());
    // The add slot counts as a page of its own, giving five dots for four columns, while the snap
    // offsets are asked for with the column count alone. They are computed on each call, so they
    // follow the current layout.
    auto *dots = new paging::ColumnPageDots(area->horizontalScrollBar(), columnCount + 1,
                                            [area, row, columnCount] {
                                                return paging::columnSnapOffsets(area, row, columnCount);
                                            });
    dots->setFixedWidth(kBoardViewport);
    // One scroll changes the value many times, so the page last reported is kept in the lambda and
    // a line is logged only when it differs. The start value -1 stands for nothing reported yet.
    // With the dots as context, the connection ends when they are destroyed.
    QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, dots, [dots, log, last = -1]() mutable {
        if (dots->currentPage() != last) {
            last = dots->currentPage();
            log(dots->accessibleName());
        }
    });
    // Settled on the second column, as a compact board would be after a swipe.
    lifecycle::afterFrame(area, [area, row, columnCount] {
        const std::vector<double> offsets = paging::columnSnapOffsets(area, row, columnCount);
        // The second offset is read only if there is one. Moving the bar also runs the handler
        // above, so settling here can log a page without any user input.
        if (offsets.size() > 1)
            area->horizontalScrollBar()->setValue(int(offsets[1]));
    });

    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(area);
    layout->addWidget(dots);
    return box;
}

// Both fade samples start from this. The content needs its layout filled before the call, since it
// is sized once to its hint and the area leaves that size alone afterwards. The caller then fixes
// the area to something smaller so that there is something to scroll.
QScrollArea *plainArea(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(content);
    content->adjustSize();
    return area;
}

QWidget *stripSection(const Log &log)
{
    const QStringList tags = {QStringLiteral("Reading"), QStringLiteral("Garden"), QStringLiteral("Recipes"),
                              QStringLiteral("Travel"),  QStringLiteral("Ideas"),  QStringLiteral("Work"),
                              QStringLiteral("Health"),  QStringLiteral("Music"),  QStringLiteral("Finance"),
                              QStringLiteral("Family")};
    auto *chips = new QWidget;
    auto *chipLayout = new QHBoxLayout(chips);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    chipLayout->setSpacing(8);
    for (const QString &tag : tags)
        chipLayout->addWidget(new controls::ChoiceChip(tag, false, [log, tag] { log(QStringLiteral("tag: ") + tag); }));
    auto *area = plainArea(chips);
    // The height comes from the chips themselves, so nothing overflows vertically and the strip
    // scrolls sideways only.
    area->setFixedSize(420, chips->sizeHint().height());
    new paging::ScrollEdgeFades(area, Qt::Horizontal, 32);

    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new theme::TextLabel(QStringLiteral("At the start: only the trailing fade"),
                                           theme::TextStyle{12, 500, 0, 1.3, {}}));
    layout->addWidget(area);
    return box;
}

QWidget *listSection()
{
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(12, 0, 12, 0);
    listLayout->setSpacing(0);
    for (int i = 1; i <= 24; ++i) {
        auto *line = new theme::TextLabel(QStringLiteral("Link type %1").arg(i), theme::TextStyle{14, 500, 0, 1.3, {}});
        line->setFixedHeight(28);
        listLayout->addWidget(line);
    }
    auto *area = plainArea(list);
    area->setFixedSize(240, 200);
    new paging::ScrollEdgeFades(area, Qt::Vertical, 24);
    // The lines are 24 x 28 = 672 px high in a 200 px area, so the maximum is 472 and the list
    // settles at 236, with hidden lines above and below.
    lifecycle::afterFrame(area, [area] { area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2); });

    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new theme::TextLabel(QStringLiteral("Scrolled half-way: both fades"),
                                           theme::TextStyle{12, 500, 0, 1.3, {}}));
    layout->addWidget(area);
    return box;
}

} // namespace

Page pagingPage()
{
    return {QStringLiteral("paging"), QStringLiteral("Paging and edge fades"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("Board column paging"), boardSection(context.log)));
                auto *fades = new QWidget;
                auto *fadesLayout = new QHBoxLayout(fades);
                fadesLayout->setContentsMargins(0, 0, 0, 0);
                fadesLayout->setSpacing(32);
                fadesLayout->addWidget(stripSection(context.log), 0, Qt::AlignTop);
                fadesLayout->addWidget(listSection(), 0, Qt::AlignTop);
                // Takes up the spare width, so the two samples keep their own sizes at the left.
                fadesLayout->addStretch(1);
                layout->addWidget(section(QStringLiteral("Scroll edge fades"), fades));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
