#pragma once
// A keyboard key drawn as a cap: the key's text, bold, in a faintly filled rounded box.

#include <QWidget>

class QPainter;

namespace structure {

class KeyCap final : public QWidget {
public:
    explicit KeyCap(QString key, QWidget *parent = nullptr);

    [[nodiscard]] const QString &key() const { return m_key; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The cap's size and look, for views that paint caps themselves.
    [[nodiscard]] static QSizeF capSize(const QString &key);
    static void paintCap(QPainter &painter, const QRectF &box, const QString &key, const QWidget *context);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
};

} // namespace structure
