/*
 * Holds the gallery's fixed list of pages, finds a page by name and supplies the small layout
 * builders for page content. The builders return new widgets without a parent, and their layouts
 * make the widgets passed in children of the result. Whoever receives the outermost widget must
 * therefore give it a parent or delete it, and the rest goes with it.
 */
#include "tools/gallery/gallery_page.h"

#include "tools/gallery/pages/pages.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

namespace gallery {

const std::vector<Page> &pages()
{
    // Built once, on the first call, and constant from then on, so the page pointers that findPage
    // hands out stay valid until the program ends.
    static const std::vector<Page> all = {
        interactionPage(),
        motionPage(),
        logoPage(),
        loadingPage(),
        controlsPage(),
        pagingPage(),
        structurePage(),
        menusPage(),
        dragdropPage(),
        eventsPage(),
        cardsPage(),
        quickfindPage(),
        messagePage(),
        editorPage(),
        blockEditorPage(),
        framePage(),
        swipePage(),
        addPage(),
        taskActionsPage(),
        schedulePage(),
        datesPage(),
        taskElementsPage(),
        displayPage(),
        valuesPage(),
        tagPickerPage(),
        mentionsPage(),
        locationPage(),
        iconPickerPage(),
        coloursPage(),
        filterFieldPage(),
        favoritesPage(),
        aliasesPage(),
        smallPickerViewsPage(),
        projectDialogsPage(),
        assistantResultsPage(),
        assistantStepsPage(),
        assistantPromptPage(),
        completionPage(),
    };
    return all;
}

// Returns the first match in list order, so a second page with the same name could not be reached;
// null when no page matches.
const Page *findPage(const QString &name)
{
    for (const Page &page : pages()) {
        if (page.name == name)
            return &page;
    }
    return nullptr;
}

QWidget *section(const QString &title, QWidget *content)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(8);
    auto *heading = new theme::TextLabel(title, theme::TextStyle{13, 600, 0.2, 1.3, {}});
    layout->addWidget(heading);
    layout->addWidget(content);
    return box;
}

QWidget *row(std::initializer_list<QWidget *> items, int spacing, Qt::Alignment align, bool share)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // With share, the items split the width by equal stretch. Without it they get no stretch, and
    // the closing stretch takes up the spare width and keeps them at the leading edge.
    for (QWidget *item : items)
        layout->addWidget(item, share ? 1 : 0, align);
    if (!share)
        layout->addStretch(1);
    return box;
}

// Unlike row, this adds no closing stretch, so spare height is distributed among the items.
QWidget *column(std::initializer_list<QWidget *> items, int spacing)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *item : items)
        layout->addWidget(item);
    return box;
}

namespace {

class Frame final : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        // Colours are looked up at each paint rather than stored, so a repaint uses what the
        // lookup gives at that moment.
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colors.border, 1));
        p.setBrush(colors.surface);
        // The half-pixel inset centres the one-pixel border on whole pixels; without it the line
        // would straddle two and look blurred.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

// The size is fixed whatever the content asks for. With no margins the content covers the frame's
// whole area, and as a child it paints over the border and the rounded corners.
QWidget *framed(QWidget *content, int width, int height)
{
    auto *frame = new Frame;
    frame->setFixedSize(width, height);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return frame;
}

} // namespace gallery
