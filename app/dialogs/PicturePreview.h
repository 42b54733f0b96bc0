#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

// The preview of a selection dialog: a box of fixed size holding the image
// imgPreview, which shows a bitmap fitted into the box (FitPreview) and
// stretched to its place. A file that holds no readable bitmap leaves the
// preview empty.
class PicturePreview : public QWidget
{
    Q_OBJECT
public:
    // boxSize: the designed size of the preview image, in pixels.
    explicit PicturePreview(QSize boxSize, QWidget* parent = nullptr);

    // The image control, named "imgPreview".
    QLabel* image() const { return m_image; }
    // The preview box noted when the preview was made: every picture is
    // fitted inside it.
    QRect box() const { return m_box; }

    // Empties the preview.
    void clear();
    // Shows the bitmap of the file fitted into the box; false (and the
    // preview empty) when the file holds no bitmap that can be shown.
    bool showBitmap(const QString& path);
    bool isShowing() const;

signals:
    // The shown picture was clicked.
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_image;
    QRect m_box;
};
