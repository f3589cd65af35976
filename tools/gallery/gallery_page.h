#pragma once
// One page of the component gallery: live components on sample data. Pages report what their
// components tell them (callbacks, chosen values) through the log, which the gallery prints in
// its log pane and on standard output.

#include "toolkit/state/container.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

namespace gallery {

struct PageContext {
    toolkit::state::Container &container;
    std::function<void(const QString &)> log;
};

struct Page {
    QString name;  // on the command line: varnoset-gallery <name>
    QString title; // in the page list
    std::function<QWidget *(PageContext &)> build;
};

// Every page, in the order of the page list.
[[nodiscard]] const std::vector<Page> &pages();
[[nodiscard]] const Page *findPage(const QString &name);

// A titled block of a page holding one group of components side by side or stacked.
[[nodiscard]] QWidget *section(const QString &title, QWidget *content);

// Components side by side, at their own widths and then a stretch; with `share` they share the
// width instead.
[[nodiscard]] QWidget *row(std::initializer_list<QWidget *> items, int spacing = 12,
                           Qt::Alignment align = Qt::AlignVCenter, bool share = false);
// Components stacked.
[[nodiscard]] QWidget *column(std::initializer_list<QWidget *> items, int spacing = 0);
// A bordered box of a fixed size on the surface colour that keeps its content apart from the
// page (the card a popover or panel shows its content on).
[[nodiscard]] QWidget *framed(QWidget *content, int width, int height);

} // namespace gallery
