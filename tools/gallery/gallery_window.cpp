/*
 * Shows one gallery page at a time, and throws it away and builds it anew when the page, the theme
 * or reduced motion changes. Those paths end in rebuild(), which deletes the old page, makes a
 * fresh state container and runs the page's build function with it. State that a page keeps in its
 * container therefore does not last beyond such a change. What pages report goes through log() to
 * the pane and to standard output.
 */
#include "tools/gallery/gallery_window.h"

#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include "toolkit/router/motion.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTextStream>
#include <QVBoxLayout>

#include <cstdio>

namespace gallery {

GalleryWindow::GalleryWindow(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Varnoset component gallery"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pageList = new QListWidget;
    m_pageList->setFixedWidth(200);
    for (const Page &page : pages()) {
        auto *item = new QListWidgetItem(page.title, m_pageList);
        item->setData(Qt::UserRole, page.name);
    }
    connect(m_pageList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            showPage(item->data(Qt::UserRole).toString());
    });

    auto *splitter = new QSplitter(Qt::Vertical);
    m_pageArea = new QScrollArea;
    m_pageArea->setWidgetResizable(true);
    m_pageArea->setFrameShape(QFrame::NoFrame);
    m_logPane = new QPlainTextEdit;
    m_logPane->setReadOnly(true);
    m_logPane->setMaximumBlockCount(2000);
    splitter->addWidget(m_pageArea);
    splitter->addWidget(m_logPane);
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);

    layout->addWidget(m_pageList);
    layout->addWidget(splitter, 1);

    auto *dark = new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), this);
    connect(dark, &QShortcut::activated, this, [this] { setDark(!m_dark); });
    auto *motion = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), this);
    connect(motion, &QShortcut::activated, this,
            [this] { setReducedMotion(!toolkit::motion::reducedMotion()); });

    // Comes last because setDark() writes to the log pane and rebuild() works on the page area, so
    // both must exist by now.
    setDark(false);
    resize(1280, 860);
}

// Members are destroyed before the QWidget base deletes its children, so a page left to the base
// would still be there when m_container is gone.
GalleryWindow::~GalleryWindow()
{
    // The page's widgets go before the units they watch.
    delete m_pageArea->takeWidget();
}

void GalleryWindow::showPage(const QString &name)
{
    if (!findPage(name))
        return;
    m_current = name;
    // Selecting a row emits currentItemChanged, which calls showPage() again with the same name;
    // the currentRow() test keeps that inner call from selecting once more.
    for (int row = 0; row < m_pageList->count(); ++row) {
        if (m_pageList->item(row)->data(Qt::UserRole).toString() == name && m_pageList->currentRow() != row)
            m_pageList->setCurrentRow(row);
    }
    rebuild();
}

void GalleryWindow::setDark(bool dark)
{
    m_dark = dark;
    theme::applyTheme(this, std::make_shared<const theme::Theme>(dark ? theme::buildDarkTheme()
                                                                        : theme::buildLightTheme()));
    log(dark ? QStringLiteral("theme: dark") : QStringLiteral("theme: light"));
    rebuild();
}

void GalleryWindow::setReducedMotion(bool reduced)
{
    toolkit::motion::setReducedMotion(reduced);
    log(reduced ? QStringLiteral("reduced motion: on") : QStringLiteral("reduced motion: off"));
    rebuild();
}

void GalleryWindow::log(const QString &line)
{
    m_logPane->appendPlainText(line);
    std::fprintf(stdout, "%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

void GalleryWindow::rebuild()
{
    const Page *page = findPage(m_current);
    if (!page)
        return;
    delete m_pageArea->takeWidget();
    m_container = std::make_unique<toolkit::state::Container>();
    // The context ends with this function, so handlers that run later must hold their own copy of
    // log. The container it refers to stays until the next rebuild.
    PageContext context{*m_container, [this](const QString &line) { log(line); }};
    QWidget *content = page->build(context);
    content->setContentsMargins(24, 24, 24, 24);
    m_pageArea->setWidget(content);
}

} // namespace gallery
