/*
 * Paints frames of a posed figure in a simple room, using flat shapes placed by a parallel
 * projection from 3D. The constructor settles the camera once from the poses of the whole motion,
 * so the view stands still while the figure moves. Each frame then paints the room, the furniture
 * and the figure, in that order, so the figure lies over the furniture whatever their depths.
 * Within the furniture and within the figure, parts are sorted by depth and painted from far to
 * near.
 */
#include "FigurePainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

struct Palette
{
    QColor wallTop{0xE6, 0xF0, 0xF6};
    QColor wallBottom{0xF5, 0xEF, 0xE4};
    QColor floorNear{0xD9, 0xC4, 0xA5};
    QColor floorFar{0xE6, 0xD6, 0xBD};
    QColor skirting{0xCF, 0xC3, 0xB0};
    QColor windowFrame{0xFF, 0xFF, 0xFF};
    QColor sky{0xBF, 0xDF, 0xF2};
    QColor shirt{0x3C, 0x8D, 0xBC};
    QColor shirtLine{0x23, 0x5A, 0x7B};
    QColor trousers{0x4A, 0x55, 0x6E};
    QColor trousersLine{0x2B, 0x31, 0x42};
    QColor skin{0xF3, 0xC9, 0xA4};
    QColor skinLine{0xB9, 0x84, 0x5E};
    QColor hair{0x5B, 0x3A, 0x29};
    QColor shoe{0x3A, 0x3A, 0x3F};
    QColor shoeLine{0x1F, 0x1F, 0x22};
    QColor chair{0x5E, 0x6B, 0x7A};
    QColor chairTop{0x7C, 0x89, 0x98};
    QColor chairLine{0x3C, 0x45, 0x50};
    QColor wood{0xC9, 0xA2, 0x78};
    QColor woodTop{0xDB, 0xB8, 0x90};
    QColor woodLine{0x8E, 0x6A, 0x47};
    QColor screen{0x3B, 0x42, 0x4D};
    QColor screenLit{0x8F, 0xC1, 0xDE};
    QColor eyeWhite{0xFF, 0xFF, 0xFF};
    QColor iris{0x5A, 0x8B, 0x6E};
    QColor pupil{0x22, 0x22, 0x22};
    // The fourth number is the alpha: 0x70 is 112 of 255, so the skin shows through the cheek.
    QColor cheek{0xF0, 0x9C, 0x8C, 0x70};
};

const Palette kColours;

// Units of a skeleton that the framing has to keep in view, with the room
// each one needs around it.
struct Extent
{
    QVector3D point;
    float radius;
};

// Takes a position in the head's own axes, measured in head radii. Points whose squares add up to
// about 1 lie on the surface of the head: (0.36, 0.1, 0.93), used for an eye, gives 0.13 + 0.01 +
// 0.86.
QVector3D headPoint(const Skeleton& s, float x, float y, float z)
{
    return s.headCenter + (s.headFrame.x * x + s.headFrame.y * y + s.headFrame.z * z) * Body::kHeadRadius;
}

// Each wider focus goes on from the narrower one's list, which is why the returns stand in this
// order. For the whole body the roots and joints of the legs come up twice; that does no harm, as
// the caller only unites the areas.
std::vector<Extent> extents(const Skeleton& s, Focus focus)
{
    std::vector<Extent> out;
    out.push_back({s.headCenter, Body::kHeadRadius + 2});
    if (focus == Focus::Head)
        return out;
    out.push_back({s.chest, 18});
    out.push_back({s.waist, 16});
    out.push_back({s.pelvis, 16});
    for (const Skeleton::Limb& a : s.arms) {
        for (const QVector3D& p : {a.root, a.joint, a.end})
            out.push_back({p, 6});
        out.push_back({a.tip, 5});
    }
    for (const Skeleton::Limb& l : s.legs) {
        out.push_back({l.root, 8});
        out.push_back({l.joint, 8});
    }
    if (focus == Focus::Upper)
        return out;
    for (const Skeleton::Limb& l : s.legs) {
        for (const QVector3D& p : {l.root, l.joint, l.end})
            out.push_back({p, 8});
        out.push_back({l.tip, 5});
    }
    return out;
}

// A box of furniture: centre, half sizes, turned by yaw about the vertical.
struct Box
{
    QVector3D centre;
    QVector3D half;
    QColor side;
    QColor top;
    QColor line;
    double yaw = 0; // degrees
};

// Turns each centre about the origin, then shifts it to the prop's place. The yaw is also added to
// the box itself, or the parts would move round without turning. At a yaw of 90 a backrest centred
// at z = -19 moves to x = -19, so a chair that faced +z faces +x.
std::vector<Box> placed(std::vector<Box> boxes, const Prop& prop)
{
    const double yaw = qDegreesToRadians(prop.yaw);
    for (Box& b : boxes) {
        const QVector3D c = b.centre;
        b.centre =
            QVector3D(static_cast<float>(c.x() * std::cos(yaw) + c.z() * std::sin(yaw) + prop.x), c.y(),
                      static_cast<float>(-c.x() * std::sin(yaw) + c.z() * std::cos(yaw) + prop.z));
        b.yaw += prop.yaw;
    }
    return boxes;
}

