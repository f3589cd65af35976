#include "app/shell/main_window.h"

#include <QMainWindow>
#include <QVBoxLayout>

namespace shell {

QWidget *createMainWindowContent(QWidget *root, toolkit::state::Container &container)
{
    (void)container;
    auto *content = new QMainWindow(root, Qt::Widget);
    if (!root->layout())
        new QVBoxLayout(root);
    root->layout()->setContentsMargins(0, 0, 0, 0);
    root->layout()->addWidget(content);
    return content;
}

} // namespace shell
