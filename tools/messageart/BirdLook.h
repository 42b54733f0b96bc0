#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QColor>

#include <optional>

// What a bird species looks like in the pictures: its build and stance,
// the colours of its plumage, and the marks that make it recognisable.
// Sizes are in units of a body 100 units long.
struct BirdLook
{
    // Build and stance.
    double bodyLength = 100;
    double bodyHeight = 56;
    double tilt = 20; // degrees the body rises toward the head
    double headRadius = 22;
    double headForward = 0; // shifts the head along the body axis
    double beakLength = 18;
    double beakDepth = 8;
    double beakDroop = 1; // how far the tip curves down
    double tailLength = 45;
    double tailWidth = 16;
    double tailDroop = 35; // degrees below straight back the tail points; negative cocks it up
    double wingReach = 10; // how far the wing tips pass the rump
    double legLength = 16;

    // Plumage.
    QColor back;  // upperparts: the base colour of the whole bird
    QColor crown; // top of the head and nape
    QColor face;  // sides of the head below the crown
    QColor throat;
    QColor breast;
    QColor belly;
    QColor wing;
    QColor wingEdge; // pale edges of the wing feathers
    QColor tail;
    QColor beak;
    QColor beakBase; // the base of the bill and the lower mandible
    QColor legs;
    QColor eyeRing; // invalid for none
    QColor iris;    // invalid: a dark eye

    // Marks; an invalid colour leaves the mark out.
    QColor cheekPatch;   // a pale patch on the cheek
    QColor bib;          // a throat patch running down the breast as a stripe
    QColor breastBorder; // a band framing the breast colour
    QColor eyebrow;      // a stripe above the eye
    QColor eyeStripe;    // a stripe through the eye
    QColor spots;        // arrowhead spots on breast and flanks
    QColor bars;         // fine bars across the underparts
    QColor wingBars;     // pale bars across the wing
    int wingBarCount = 0;
    QColor shoulderPatch; // a pale patch at the bend of the wing
    QColor tailSpots;     // pale spots along the tail
    QColor fineBars;      // fine dark bars on wings and tail
};

// The looks of the species the pictures know, by their ids.
QByteArrayList BirdSpecies();
std::optional<BirdLook> LookOf(const QByteArray& species);
