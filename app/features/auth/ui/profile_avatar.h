#pragma once
// The 80 px profile photo: the fetched image cropped to the circle, else the terracotta
// gradient with the initials. It is the button "Change profile picture".

#include <QAbstractButton>
#include <QImage>

#include <optional>

namespace auth {

class ProfileAvatar final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 80;

    explicit ProfileAvatar(QWidget *parent = nullptr);

    void setInitials(const QString &initials);
    [[nodiscard]] const QString &initials() const { return m_initials; }
    void setImage(std::optional<QImage> image);
    [[nodiscard]] bool hasImage() const { return m_image.has_value(); }

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_initials = QStringLiteral("?");
    std::optional<QImage> m_image;
};

} // namespace auth
