/*
 * Shows one bitmap at a time in a fixed box. Whether the label is hidden is the only record of a
 * picture being shown: clear() hides it, showBitmap() shows it as its last step, and the mouse
 * handler asks isShowing() before it emits clicked.
 */
#include "PicturePreview.h"

#include "BitmapPicture.h"
#include "PreviewFit.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

PicturePreview::PicturePreview(QSize boxSize, QWidget* parent)
    : QWidget(parent), m_image(new QLabel(this)), m_box(QPoint(0, 0), boxSize)
{
    setFixedSize(boxSize);
    m_image->setObjectName(QStringLiteral("imgPreview"));
    m_image->setProperty("kind", QStringLiteral("image"));
    m_image->setScaledContents(true);
    // Clicks go to the box, which knows whether a picture shows.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    clear();
}

void PicturePreview::clear()
{
    m_image->clear();
    m_image->setGeometry(m_box);
    m_image->hide();
}

bool PicturePreview::showBitmap(const QString& path)
{
    // Clearing first means that both failure returns leave the preview empty instead of showing
    // the previous picture.
    clear();
    const QImage picture = LoadBitmapPicture(path);
    if (picture.isNull())
        return false;
    const QRect place = FitPreview(m_box, picture.size());
    if (place.isEmpty())
        return false;
    m_image->setGeometry(place);
    m_image->setPixmap(
        QPixmap::fromImage(picture.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    m_image->show();
    return true;
}

bool PicturePreview::isShowing() const
{
    // Asks for the label's own hidden flag; isVisible() would also be false while the dialog is
    // not on screen.
    return !m_image->isHidden();
}

void PicturePreview::mouseReleaseEvent(QMouseEvent* event)
{
    // The label lets the mouse through, so the position and the label's geometry are both in this
    // widget's coordinates.
    if (event->button() == Qt::LeftButton && isShowing() &&
        m_image->geometry().contains(event->position().toPoint())) {
        emit clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