// The office chair, facing +z, its seat centred above the origin.
std::vector<Box> chairBoxes()
{
    const float seat = SeatTop();
    const QColor side = kColours.chair, top = kColours.chairTop, line = kColours.chairLine;
    std::vector<Box> boxes;
    boxes.push_back({{0, 3, -4}, {24, 3, 3}, line, side, line});                        // base, across
    boxes.push_back({{0, 3, -4}, {3, 3, 24}, line, side, line});                        // base, along
    // The half height of seat / 2 - 4 makes the column run from 4 to seat - 4. Both ends are sunk
    // into their neighbours, the base reaching up to 6 and the seat down to seat - 6, so no gap
    // shows.
    boxes.push_back({{0, seat / 2, -4}, {2.5f, seat / 2 - 4, 2.5f}, line, side, line}); // column
    // Centre seat - 3 and half height 3 put the upper face exactly at SeatTop().
    boxes.push_back({{0, seat - 3, -2}, {22, 3, 19}, side, top, line});                 // seat
    boxes.push_back({{0, seat + 8, -19}, {3, 8, 2}, line, side, line});                 // back support
    boxes.push_back({{0, seat + 30, -19}, {20, 16, 2.5f}, side, top, line});            // backrest
    return boxes;
}

// The origin is on the floor under the middle of the desk. Parts overlap a little in height so
// that no gap opens between them: the side panels end at 70 and the board spans 69.5 to 74.5; the
// stand starts at 74 and reaches 88, above the screen's lower edge at 85.
std::vector<Box> deskBoxes()
{
    const QColor wood = kColours.wood, top = kColours.woodTop, line = kColours.woodLine;
    std::vector<Box> boxes;
    boxes.push_back({{-52, 35, 0}, {2.5f, 35, 26}, wood, top, line});
    boxes.push_back({{52, 35, 0}, {2.5f, 35, 26}, wood, top, line});
    boxes.push_back({{0, 72, 0}, {56, 2.5f, 28}, wood, top, line});
    boxes.push_back({{0, 81, -12}, {3, 7, 2}, kColours.screen, kColours.screen, kColours.shoeLine});
    boxes.push_back({{0, 100, -12}, {25, 15, 1.5f}, kColours.screen, kColours.screen, kColours.shoeLine});
    boxes.push_back({{0, 75.2f, 8},
                     {17, 0.8f, 5},
                     QColor(0xB8, 0xBD, 0xC4),
                     QColor(0xE4, 0xE7, 0xEA),
                     QColor(0x80, 0x86, 0x8E)});
    return boxes;
}

