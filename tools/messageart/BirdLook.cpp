/*
 * Holds the build and colours of eight bird species and finds them by id. Each species has a
 * function that starts from the BirdLook defaults and overrides what differs, leaving the colours
 * of marks it lacks invalid. A table maps ids to these functions; BirdSpecies lists its keys, and
 * LookOf calls the matching function to build a fresh look. A new species therefore needs both a
 * function and a table entry.
 */
#include "BirdLook.h"

#include <functional>
#include <map>

namespace {

// Sets no bodyLength, headForward or beakDroop, so these keep their defaults of 100, 0 and 1.
BirdLook blackbird()
{
    BirdLook b;
    b.bodyHeight = 50;
    b.tilt = 22;
    b.headRadius = 20;
    b.beakLength = 19;
    b.beakDepth = 8;
    b.tailLength = 62;
    b.tailWidth = 17;
    b.tailDroop = 30;
    b.wingReach = 4;
    b.legLength = 12;
    b.back = b.crown = b.face = b.throat = b.breast = QColor(0x24, 0x24, 0x29);
    b.belly = QColor(0x2C, 0x2B, 0x30);
    b.wing = QColor(0x1D, 0x1D, 0x22);
    // Lighter than the wing itself, so that the feather lines show on plumage this dark.
    b.wingEdge = QColor(0x3A, 0x3A, 0x42);
    b.tail = QColor(0x1B, 0x1B, 0x20);
    b.beak = b.beakBase = QColor(0xF2, 0xA8, 0x1D);
    b.legs = QColor(0x4A, 0x3B, 0x30);
    b.eyeRing = QColor(0xF2, 0xC1, 0x2E);
    return b;
}

BirdLook robin()
{
    BirdLook b;
    b.bodyLength = 92;
    b.bodyHeight = 64;
    b.tilt = 18;
    b.headRadius = 24;
    // Negative, so the head sits 4 units further back along the body axis than the build alone
    // would place it.
    b.headForward = -4;
    b.beakLength = 12;
    b.beakDepth = 6;
    b.tailLength = 36;
    b.tailWidth = 16;
    b.tailDroop = 40;
    b.wingReach = 2;
    b.legLength = 12;
    b.back = b.crown = QColor(0x8A, 0x73, 0x50);
    b.face = b.throat = b.breast = QColor(0xE8, 0x64, 0x2C);
    b.belly = QColor(0xF4, 0xF0, 0xE8);
    b.wing = QColor(0x7D, 0x66, 0x45);
    b.wingEdge = QColor(0xA0, 0x88, 0x62);
    b.tail = QColor(0x75, 0x60, 0x44);
    b.beak = QColor(0x2A, 0x25, 0x22);
    b.beakBase = QColor(0x3A, 0x33, 0x2E);
    b.legs = QColor(0x8A, 0x6A, 0x58);
    // A valid border colour makes paintPlumage take its other branch, which draws one bordered
    // patch over breast and face. The face and throat colours aren't painted on that path; the
    // patch takes its colour from breast.
    b.breastBorder = QColor(0xA3, 0xAE, 0xBA);
    return b;
}

BirdLook chaffinch()
{
    BirdLook b;
    b.bodyLength = 96;
    b.bodyHeight = 54;
    b.tilt = 16;
    b.headRadius = 21;
    b.beakLength = 14;
    b.beakDepth = 10;
    b.beakDroop = 0;
    b.tailLength = 46;
    b.tailWidth = 15;
    b.tailDroop = 34;
    b.wingReach = 6;
    b.legLength = 10;
    b.back = QColor(0x8B, 0x5A, 0x3C);
    b.crown = QColor(0x6E, 0x87, 0xA8);
    b.face = b.throat = QColor(0xD9, 0x8A, 0x70);
    b.breast = QColor(0xD6, 0x82, 0x6C);
    b.belly = QColor(0xEE, 0xD4, 0xC6);
    b.wing = QColor(0x2E, 0x2C, 0x2C);
    b.wingEdge = QColor(0xC8, 0xC2, 0x8A);
    b.tail = QColor(0x34, 0x33, 0x36);
    b.beak = QColor(0x8E, 0x99, 0xA6);
    b.beakBase = QColor(0xA9, 0xB2, 0xBD);
    b.legs = QColor(0x9A, 0x74, 0x64);
    // The colour and the count below belong together: paintWing draws as many bars as the count
    // says and takes their colour from here.
    b.wingBars = QColor(0xFA, 0xFA, 0xF5);
    b.wingBarCount = 2;
    b.shoulderPatch = QColor(0xFA, 0xFA, 0xF5);
    return b;
}

BirdLook greatTit()
{
    BirdLook b;
    b.bodyLength = 90;
    b.bodyHeight = 54;
    b.tilt = 24;
    b.headRadius = 22;
    b.beakLength = 11;
    b.beakDepth = 7;
    b.beakDroop = 0;
    b.tailLength = 46;
    b.tailWidth = 13;
    b.tailDroop = 38;
    b.wingReach = 4;
    b.legLength = 10;
    b.back = QColor(0x7E, 0x9A, 0x48);
    // Crown, face, throat and bib share one black, so they merge into a single hood on which the
    // cheek patch stands out.
    b.crown = QColor(0x17, 0x17, 0x1A);
    b.face = QColor(0x17, 0x17, 0x1A);
    b.throat = QColor(0x17, 0x17, 0x1A);
    b.breast = b.belly = QColor(0xF2, 0xD1, 0x3A);
    b.wing = QColor(0x6F, 0x84, 0x9E);
    b.wingEdge = QColor(0x9A, 0xAB, 0xC0);
    b.tail = QColor(0x5E, 0x70, 0x88);
    b.beak = b.beakBase = QColor(0x1E, 0x1E, 0x22);
    b.legs = QColor(0x6E, 0x7E, 0x94);
    b.cheekPatch = QColor(0xFC, 0xFC, 0xFA);
    b.bib = QColor(0x17, 0x17, 0x1A);
    b.wingBars = QColor(0xF4, 0xF6, 0xF0);
    b.wingBarCount = 1;
    return b;
}

BirdLook wren()
{
    BirdLook b;
    b.bodyLength = 84;
    b.bodyHeight = 62;
    b.tilt = 12;
    b.headRadius = 21;
    b.headForward = 2;
    b.beakLength = 16;
    b.beakDepth = 5;
    b.beakDroop = 3;
    b.tailLength = 34;
    b.tailWidth = 13;
    // Negative, so the tail points up and back: paintTail gets the direction (-cos 62, -sin 62),
    // about (-0.47, -0.88), with y running down.
    b.tailDroop = -62;
    // Negative, so the wing stops short of the body's end: half the body is 42 units, which puts
    // the tip 34 units behind the centre.
    b.wingReach = -8;
    b.legLength = 11;
    b.back = b.crown = QColor(0x8B, 0x5E, 0x3C);
    b.face = QColor(0xA8, 0x7E, 0x58);
    b.throat = QColor(0xD8, 0xBC, 0x98);
    b.breast = QColor(0xCF, 0xAE, 0x86);
    b.belly = QColor(0xB8, 0x92, 0x6C);
    b.wing = QColor(0x86, 0x5A, 0x38);
    b.wingEdge = QColor(0xA6, 0x7C, 0x54);
    b.tail = QColor(0x7E, 0x54, 0x34);
    b.beak = QColor(0x4A, 0x3A, 0x2E);
    b.beakBase = QColor(0x8A, 0x70, 0x5A);
    b.legs = QColor(0xA8, 0x80, 0x6C);
    b.eyebrow = QColor(0xE6, 0xD0, 0xAA);
    b.eyeStripe = QColor(0x5E, 0x3E, 0x28);
    // Used by both paintTail and paintWing, so one colour bars the two of them.
    b.fineBars = QColor(0x3E, 0x28, 0x1A);
    return b;
}

BirdLook songThrush()
{
    BirdLook b;
    b.bodyLength = 100;
    b.bodyHeight = 58;
    b.tilt = 30;
    b.headRadius = 21;
    b.beakLength = 18;
    b.beakDepth = 8;
    b.tailLength = 46;
    b.tailWidth = 17;
    b.tailDroop = 42;
    b.wingReach = 2;
    b.legLength = 13;
    b.back = b.crown = QColor(0x8A, 0x6B, 0x4A);
    b.face = QColor(0xC9, 0xAE, 0x86);
    b.throat = QColor(0xF6, 0xF0, 0xE0);
    b.breast = QColor(0xF0, 0xDC, 0xAE);
    b.belly = QColor(0xF7, 0xF2, 0xE6);
    b.wing = QColor(0x80, 0x61, 0x42);
    b.wingEdge = QColor(0xB0, 0x92, 0x6A);
    b.tail = QColor(0x7A, 0x5C, 0x40);
    b.beak = QColor(0x3E, 0x34, 0x2C);
    b.beakBase = QColor(0xC9, 0xA4, 0x5E);
    b.legs = QColor(0xD8, 0xA3, 0x8F);
    // The spots are clipped to the underparts and breast and kept off the head, so this dark brown
    // never reaches the back or the face.
    b.spots = QColor(0x4A, 0x34, 0x22);
    b.wingBars = QColor(0xC9, 0xA8, 0x7C);
    b.wingBarCount = 1;
    return b;
}

BirdLook cuckoo()
{
    BirdLook b;
    b.bodyLength = 112;
    b.bodyHeight = 46;
    b.tilt = 10;
    b.headRadius = 19;
    b.headForward = 2;
    b.beakLength = 17;
    b.beakDepth = 7;
    b.beakDroop = 3;
    b.tailLength = 84;
    b.tailWidth = 18;
    b.tailDroop = 20;
    // With half a body length of 56 units, the wing tip lies 78 units behind the centre, well out
    // over the tail.
    b.wingReach = 22;
    b.legLength = 8;
    b.back = b.crown = b.face = QColor(0x76, 0x80, 0x8C);
    b.throat = b.breast = QColor(0x96, 0x9F, 0xAA);
    b.belly = QColor(0xF4, 0xF4, 0xEE);
    b.wing = QColor(0x5E, 0x67, 0x72);
    b.wingEdge = QColor(0x84, 0x8D, 0x98);
    b.tail = QColor(0x4F, 0x57, 0x62);
    b.beak = QColor(0x2E, 0x2E, 0x30);
    b.beakBase = QColor(0xE8, 0xB8, 0x30);
    b.legs = QColor(0xF0, 0xC0, 0x2C);
    b.eyeRing = QColor(0xF4, 0xC4, 0x30);
    // A valid iris also makes paintFace add a dark pupil. As the ring has the same yellow, ring
    // and iris read as one large pale eye.
    b.iris = QColor(0xF4, 0xC4, 0x30);
    b.bars = QColor(0x4F, 0x56, 0x60);
    b.tailSpots = QColor(0xF4, 0xF4, 0xEE);
    return b;
}

BirdLook chiffchaff()
{
    BirdLook b;
    b.bodyLength = 90;
    b.bodyHeight = 48;
    b.tilt = 20;
    b.headRadius = 19;
    b.beakLength = 12;
    b.beakDepth = 5;
    b.beakDroop = 0.5;
    b.tailLength = 44;
    b.tailWidth = 12;
    b.tailDroop = 34;
    b.wingReach = 6;
    b.legLength = 10;
    b.back = b.crown = QColor(0x86, 0x8C, 0x56);
    b.face = QColor(0xA6, 0xA4, 0x72);
    b.throat = QColor(0xF0, 0xEC, 0xD0);
    b.breast = QColor(0xEC, 0xE4, 0xB8);
    b.belly = QColor(0xF4, 0xF0, 0xDC);
    b.wing = QColor(0x6E, 0x72, 0x48);
    b.wingEdge = QColor(0x9E, 0xA6, 0x66);
    b.tail = QColor(0x66, 0x6A, 0x44);
    b.beak = QColor(0x2E, 0x2C, 0x28);
    b.beakBase = QColor(0x6A, 0x60, 0x50);
    b.legs = QColor(0x2E, 0x2B, 0x28);
    // Painted after the eye stripe, so the pale line stays on top where the two come close.
    b.eyebrow = QColor(0xEC, 0xE6, 0xC2);
    b.eyeStripe = QColor(0x4F, 0x4A, 0x35);
    return b;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. It stores functions, not finished looks, so listing the ids builds no look.
const std::map<QByteArray, std::function<BirdLook()>>& looks()
{
    static const std::map<QByteArray, std::function<BirdLook()>> table{
        {"blackbird", blackbird}, {"robin", robin},
        {"chaffinch", chaffinch}, {"great-tit", greatTit},
        {"wren", wren},           {"song-thrush", songThrush},
        {"cuckoo", cuckoo},       {"chiffchaff", chiffchaff},
    };
    return table;
}

} // namespace

// The ids come in the map's byte order, not the order in which the table is written: blackbird,
// chaffinch, chiffchaff, cuckoo, great-tit, robin, song-thrush, wren.
QByteArrayList BirdSpecies()
{
    QByteArrayList ids;
    for (const auto& entry : looks())
        ids.append(entry.first);
    return ids;
}

// Ids must match exactly, including case and hyphen: "great-tit" is found, while "Great-Tit" and
// "great tit" give nullopt. Each successful call returns a new look, which the caller can change
// without affecting later calls.
std::optional<BirdLook> LookOf(const QByteArray& species)
{
    const auto found = looks().find(species);
    if (found == looks().end())
        return std::nullopt;
    return found->second();
}
