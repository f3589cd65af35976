#include "tools/gallery/gallery_page.h"

#include "tools/gallery/pages/pages.h"

#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace gallery {

const std::vector<Page> &pages()
{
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
        framePage(),
    };
    return all;
}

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
    for (QWidget *item : items)
        layout->addWidget(item, share ? 1 : 0, align);
    if (!share)
        layout->addStretch(1);
    return box;
}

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

} // namespace gallery