// The bits of the index choose the sides: 1 for +x, 2 for +y, 4 for +z. Index 3 is therefore
// right, top and back before turning. paintProps() picks the top face by these numbers, so the
// order must stay. The turn has the same sense as the one in placed().
std::array<QVector3D, 8> corners(const Box& b)
{
    std::array<QVector3D, 8> out;
    for (int i = 0; i < 8; ++i) {
        const QVector3D sign(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
        const QVector3D d = b.half * sign;
        const double yaw = qDegreesToRadians(b.yaw);
        out[static_cast<std::size_t>(i)] =
            b.centre + QVector3D(static_cast<float>(d.x() * std::cos(yaw) + d.z() * std::sin(yaw)), d.y(),
                                 static_cast<float>(-d.x() * std::sin(yaw) + d.z() * std::cos(yaw)));
    }
    return out;
}

// Builds the outline in two sweeps over the points sorted by x, then y: one from left to right
// along one side, one back along the other. Needs at least one point; paintProps() passes the
// eight corners of a box.
QPolygonF convexHull(std::vector<QPointF> points)
{
    std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    std::vector<QPointF> hull(2 * points.size());
    std::size_t k = 0;
    for (const QPointF& p : points) {
        // A point that makes no turn, or a turn the wrong way, is dropped. The equality also
        // removes repeated points and those in the middle of a straight edge, which occur when
        // corners of a box project onto each other.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The limit t keeps the way back from removing points of the first sweep. The rightmost point
    // is already in the hull, so the sweep starts with the one before it.
    for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        const QPointF& p = points[i - 1];
        while (k >= t && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The second sweep ends on the point the first began with, so the last entry is a repeat and
    // is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    return QPolygonF(QList<QPointF>(hull.begin(), hull.end()));
}

// A direction seen end-on projects to almost nothing, and dividing by its length would give a wild
// result. The caller says which direction to use then.
QPointF unit(const QPointF& v, const QPointF& fallback)
{
    const double length = std::hypot(v.x(), v.y());
    return length < 1e-6 ? fallback : v / length;
}

// With round caps a wide line becomes a capsule, which is how limbs, shoes and fingers get their
// form.
QPen roundPen(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Something to draw at a depth; the far ones are drawn first.
struct Layer
{
    double depth;
    std::function<void(QPainter&)> paint;
};

} // namespace

// Turns the point by the yaw about the vertical, then tilts it by the pitch. There is no
// perspective, so size does not depend on distance. The height is negated because y grows
// downwards in the image: with no yaw or pitch, scale 10 puts (1, 2, 3) at the offset plus (10,
// -20). With a pitch of 10, a floor point 10 units nearer appears 1.7 units lower.
QPointF Camera::project(const QVector3D& p) const
{
    const double t = qDegreesToRadians(yaw);
    const double f = qDegreesToRadians(pitch);
    const double across = p.x() * std::cos(t) + p.z() * std::sin(t);
    const double toward = -p.x() * std::sin(t) + p.z() * std::cos(t);
    const double up = p.y() * std::cos(f) - toward * std::sin(f);
    return offset + QPointF(across * scale, -up * scale);
}

// Larger values are nearer to the viewer. The result is in units of the skeleton, not in pixels,
// so the fixed amounts that paintFigure() adds to depths mean the same at any zoom. The turns must
// match those in project().
double Camera::depth(const QVector3D& p) const
{
    const double t = qDegreesToRadians(yaw);
    const double f = qDegreesToRadians(pitch);
    const double toward = -p.x() * std::sin(t) + p.z() * std::cos(t);
    return toward * std::cos(f) + p.y() * std::sin(f);
}

// Gives a direction without offset or scale. The length tells how much of the direction is seen
// from the side: a unit vector gives 1 across the line of sight and 0 along it.
QPointF Camera::projectVector(const QVector3D& v) const
{
    Camera flat = *this;
    flat.scale = 1;
    flat.offset = QPointF();
    return flat.project(v);
}

FigurePainter::FigurePainter(const StretchDescription& description, const Motion& motion, QSize size)
    : m_description(description), m_motion(motion), m_size(size)
{
    m_camera.yaw = description.view;
    // Yaw and pitch must be set before fitCamera(), which measures the poses through them and only
    // works out scale and offset.
    m_camera.pitch = description.focus == Focus::Head ? 4 : 10;
    fitCamera(motion);
}

// Measures the union of all frames at scale 1 and derives the real scale from it. This works in
// one pass because the projection is linear: the box simply grows with the scale.
void FigurePainter::fitCamera(const Motion& motion)
{
    Camera unitCamera = m_camera;
    unitCamera.scale = 1;
    unitCamera.offset = QPointF();
    QRectF box;
    auto include = [&](const QVector3D& p, float radius) {
        const QPointF c = unitCamera.project(p);
        const QRectF r(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
        box = box.isNull() ? r : box.united(r);
    };
    for (int frame = 0; frame < motion.frameCount(); ++frame) {
        const Skeleton s = BuildSkeleton(motion.poseAt(frame), m_description.standing);
        for (const Extent& e : extents(s, m_description.focus))
            include(e.point, e.radius);
        if (m_description.focus == Focus::Body) {
            // The floor below each leg's end is kept in view even while the foot is lifted.
            for (const Skeleton::Limb& l : s.legs)
                include(QVector3D(l.end.x(), 0, l.end.z()), 6);
        }
    }
    if (m_description.focus == Focus::Body && !m_description.standing) {
        for (const Box& b : chairBoxes()) {
            for (const QVector3D& c : corners(b))
                include(c, 1);
        }
    }
    const double marginX = 14, marginTop = 12, marginBottom = m_description.focus == Focus::Body ? 16 : 10;
    // The tighter direction decides. A box of 100 by 90 for the upper body in an image of 320 by
    // 240 allows 292 / 100 = 2.92 across and 218 / 90 = 2.42 down, so 2.42 is taken.
    const double fit = std::min((m_size.width() - 2 * marginX) / box.width(),
                                (m_size.height() - marginTop - marginBottom) / box.height());
    // An upper limit for the scale, so that a small box does not blow the figure up. The zoom is
    // applied after it and may exceed both the limit and the fit, which then cuts off the edges.
    const double largest = m_description.focus == Focus::Head    ? 7.0
                           : m_description.focus == Focus::Upper ? 2.6
                                                                 : 1.5;
    m_camera.scale = std::min(fit, largest) * m_description.zoom;
    // Moves the middle of the box to the middle of the area inside the margins. These differ at
    // top and bottom, so for the whole body in a height of 240 that is 12 + 212 / 2 = 118, not
    // 120.
    const QPointF centre = box.center() * m_camera.scale;
    m_camera.offset = QPointF(m_size.width() / 2.0 - centre.x(),
                              marginTop + (m_size.height() - marginTop - marginBottom) / 2.0 - centre.y());
}

void FigurePainter::paintRoom(QPainter& painter) const
{
    const QRectF all(QPointF(0, 0), QSizeF(m_size));
    QLinearGradient wall(0, 0, 0, m_size.height());
    wall.setColorAt(0, kColours.wallTop);
    wall.setColorAt(1, kColours.wallBottom);
    painter.fillRect(all, wall);

    // The wall stands a little behind the figure, across the line of sight.
    const double t = qDegreesToRadians(m_camera.yaw);
    // Both directions turn with the camera's yaw, so the wall faces the viewer from any side and
    // the window keeps its place in the image.
    const QVector3D toward(static_cast<float>(-std::sin(t)), 0, static_cast<float>(std::cos(t)));
    const QVector3D across(static_cast<float>(std::cos(t)), 0, static_cast<float>(std::sin(t)));
    const QVector3D wallBase = toward * -70.0f;

    if (m_description.focus != Focus::Head) {
        // A window on the wall, to one side.
        const QVector3D a = wallBase + across * -100.0f + QVector3D(0, 100, 0);
        const QVector3D b = wallBase + across * -45.0f + QVector3D(0, 165, 0);
        // Point a is the lower corner and b the upper one, so the rectangle comes out with a
        // negative height until normalized() puts its edges in order.
        const QRectF pane = QRectF(m_camera.project(a), m_camera.project(b)).normalized();
        const double frame = std::max(2.0, 4 * m_camera.scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kColours.windowFrame);
        painter.drawRoundedRect(pane.adjusted(-frame, -frame, frame, frame), frame, frame);
        QLinearGradient sky(pane.topLeft(), pane.bottomLeft());
        sky.setColorAt(0, kColours.sky);
        sky.setColorAt(1, kColours.sky.lighter(112));
        painter.setBrush(sky);
        painter.drawRect(pane);
        painter.setPen(QPen(kColours.windowFrame, frame * 0.6));
        painter.drawLine(QPointF(pane.center().x(), pane.top()), QPointF(pane.center().x(), pane.bottom()));
        painter.drawLine(QPointF(pane.left(), pane.center().y()), QPointF(pane.right(), pane.center().y()));
    }

    // The wall's foot lies 70 units back, which the pitch lifts in the image: at 10 degrees by 12
    // units, or 18 pixels at scale 1.5. In close views the line can fall below the image, and then
    // no floor is painted.
    const double floorLine = m_camera.project(wallBase).y();
    if (floorLine < m_size.height()) {
        const double skirting = std::max(2.0, 5 * m_camera.scale);
        painter.fillRect(QRectF(0, floorLine - skirting, m_size.width(), skirting), kColours.skirting);
        QLinearGradient floor(0, floorLine, 0, m_size.height());
        floor.setColorAt(0, kColours.floorFar);
        floor.setColorAt(1, kColours.floorNear);
        painter.fillRect(QRectF(0, floorLine, m_size.width(), m_size.height() - floorLine), floor);
    }
}

void FigurePainter::paintProps(QPainter& painter) const
{
    std::vector<Box> boxes;
    auto add = [&boxes](const std::vector<Box>& more) {
        boxes.insert(boxes.end(), more.begin(), more.end());
    };
    // A seated figure brings its own chair at the origin; the chair and desk of the description
    // come on top of that at their own places.
    if (!m_description.standing)
        add(chairBoxes());
    if (m_description.chair)
        add(placed(chairBoxes(), *m_description.chair));
    if (m_description.desk)
        add(placed(deskBoxes(), *m_description.desk));
    if (boxes.empty())
        return;

    // Shadows first, on the floor under each piece.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 22));
    for (const Box& b : boxes) {
        // Only boxes that start within one unit of the floor cast a shadow. Of a chair that is the
        // two bars of the base; the column starts at 4 and is passed over.
        if (b.centre.y() - b.half.y() > 1)
            continue;
        const QPointF c = m_camera.project(QVector3D(b.centre.x(), 0, b.centre.z()));
        const double r = std::max(b.half.x(), b.half.z()) * m_camera.scale;
        painter.drawEllipse(c, r * 1.1, r * 0.28);
    }

    // The order goes by the centres alone, so long boxes that cross are not divided but painted
    // one wholly over the other.
    std::sort(boxes.begin(), boxes.end(), [this](const Box& a, const Box& b) {
        return m_camera.depth(a.centre) < m_camera.depth(b.centre);
    });
    const double line = std::max(1.0, 0.9 * m_camera.scale);
    for (const Box& b : boxes) {
        const std::array<QVector3D, 8> c = corners(b);
        std::vector<QPointF> points;
        for (const QVector3D& p : c)
            points.push_back(m_camera.project(p));
        painter.setPen(QPen(b.line, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(b.side);
        // In a parallel projection the outline of a box is the hull of its projected corners.
        // Filling it paints the visible sides in one go, without working out which faces are
        // turned to the viewer.
        painter.drawPolygon(convexHull(points));
        // The top face (corners with y set) shows from above.
        const QPolygonF top({points[2], points[3], points[7], points[6]});
        // The corners 2, 3, 7, 6 go round the face; in the order 2, 3, 6, 7 the polygon would
        // cross itself. It has to follow the hull, which covers the same area.
        painter.setBrush(b.top);
        painter.drawPolygon(top);
    }
}

// Collects the parts as painters with a depth, then sorts and runs them at the end; only the floor
// shadow is painted at once, so it lies below them. The depths are shifted by hand: the trunk 4
// back, the arms 3 and the head 6 forward. An arm hanging level with the trunk is thus painted
// over it.
void FigurePainter::paintFigure(QPainter& painter, const Skeleton& s) const
{
    const Camera& cam = m_camera;
    const double px = cam.scale;
    const double line = std::max(1.1, 0.75 * px);
    const double torsoDepth = (cam.depth(s.pelvis) + cam.depth(s.chest)) / 2;
    // Some of these painters refer to local variables and to the skeleton, so they must be run
    // before the method returns.
    std::vector<Layer> layers;

    // Shadow on the floor under the figure.
    {
        const QVector3D feet = (s.legs[0].end + s.legs[1].end) / 2;
        const QPointF c = cam.project(QVector3D(feet.x(), 0, feet.z()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 26));
        // When the figure sits, the shadow comes from its chair in paintProps().
        if (m_description.standing)
            painter.drawEllipse(c, 26 * px, 6 * px);
    }

    // A chain of segments of one colour: all outlines first, then the
    // fills, so the joints of the chain show no seams.
    struct Segment
    {
        QVector3D a;
        QVector3D b;
        double radius;
    };
    // Returns a painter that holds copies of the segments and colours, since it runs long after
    // this call is over. The outline is wider by one line on each side: radius 5.6 at scale 1.5
    // gives a fill of 16.8 pixels and an outline of 19.05. Limbs on the far side are darkened to
    // set them apart.
    auto chain = [&](std::vector<Segment> segments, QColor fill, QColor outline, bool far) {
        if (far) {
            fill = fill.darker(112);
            outline = outline.darker(110);
        }
        return [=](QPainter& p) {
            for (const Segment& seg : segments) {
                p.setPen(roundPen(outline, 2 * seg.radius * px + 2 * line));
                p.drawLine(cam.project(seg.a), cam.project(seg.b));
            }
            for (const Segment& seg : segments) {
                p.setPen(roundPen(fill, 2 * seg.radius * px));
                p.drawLine(cam.project(seg.a), cam.project(seg.b));
            }
        };
    };
    auto meanDepth = [&](std::initializer_list<QVector3D> points) {
        double sum = 0;
        for (const QVector3D& p : points)
            sum += cam.depth(p);
        return sum / static_cast<double>(points.size());
    };

    for (std::size_t i = 0; i < 2; ++i) {
        const Skeleton::Limb& leg = s.legs[i];
        const bool far = cam.depth(leg.root) < torsoDepth - 1;
        const QVector3D footDir = (leg.tip - leg.end).normalized();
        layers.push_back(
            {meanDepth({leg.root, leg.joint}),
             chain({{leg.root, leg.joint, 7.0}}, kColours.trousers, kColours.trousersLine, far)});
        // Shin and shoe share a layer, so the shoe is painted over the shin in any pose. The thigh
        // has a layer of its own, because a bent knee can put it at quite another depth.
        auto shin = chain({{leg.joint, leg.end, 5.6}}, kColours.trousers, kColours.trousersLine, far);
        auto shoe =
            chain({{leg.end - footDir * 2.5f, leg.tip, Body::kSole}}, kColours.shoe, kColours.shoeLine, far);
        layers.push_back({meanDepth({leg.joint, leg.end, leg.tip}), [shin, shoe](QPainter& p) {
                              shin(p);
                              shoe(p);
                          }});
    }

    // The trunk: a rounded outline through the hips, the waist and the
    // shoulders, as wide as the body shows from this side.
    layers.push_back(
        {torsoDepth - 4, [&, line](QPainter& p) {
             // The neck is painted before the clothes so that the shirt covers its lower end. The
             // upper end stops 0.8 radii below the head's centre, inside the circle of the head.
             const QVector3D neckTop = s.headCenter - s.headFrame.y * (Body::kHeadRadius * 0.8f);
             chain({{s.chest - s.chestFrame.y * 2.0f, neckTop, 4.6}}, kColours.skin, kColours.skinLine,
                   false)(p);
             auto level = [&](const QVector3D& centre, const Frame& frame, double halfX, double halfZ,
                              const QPointF& across) {
                 // Treats the body at this height as an ellipse and finds half the width it shows.
                 // From the front a is 1 and b is 0, leaving halfX; from the side it is halfZ.
                 // Halfway, at 45 degrees, half axes of 9.5 and 5 give about 7.6. The pair
                 // returned holds the two ends of that width.
                 const double a = std::hypot(cam.projectVector(frame.x).x(), cam.projectVector(frame.x).y());
                 const double b = std::hypot(cam.projectVector(frame.z).x(), cam.projectVector(frame.z).y());
                 const double half = std::hypot(halfX * a, halfZ * b) * px;
                 const QPointF c = cam.project(centre);
                 return std::pair<QPointF, QPointF>{c + across * half, c - across * half};
             };
             auto acrossOf = [&](const Frame& frame) {
                 // The width is laid at right angles to the body's upward axis as seen in the
                 // image, so a leaning trunk tilts its shoulders and hips with it.
                 const QPointF up = unit(cam.projectVector(frame.y), QPointF(0, -1));
                 return QPointF(-up.y(), up.x());
             };
             // The polygons are made smaller by this amount on each side, and the pen in
             // rounded(), twice as wide, adds it again. The width stays as given while the corners
             // become round.
             const double round = 5.5;
             auto shape = [&](std::initializer_list<std::pair<QPointF, QPointF>> levels) {
                 QPolygonF left, right;
                 for (const auto& pair : levels) {
                     left << pair.first;
                     // One side is listed downwards and the other upwards, so that the two joined
                     // form a closed outline that does not cross itself.
                     right.prepend(pair.second);
                 }
                 return left + right;
             };
             const QVector3D hipBottom = s.pelvis - s.pelvisFrame.y * 3.0f;
             const QVector3D shoulders = (s.arms[0].root + s.arms[1].root) / 2;
             const QPolygonF hips = shape(
                 {level(s.waist + s.waistFrame.y * 2.0f, s.waistFrame, 14.0 - round, 10.0 - round,
                        acrossOf(s.waistFrame)),
                  level(hipBottom, s.pelvisFrame, 15.0 - round, 10.5 - round, acrossOf(s.pelvisFrame))});
             const QPolygonF trunk =
                 shape({level(shoulders, s.chestFrame, Body::kShoulderHalf + 1.5 - round, 10.5 - round,
                              acrossOf(s.chestFrame)),
                        level(s.waist, s.waistFrame, 13.5 - round, 10.0 - round, acrossOf(s.waistFrame))});
             auto rounded = [&](const QPolygonF& poly, const QColor& fill, const QColor& outline) {
                 p.setPen(roundPen(outline, 2 * round * px + 2 * line));
                 p.setBrush(outline);
                 p.drawPolygon(poly);
                 p.setPen(roundPen(fill, 2 * round * px));
                 p.setBrush(fill);
                 p.drawPolygon(poly);
             };
             // The trousers begin 2 units above the waist and the shirt ends at it, so the two
             // overlap. Painting the shirt second hides the upper edge of the trousers.
             rounded(hips, kColours.trousers, kColours.trousersLine);
             rounded(trunk, kColours.shirt, kColours.shirtLine);
         }});

    for (std::size_t i = 0; i < 2; ++i) {
        const Skeleton::Limb& arm = s.arms[i];
        const bool far = cam.depth(arm.root) < torsoDepth - 1;
        const double fingers = s.fingers[i];
        layers.push_back({meanDepth({arm.root, arm.joint}) + 3,
                          chain({{arm.root, arm.joint, 4.8}}, kColours.shirt, kColours.shirtLine, far)});
        auto sleeve = chain({{arm.joint, arm.end, 4.2}}, kColours.shirt, kColours.shirtLine, far);
        const QVector3D handDir = (arm.tip - arm.end).normalized();
        // Negative values close the hand: at -1 it is drawn with 45 percent of its length, and its
        // radius grows from 3.3 to 3.9.
        const double fist = std::max(0.0, -fingers);
        const QVector3D tip = arm.end + handDir * (Body::kHand * static_cast<float>(1 - 0.55 * fist));
        const double handRadius = 3.3 + 0.6 * fist;
        std::function<void(QPainter&)> hand;
        if (fingers > 0.05) {
            // Fingers spread in a fan from the palm.
            const QPointF forearmDir = unit(cam.projectVector(arm.end - arm.joint), QPointF(0, -1));
            // If the hand points straight at the viewer, the fan opens along the forearm; if that
            // does too, it opens upwards.
            const QPointF dir = unit(cam.projectVector(handDir), forearmDir);
            const QVector3D palm = arm.end + handDir * 3.0f;
            const double spread = qDegreesToRadians(24.0 * fingers);
            const double mirror = i == 0 ? 1 : -1;
            QColor fill = kColours.skin, outline = kColours.skinLine;
            if (far) {
                fill = fill.darker(112);
                outline = outline.darker(110);
            }
            hand = [=](QPainter& p) {
                const QPointF c = cam.project(palm);
                std::vector<std::pair<QPointF, double>> digits;
                for (int k = 0; k < 4; ++k) {
                    // The four fingers lie evenly about the hand's direction. Fully open, spread
                    // is 24 degrees and they stand at -36, -12, 12 and 36; mirror swaps the sides
                    // for the other hand.
                    const double angle = (k - 1.5) * spread * mirror;
                    const QPointF d(dir.x() * std::cos(angle) - dir.y() * std::sin(angle),
                                    dir.x() * std::sin(angle) + dir.y() * std::cos(angle));
                    digits.push_back({c + d * (6.5 - std::abs(k - 1.5) * 0.6) * px, 1.0});
                }
                // The thumb lies beyond the first finger on the same side. The fixed 0.5 radians
                // keep it apart even when the fingers are hardly spread: fully open it stands at
                // 48 + 29 = 77 degrees.
                const double thumbAngle = -(2.0 * spread + 0.5) * mirror;
                const QPointF t(dir.x() * std::cos(thumbAngle) - dir.y() * std::sin(thumbAngle),
                                dir.x() * std::sin(thumbAngle) + dir.y() * std::cos(thumbAngle));
                digits.push_back({c + t * 5.0 * px, 1.1});
                // As in chain(), the outlines of palm and digits come before the fills, so no
                // lines remain where they meet.
                for (const bool outlinePass : {true, false}) {
                    const QColor colour = outlinePass ? outline : fill;
                    const double extra = outlinePass ? 2 * line : 0;
                    p.setPen(roundPen(colour, 2 * 3.0 * px + extra));
                    p.drawLine(cam.project(arm.end), c);
                    for (const auto& [end, radius] : digits) {
                        p.setPen(roundPen(colour, 2 * radius * px + extra));
                        p.drawLine(c, end);
                    }
                }
            };
        } else {
            hand = chain({{arm.end, tip, handRadius}}, kColours.skin, kColours.skinLine, far);
        }
        // The hand decides what the forearm lies over: one reaching behind
        // the head passes behind it even from an elbow held out in front.
        layers.push_back({meanDepth({arm.end, arm.tip}) + 3, [sleeve, hand](QPainter& p) {
                              sleeve(p);
                              hand(p);
                          }});
    }

    layers.push_back(
        {cam.depth(s.headCenter) + 6, [&, line](QPainter& p) {
             const double r = Body::kHeadRadius * px;
             const QPointF c = cam.project(s.headCenter);
             // The unit vector towards the viewer. Its dot product with a point equals
             // Camera::depth(), so both must follow the same angles; with a unit direction it
             // tells how far that direction faces the viewer.
             const QVector3D view = QVector3D(static_cast<float>(-std::sin(qDegreesToRadians(cam.yaw)) *
                                                                 std::cos(qDegreesToRadians(cam.pitch))),
                                              static_cast<float>(std::sin(qDegreesToRadians(cam.pitch))),
                                              static_cast<float>(std::cos(qDegreesToRadians(cam.yaw)) *
                                                                 std::cos(qDegreesToRadians(cam.pitch))));
             const QPointF forward = cam.projectVector(s.headFrame.z);
             const QPointF up = cam.projectVector(s.headFrame.y);
             const QPointF left = cam.projectVector(s.headFrame.x);
             const bool large = r > 40;

             // Ears at the sides of the head, seen when the head is turned.
             for (const float side : {1.f, -1.f}) {
                 const QVector3D n = s.headFrame.x * side;
                 // The product is the cosine of the angle between ear and viewer, so ears are
                 // painted from about 14 to 101 degrees. They come before the head, whose circle
                 // covers all but the part that stands out.
                 if (QVector3D::dotProduct(n, view) > -0.2f && QVector3D::dotProduct(n, view) < 0.97f) {
                     const QPointF e = cam.project(headPoint(s, side * 0.97f, -0.05f, -0.05f));
                     p.setPen(QPen(kColours.skinLine, line));
                     p.setBrush(kColours.skin);
                     p.drawEllipse(e, 0.2 * r, 0.26 * r);
                 }
             }

             p.setPen(QPen(kColours.hair.darker(130), line));
             p.setBrush(kColours.hair);
             p.drawEllipse(c, r, r);
             QPainterPath headClip;
             // The clip stops at the inner edge of the outline, so the skin painted next leaves
             // the line round the head whole.
             headClip.addEllipse(c, r - line / 2, r - line / 2);
             p.save();
             p.setClipPath(headClip);
             p.setPen(Qt::NoPen);
             p.setBrush(kColours.skin);
             // The face is an ellipse of skin on a circle of hair, shifted the way the head
             // points. Seen from the front it sits 0.12 radii low, which leaves a band of hair
             // 0.26 radii high on top; in profile it moves 0.3 radii sideways and bares the back
             // of the head.
             const QPointF faceCentre = c + (forward * 0.30 - up * 0.12) * r;
             p.drawEllipse(faceCentre, 0.88 * r, 0.86 * r);
             p.restore();

             // Points on the head's surface face straight outwards, so the position itself serves
             // as the direction. The result is 1 towards the viewer and 0 at the edge of the head.
             auto facing = [&](const QVector3D& local) {
                 const QVector3D n =
                     (s.headFrame.x * local.x() + s.headFrame.y * local.y() + s.headFrame.z * local.z())
                         .normalized();
                 return QVector3D::dotProduct(n, view);
             };

             // Nose, seen in profile.
             if (std::hypot(forward.x(), forward.y()) > 0.45) {
                 p.setPen(QPen(kColours.skinLine, line));
                 p.setBrush(kColours.skin);
                 p.drawEllipse(cam.project(headPoint(s, 0, -0.12f, 1.02f)), 0.16 * r, 0.16 * r);
             }

             const QPointF look = left * (s.eyesX * 0.09 * r) + up * (s.eyesY * 0.07 * r);
             for (const float side : {1.f, -1.f}) {
                 const QVector3D local(side * 0.36f, 0.1f, 0.93f);
                 // Leaves out an eye that is more than about 83 degrees away from the viewer.
                 if (facing(local) < 0.12f)
                     continue;
                 const QPointF e = cam.project(headPoint(s, local.x(), local.y(), local.z()));
                 if (large) {
                     const double rx = 0.19 * r, ry = 0.15 * r;
                     // Cheeks and brows.
                     p.setPen(Qt::NoPen);
                     p.setBrush(kColours.cheek);
                     p.drawEllipse(cam.project(headPoint(s, side * 0.5f, -0.28f, 0.8f)), 0.12 * r, 0.08 * r);
                     const QPointF brow = e + up * (0.27 + 0.04 * s.eyesY) * r;
                     QPainterPath arch;
                     arch.moveTo(brow - left * 0.15 * r + up * 0.01 * r);
                     arch.quadTo(brow + up * 0.05 * r, brow + left * 0.15 * r + up * 0.01 * r);
                     p.setPen(roundPen(kColours.hair, 0.045 * r));
                     p.setBrush(Qt::NoBrush);
                     p.drawPath(arch);
                     // Nearly shut eyes are drawn as one curve, bent downwards. The rest of this
                     // eye is skipped, but the loop goes on to the other.
                     if (s.eyesShut > 0.92) {
                         // Closed: a curved line of lashes.
                         QPainterPath lashes;
                         lashes.moveTo(e - left * rx);
                         lashes.quadTo(e - up * 0.9 * ry, e + left * rx);
                         p.setPen(roundPen(kColours.skinLine.darker(130), 0.035 * r));
                         p.drawPath(lashes);
                         continue;
                     }
                     QPainterPath white;
                     white.addEllipse(e, rx, ry);
                     p.setPen(QPen(kColours.skinLine, line));
                     p.setBrush(kColours.eyeWhite);
                     p.drawPath(white);
                     p.save();
                     // Keeps the iris, the pupil and the lid within the eye. The clip has to be
                     // undone before the next eye, or that one would be cut off.
                     p.setClipPath(white);
                     p.setPen(Qt::NoPen);
                     const QPointF iris = e + left * (s.eyesX * 0.1 * r) + up * (s.eyesY * 0.07 * r);
                     p.setBrush(kColours.iris);
                     p.drawEllipse(iris, 0.1 * r, 0.1 * r);
                     p.setBrush(kColours.pupil);
                     p.drawEllipse(iris, 0.052 * r, 0.052 * r);
                     p.setBrush(Qt::white);
                     p.drawEllipse(iris + QPointF(0.03 * r, -0.03 * r), 0.02 * r, 0.02 * r);
                     // The lid comes down over the eye.
                     const double lid = s.eyesShut * 2 * ry;
                     if (lid > 0.01) {
                         p.setBrush(kColours.skin);
                         p.drawRect(QRectF(e.x() - rx - 1, e.y() - ry - 1, 2 * rx + 2, lid + 1));
                         p.setPen(roundPen(kColours.skinLine, line * 1.4));
                         p.drawLine(QPointF(e.x() - rx, e.y() - ry + lid),
                                    QPointF(e.x() + rx, e.y() - ry + lid));
                     }
                     p.restore();
                 } else if (s.eyesShut > 0.5) {
                     p.setPen(roundPen(kColours.pupil, std::max(1.0, 0.05 * r)));
                     p.drawLine(e - QPointF(0.08 * r, 0), e + QPointF(0.08 * r, 0));
                 } else {
                     p.setPen(Qt::NoPen);
                     p.setBrush(kColours.pupil);
                     const double dot = std::max(1.2, 0.085 * r);
                     // In small pictures a closing eye is a dot that flattens, down to 0.7 of its
                     // height at 0.5; beyond that the line above takes over.
                     p.drawEllipse(e + look, dot, dot * (1 - 0.6 * s.eyesShut));
                 }
             }

             // A small smile, seen from the front.
             const QVector3D mouth(0, -0.45f, 0.89f);
             // The second condition hides the mouth once the head is turned more than 60 degrees
             // sideways, where its width could no longer be shown properly.
             if (facing(mouth) > 0.3f && std::hypot(left.x(), left.y()) > 0.5) {
                 const QPointF m = cam.project(headPoint(s, mouth.x(), mouth.y(), mouth.z()));
                 const QPointF across = unit(left, QPointF(1, 0)) * 0.15 * r;
                 QPainterPath smile;
                 smile.moveTo(m - across);
                 smile.quadTo(m - up * 0.09 * r, m + across);
                 p.setPen(roundPen(kColours.skinLine.darker(115), std::max(1.0, 0.05 * r)));
                 p.setBrush(Qt::NoBrush);
                 p.drawPath(smile);
             }
         }});

    // Parts of equal depth keep the order in which they were added: legs, trunk, arms, head.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.depth < b.depth; });
    for (const Layer& layer : layers)
        layer.paint(painter);
}

QImage FigurePainter::frame(int number) const
{
    // A new QImage of this kind holds undefined pixels, so paintRoom() has to come first: it fills
    // the whole area.
    QImage image(m_size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoom(painter);
    paintProps(painter);
    paintFigure(painter, BuildSkeleton(m_motion.poseAt(number), m_description.standing));
    // Ends the painting before the image is handed out, as the painter would otherwise still be
    // active on it at the return.
    painter.end();
    return image;
}
