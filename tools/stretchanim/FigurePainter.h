#pragma once

#include "Motion.h"
#include "Skeleton.h"
#include "StretchDescription.h"

#include <QImage>
#include <QPointF>
#include <QSize>

// Looks at the scene from a heading (yaw) and a little from above, without
// perspective, and maps body units onto the pixels of the clip.
struct Camera
{
    double yaw = 0;    // degrees; 0 sees the figure's front, 90 its right side
    double pitch = 10; // degrees looking down
    double scale = 1;  // pixels per body unit
    QPointF offset;    // pixel position of the world origin

    QPointF project(const QVector3D& p) const;
    // How near a point is to the viewer: larger is nearer.
    double depth(const QVector3D& p) const;
    // The on-screen direction and length (in body units) of a world vector.
    QPointF projectVector(const QVector3D& v) const;
};

// Draws the frames of one stretch's clip: a friendly rounded figure in a
// soft room, on a chair for seated stretches.
class FigurePainter
{
public:
    FigurePainter(const StretchDescription& description, const Motion& motion, QSize size = QSize(320, 240));

    QImage frame(int number) const;
    const Camera& camera() const { return m_camera; }

private:
    void fitCamera(const Motion& motion);
    void paintRoom(class QPainter& painter) const;
    void paintProps(QPainter& painter) const;
    void paintFigure(QPainter& painter, const Skeleton& skeleton) const;

    const StretchDescription& m_description;
    const Motion& m_motion;
    QSize m_size;
    Camera m_camera;
};
