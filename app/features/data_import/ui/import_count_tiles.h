#pragma once
// The count tiles of a preview or a summary, two to a row, painted in one widget: each tile an
// icon of its kind, the count and the kind's plural label.

#include "app/features/data_import/state/import_texts.h"

#include <QWidget>

namespace data_import_ui {

class ImportCountTiles final : public QWidget {
public:
    explicit ImportCountTiles(QList<data_import::CountTile> tiles, QWidget *parent = nullptr);

    [[nodiscard]] const QList<data_import::CountTile> &tiles() const { return m_tiles; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<data_import::CountTile> m_tiles;
};

} // namespace data_import_ui
