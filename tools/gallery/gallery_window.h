#pragma once
// The gallery's window: the page list on the left, the page in the middle, the log pane below.
// Ctrl+D switches light and dark, Ctrl+M reduced motion; either rebuilds the page.

#include "tools/gallery/gallery_page.h"

#include <QWidget>

#include <memory>

class QListWidget;
class QPlainTextEdit;
class QScrollArea;

namespace gallery {

class GalleryWindow final : public QWidget {
    Q_OBJECT
public:
    explicit GalleryWindow(QWidget *parent = nullptr);
    ~GalleryWindow() override;

    void showPage(const QString &name);
    void setDark(bool dark);
    void setReducedMotion(bool reduced);
    void log(const QString &line);

private:
    void rebuild();

    // The container outlives the page, whose widgets watch its units.
    std::unique_ptr<toolkit::state::Container> m_container;
    QListWidget *m_pageList = nullptr;
    QScrollArea *m_pageArea = nullptr;
    QPlainTextEdit *m_logPane = nullptr;
    QString m_current;
    bool m_dark = false;
};

} // namespace gallery
