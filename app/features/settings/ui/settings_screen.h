#pragma once
// "/settings": the sections the features contributed, each a heading and its rows.

#include "toolkit/state/watch.h"

#include <QWidget>

namespace settings {

class SettingsScreen final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(toolkit::state::Container &container, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    toolkit::state::Watch m_watch;
};

} // namespace settings
