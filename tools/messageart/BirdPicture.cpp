/*
 * Paints a bird scene into one image, back to front: a gradient with blurred lights, twigs and the
 * branch, a shadow and the bird, notes, a caption and a frame. The species bytes serve twice,
 * choosing the colours and seeding a repeatable number sequence. One Scatter runs through the
 * background and then the branch, so an extra draw early on shifts the lights, leaves and bark
 * strokes that come after it. branchTop is the shared curve on which the branch, its leaves, the
 * shadow and the feet are placed. The preview is scaled from the finished picture, not painted
 * anew.
 */
#include "BirdPicture.h"

#include "BirdPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>
#include <cstdint>

namespace {

// The colours around a bird: sky or foliage behind, and what grows on
// its branch.
struct Scenery
{
    QColor top;
    QColor bottom;
    QColor glow; // soft out-of-focus lights in the background
    QColor leaf;
    QColor flower; // blossom or berries on the branch; invalid for none
    // Read only when flower is valid: the circles get smaller and closer together, with a darker
    // rim, and the middle is a darker shade of the flower colour instead of yellow.
    bool berries = false;
};

// Compares the id byte for byte, so case and hyphens count and "Robin" would miss. An id that
// matches nothing falls through to the last set of colours, so a new species works before it has
// scenery of its own.
Scenery sceneryOf(const QByteArray& species)
{
    if (species == "blackbird") // an evening in the garden
        return {QColor(0xF6, 0xC9, 0x8E),
                QColor(0xB9, 0xC9, 0x9A),
                QColor(0xFF, 0xF0, 0xC8),
                QColor(0x5E, 0x8C, 0x48),
                {},
                false};
    if (species == "robin") // winter with holly berries
        return {QColor(0xD8, 0xE4, 0xEE), QColor(0x9F, 0xB4, 0xA6), QColor(0xFF, 0xFF, 0xFF),
                QColor(0x2F, 0x6B, 0x3A), QColor(0xD2, 0x2B, 0x2B), true};
    if (species == "chaffinch") // spring blossom
        return {QColor(0xCF, 0xE6, 0xF6), QColor(0xC8, 0xE0, 0xB0), QColor(0xFF, 0xFF, 0xFF),
                QColor(0x7C, 0xB3, 0x5A), QColor(0xF8, 0xD4, 0xE0), false};
    if (species == "great-tit") // a sunny wood
        return {QColor(0xD9, 0xEC, 0xC4),
                QColor(0x8E, 0xB8, 0x6A),
                QColor(0xFF, 0xFB, 0xD6),
                QColor(0x5A, 0x9A, 0x3E),
                {},
                false};
    if (species == "wren") // a mossy hedge
        return {QColor(0xB7, 0xCF, 0x9E),
                QColor(0x6E, 0x8E, 0x56),
                QColor(0xE8, 0xF4, 0xD0),
                QColor(0x3E, 0x6E, 0x36),
                {},
                false};
    if (species == "song-thrush") // golden late afternoon
        return {QColor(0xF3, 0xDE, 0xA8),
                QColor(0xA7, 0xBE, 0x86),
                QColor(0xFF, 0xF6, 0xD8),
                QColor(0x6E, 0x94, 0x4A),
                {},
                false};
    if (species == "cuckoo") // early summer sky over a meadow
        return {QColor(0xA8, 0xD4, 0xF0),
                QColor(0xCF, 0xE8, 0xB4),
                QColor(0xFF, 0xFF, 0xFF),
                QColor(0x6A, 0xA2, 0x4E),
                {},
                false};
    // chiffchaff and any other: fresh spring green with catkins
    return {QColor(0xDC, 0xEE, 0xD0), QColor(0xA5, 0xCC, 0x86), QColor(0xFF, 0xFF, 0xF0),
            QColor(0x8C, 0xC0, 0x5A), QColor(0xE6, 0xD4, 0x6A), false};
}

// A fixed sequence of numbers in 0..1 for the placing of background lights
// and leaves, the same on every run.
class Scatter
{
public:
    explicit Scatter(const QByteArray& key)
    {
        // Mixes the key into the state byte by byte, so the order of the bytes matters. The cast
        // keeps bytes above 127 from being sign-extended, which would change the sequence between
        // platforms with signed and unsigned char.
        for (const char c : key)
            m_state = (m_state ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    }
    double next()
    {
        // Unsigned arithmetic wraps at 64 bits by definition, which this step relies on.
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        // Dropping 11 bits leaves 53, as many as a double holds exactly, and the divisor is 2 to
        // the power 53. The result can be 0 but stays below 1.
        return static_cast<double>(m_state >> 11) / 9007199254740992.0;
    }

private:
    uint64_t m_state = 0xCBF29CE484222325ull;
};

// The upper edge of the branch at x.
double branchTop(double x, QSizeF size)
{
    // The width must not be zero. For a height of 360 the edge lies at y = 273.6 on the left, 234
    // in the middle and 230.4 on the right, so the branch climbs to the right with a slight arch.
    // An x a little outside the picture works too.
    const double t = x / size.width();
    return size.height() * (0.76 - 0.12 * t - 0.05 * std::sin(M_PI * t));
}

void paintBackground(QPainter& p, const Scenery& s, QSizeF size, Scatter& scatter)
{
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, s.top);
    sky.setColorAt(1, s.bottom);
    p.fillRect(QRectF(QPointF(0, 0), size), sky);
    // Out-of-focus foliage and lights.
    for (int i = 0; i < 16; ++i) {
        const QPointF c(scatter.next() * size.width(), scatter.next() * size.height() * 0.9);
        // Radii run from 18 to just under 64 pixels, whatever the size of the picture.
        const double r = 18 + scatter.next() * 46;
        QRadialGradient blob(c, r);
        // Every third blob, six of the sixteen, takes the glow colour. The other ten take the leaf
        // colour lightened to between 120 and 159 percent, and only they draw another number, so
        // changing this ratio also moves the blobs that follow.
        QColor inner = i % 3 == 0 ? s.glow : s.leaf.lighter(120 + static_cast<int>(scatter.next() * 40));
        inner.setAlpha(i % 3 == 0 ? 110 : 70);
        // The rim keeps the inner colour and loses just its alpha, so the blob fades out without
        // shifting toward another hue. It stays even up to 70 percent of the radius.
        QColor outer = inner;
        outer.setAlpha(0);
        blob.setColorAt(0, inner);
        blob.setColorAt(0.7, inner);
        blob.setColorAt(1, outer);
        p.setPen(Qt::NoPen);
        p.setBrush(blob);
        p.drawEllipse(c, r, r);
    }
}

// The angle is counter-clockwise from the right, hence the negated sine for a y axis that points
// down. The outline is two mirrored curves, out to the tip on one side of dir and back on the
// other. At 0 degrees across points down the screen, so the lighter half of the shading is the
// lower one.
void paintLeaf(QPainter& p, QPointF root, double degrees, double length, const QColor& colour)
{
    const double a = qDegreesToRadians(degrees);
    const QPointF dir(std::cos(a), -std::sin(a));
    const QPointF across(-dir.y(), dir.x());
    const QPointF tip = root + dir * length;
    QPainterPath leaf;
    leaf.moveTo(root);
    leaf.cubicTo(root + dir * (length * 0.3) + across * (length * 0.3),
                 tip - dir * (length * 0.25) + across * (length * 0.2), tip);
    leaf.cubicTo(tip - dir * (length * 0.25) - across * (length * 0.2),
                 root + dir * (length * 0.3) - across * (length * 0.3), root);
    QLinearGradient shade(root + across * (length * 0.3), root - across * (length * 0.3));
    shade.setColorAt(0, colour.lighter(118));
    shade.setColorAt(1, colour.darker(112));
    p.setPen(QPen(colour.darker(150), 1.1));
    p.setBrush(shade);
    p.drawPath(leaf);
    p.setPen(QPen(colour.darker(135), 1.0));
    p.drawLine(root + dir * (length * 0.1), tip - dir * (length * 0.12));
}

void paintBranch(QPainter& p, const Scenery& s, QSizeF size, Scatter& scatter)
{
    // The branch: thick on the left, thinner toward the right.
    const int steps = 40;
    // The upper edge is collected from left to right and the lower one prepended, so it runs from
    // right to left. Joined, the two go once round the branch; with both in the same direction the
    // outline would cross itself.
    QPolygonF upper, lower;
    for (int i = 0; i <= steps; ++i) {
        // Runs from 10 pixels before the left side to 10 beyond the right, which keeps the end
        // faces of the branch out of the picture.
        const double x = -10 + (size.width() + 20) * i / steps;
        // Tapers from 28 pixels to 16; halfway, at i = 20, it is 22. The cast avoids integer
        // division, which would make the taper go in steps.
        const double thickness = 28 - 12 * i / static_cast<double>(steps);
        upper << QPointF(x, branchTop(x, size));
        lower.prepend(QPointF(x, branchTop(x, size) + thickness));
    }
    QPainterPath branch;
    branch.addPolygon(upper + lower);
    branch.closeSubpath();
    QLinearGradient bark(0, branchTop(size.width() / 2, size), 0, branchTop(size.width() / 2, size) + 20);
    bark.setColorAt(0, QColor(0x9A, 0x76, 0x56));
    bark.setColorAt(1, QColor(0x5A, 0x40, 0x2C));
    // Twigs off the branch, drawn first.
    QPen twigPen(QColor(0x6A, 0x4C, 0x34), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    struct Twig
    {
        double x;
        double degrees;
        double length;
    };
    // The roots are fractions of the width, but the lengths are plain pixels and do not grow with
    // the picture.
    const Twig twigs[] = {
        {size.width() * 0.12, 118, 70}, {size.width() * 0.72, 58, 80}, {size.width() * 0.9, 128, 60}};
    for (const Twig& t : twigs) {
        // Starts 4 pixels below the upper edge, so the branch painted afterwards hides the joint.
        const QPointF root(t.x, branchTop(t.x, size) + 4);
        const double a = qDegreesToRadians(t.degrees);
        const QPointF dir(std::cos(a), -std::sin(a));
        const QPointF tip = root + dir * t.length;
        // Set again for each twig, because the leaves and flowers of the one before leave their
        // own pen behind.
        p.setPen(twigPen);
        p.drawLine(root, tip);
        for (int k = 1; k <= 3; ++k) {
            // Dividing by 3.2 puts the leaves at about 31, 63 and 94 percent of the twig, the last
            // just short of the tip. Odd ones turn to one side and the even one to the other.
            const QPointF at = root + dir * (t.length * k / 3.2);
            const double side = k % 2 ? 40 : -40;
            paintLeaf(p, at, t.degrees + side + scatter.next() * 14, 24 + scatter.next() * 10, s.leaf);
        }
        if (s.flower.isValid()) {
            const QPointF f = tip + dir * 4;
            p.setPen(QPen(s.flower.darker(s.berries ? 160 : 125), 1));
            p.setBrush(s.flower);
            // Five circles 72 degrees apart around f; the small middle one follows, so that it
            // lies over their inner edges.
            for (int k = 0; k < 5; ++k) {
                const double petal = qDegreesToRadians(72.0 * k);
                const QPointF c = f + QPointF(std::cos(petal), std::sin(petal)) * (s.berries ? 5.5 : 6);
                p.drawEllipse(c, s.berries ? 4.5 : 5.5, s.berries ? 4.5 : 5.5);
            }
            p.setBrush(s.berries ? s.flower.darker(130) : QColor(0xF2, 0xC2, 0x3A));
            p.drawEllipse(f, 3, 3);
        }
    }
    p.setPen(QPen(QColor(0x4A, 0x34, 0x24), 1.4));
    p.setBrush(bark);
    p.drawPath(branch);
    // Bark texture.
    p.setPen(QPen(QColor(0x4E, 0x38, 0x26, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 26; ++i) {
        const double x = scatter.next() * size.width();
        // Strokes start 5 to 14 pixels below the upper edge, which is inside the branch even where
        // it is thinnest, at 16.
        const double y = branchTop(x, size) + 5 + scatter.next() * 9;
        p.drawLine(QPointF(x, y), QPointF(x + 10 + scatter.next() * 14, y + scatter.next() * 2 - 1));
    }
    // Leaves along the branch itself.
    for (const double k : {0.3, 0.58, 0.84}) {
        const double x = size.width() * k;
        // Between -60 and -100 degrees, so these leaves hang down from within the branch.
        paintLeaf(p, QPointF(x, branchTop(x, size) + 14), -60 - scatter.next() * 40, 26, s.leaf);
    }
}

void paintNotes(QPainter& p, QPointF from)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    const QString notes[] = {QStringLiteral("♪"), QStringLiteral("♫"), QStringLiteral("♪")};
    const QPointF offsets[] = {{0, 0}, {30, -26}, {66, -8}};
    for (int i = 0; i < 3; ++i) {
        QPainterPath glyph;
        // The notes shrink from 30 to 26 to 22 pixels. Their text becomes a path so that it can be
        // stroked and filled separately.
        font.setPixelSize(30 - i * 4);
        glyph.addText(from + offsets[i], font, notes[i]);
        // The dark stroke comes first and the white fill covers its inner half, leaving a thin rim
        // that keeps the notes readable on a pale sky.
        p.setPen(QPen(QColor(0x2C, 0x3A, 0x48, 160), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(glyph);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawPath(glyph);
    }
}

void paintCaption(QPainter& p, const QString& name, const QString& latin, QSizeF size)
{
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(26);
    title.setBold(true);
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(14);
    sub.setItalic(true);
    const QFontMetricsF tm(title), sm(sub);
    // The wider of the two texts sets the plate, with 16 pixels to spare on either side.
    const double width = std::max(tm.horizontalAdvance(name), sm.horizontalAdvance(latin)) + 32;
    // Without a scientific name its line takes no room. The 14 pixels are 7 above and 7 below the
    // text. As the plate is placed from the bottom of the picture, a second line makes it grow
    // upward.
    const double height = tm.height() + (latin.isEmpty() ? 0 : sm.height()) + 14;
    const QRectF plate(16, size.height() - height - 14, width, height);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(plate.translated(2, 3), 12, 12);
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawRoundedRect(plate, 12, 12);
    p.setFont(title);
    p.setPen(QColor(0x23, 0x30, 0x3E));
    // The point given to drawText is on the baseline, so the ascent is added to the top of the
    // line.
    p.drawText(QPointF(plate.left() + 16, plate.top() + 7 + tm.ascent()), name);
    if (!latin.isEmpty()) {
        p.setFont(sub);
        p.setPen(QColor(0x4A, 0x57, 0x66));
        p.drawText(QPointF(plate.left() + 16, plate.top() + 7 + tm.height() + sm.ascent()), latin);
    }
}

} // namespace

QImage MakeBirdPicture(const QByteArray& species, const BirdLook& look, const QString& name,
                       const QString& latin, QSize size)
{
    // A new QImage holds undefined pixels; painting starts with the background because it fills
    // the whole area.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF area(size);
    const Scenery scenery = sceneryOf(species);
    Scatter scatter(species);
    paintBackground(p, scenery, area, scatter);
    paintBranch(p, scenery, area, scatter);

    // The bird's size follows its length, so a long-tailed bird still fits.
    const double length = look.bodyLength + look.tailLength * 0.9 + look.beakLength;
    // The width limits long birds and 1.55 caps short ones. At 480 by 360, a length of 232 gives
    // 278.4 / 232 = 1.2, while a length of 150 would give 1.86 and is held at 1.55. Another height
    // scales the result in proportion.
    const double scale = std::min(1.55, area.width() * 0.58 / length) * area.height() / 360.0;
    // The bird faces right, so a tail longer than the beak moves the feet right to balance it. A
    // tail of 60, a beak of 10 and a scale of 1.2 give 21 pixels.
    const double x = area.width() * 0.5 + (look.tailLength - look.beakLength) * scale * 0.35;
    const QPointF feet(x, branchTop(x, area) + 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawEllipse(QPointF(x, branchTop(x, area) + 4), 22 * scale, 3 * scale);
    PaintBird(p, look, feet, scale);
    const double headTop =
        feet.y() - (look.legLength + look.bodyHeight * 1.05 + look.headRadius * 1.4) * scale;
    // The notes begin ahead of the beak. The floor of 60 keeps them in view for a tall bird, since
    // the second note sits another 26 pixels higher.
    paintNotes(p,
               QPointF(x + (look.bodyLength * 0.5 + look.beakLength) * scale, std::max(60.0, headTop + 10)));
    paintCaption(p, name, latin, area);
    // A thin frame, as the hint pictures have, so the borderless window
    // stands apart from the desktop.
    p.setPen(QPen(QColor(0x5E, 0x6E, 0x5A), 2));
    p.setBrush(Qt::NoBrush);
    // The 2-pixel pen is centred on a rectangle inset by 1, so it covers exactly the outermost two
    // pixels.
    p.drawRect(QRectF(1, 1, area.width() - 2, area.height() - 2));
    // The painter would otherwise stay active on the image until the function has returned.
    p.end();
    return image;
}

QImage MakeBirdPreview(const QImage& picture, QSize size)
{
    // Fits the picture inside size without distortion, so one side may come out shorter: 480 by
    // 240 becomes 160 by 80.
    return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB888);
}
