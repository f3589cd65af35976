#pragma once
// Draws the stand-in of a markdown image inline in the text: a small chip with the image icon
// and the caption (surface fill, 1 px border, corner radius 6, 11 px medium caption on one line,
// cut with an ellipsis past 240 px).

#include <QObject>
#include <QTextObjectInterface>

class QWidget;

namespace message_text {

class ImageChipPainter final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // Colours come from the palette in force at `context`.
    explicit ImageChipPainter(QWidget *context);

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;

private:
    QWidget *m_context;
};

} // namespace message_text
