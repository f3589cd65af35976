/*
 * Builds the fatal-start page and puts it where the user can see it: in the engine's host view if
 * there is one, otherwise in a window of its own.
 */
#include "app/boot/fatal_start_page.h"

#include "app/boot/boot.h"
#include "toolkit/engine/engine.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace boot {

// The inner widget follows the width of the area and the label wraps, so a narrow window makes the
// text taller and it scrolls vertically. setWidget gives the body to the scroll area, which
// deletes it.
FatalStartPage::FatalStartPage(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("FatalStartPage"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *text = new QLabel(QString::fromUtf8(kFatalStartText), body);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    layout->addStretch(1);
    setWidget(body);
}

void showFatalStartPage(toolkit::engine::Engine *engine)
{
    QWidget *view = engine ? engine->view() : nullptr;
    if (!view) {
        // No parent owns this page, so it deletes itself when closed.
        auto *page = new FatalStartPage;
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->resize(640, 400);
        page->show();
        return;
    }
    // Whatever a failed start left in the view goes.
    for (QWidget *child : view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->deleteLater();
    // A widget holds one layout, so one left by the failed start is used again.
    if (!view->layout())
        new QVBoxLayout(view);
    view->layout()->setContentsMargins(0, 0, 0, 0);
    auto *page = new FatalStartPage(view);
    view->layout()->addWidget(page);
    // The host shows its window at the first frame.
    QPointer<QWidget> alive(page);
    // The zero timer reports the frame from the event loop, after the current call has returned.
    // With the page as its context, it is dropped if the page is deleted first.
    auto frame = [engine, alive] {
        if (alive)
            QTimer::singleShot(0, alive, [engine] { engine->frameDrawn(); });
    };
    engine->setFrameRequester(frame);
    // The first frame is requested by hand; later requests come through the engine.
    frame();
}

} // namespace boot
