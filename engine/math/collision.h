// Quorvix 2D collision math: signed distances, overlap tests, and swept tests of a moving point or circle
// against a static line segment or circle, with reflection for a bounce.
// Depends on vector2.h. No state.
//
// Distances are in the vectors' units (world units in the game); a negative distance means inside or
// overlapping. Rectangles are axis-aligned, given by centre, full width and full height. Yes/no tests
// return 1 or 0. Swept tests move from pStart to pEnd within one frame and return the time of first
// contact as a fraction of that motion (0 at the start, 1 at the end), or -1.0 for no contact; out
// parameters are written only on contact (see each function), never on -1.0. Any out parameter may be the
// same object as an input.
#pragma once

#include "engine/math/vector2.h"

/// A static line segment from mP0 to mP1. mN is a unit normal of it and mNdotP0 = mN . mP0, so the line
/// is the points X with mN . X = mNdotP0; the side mN points into is the positive one. The caller fills
/// all four fields.
struct QXLineSegment
{
    QXVec2 mP0;
    QXVec2 mP1;
    QXVec2 mN;
    float mNdotP0;
};

/// Distance from *pP to the edge of the circle (*pCenter, radius); negative inside.
float QXCalcDistPointToCircle(const QXVec2* pP, const QXVec2* pCenter, float radius);
/// Signed distance from *pP to the edge of the rectangle; inside it is minus the gap to the nearer edge.
float QXCalcDistPointToRect(const QXVec2* pP, const QXVec2* pRect, float sizeX, float sizeY);
/// Distance from *pP to the segment *pLS0 - *pLS1 (to *pLS0 for a segment of length below 1.0e-5).
float QXCalcDistPointToLineSeg(const QXVec2* pP, const QXVec2* pLS0, const QXVec2* pLS1);
/// Not provided by this engine: the arguments are not read and the result is always -1.0.
float QXCalcDistPointToConvexPoly(const QXVec2* pP, const QXVec2* pVertices, unsigned int vertexCount);
/// Distance between the centres minus both radii.
float QXCalcDistCircleToCircle(const QXVec2* pCenter0, float radius0, const QXVec2* pCenter1, float radius1);
/// QXCalcDistPointToRect of the circle's centre minus its radius.
float QXCalcDistCircleToRect(const QXVec2* pCenter, float radius, const QXVec2* pRect, float sizeX,
                             float sizeY);
/// 0.0 when the rectangles are apart or touch; else minus the smaller overlap, with *pNormal (if not null)
/// set to the unit axis vector pointing from rectangle 1 towards rectangle 0 along that overlap (the x axis
/// on a tie). *pNormal is not written when they are apart.
float QXCalcDistRectToRect(const QXVec2* pRect0, float sizeX0, float sizeY0, const QXVec2* pRect1,
                           float sizeX1, float sizeY1, QXVec2* pNormal);

/// 1 when the point is inside the circle or on its edge.
int QXTestPointToCircle(const QXVec2* pP, const QXVec2* pCenter, float radius);
/// 1 when the point is inside the rectangle or on its edge.
int QXTestPointToRect(const QXVec2* pP, const QXVec2* pRect, float sizeX, float sizeY);
/// 1 when the circles overlap or touch.
int QXTestCircleToCircle(const QXVec2* pCenter0, float radius0, const QXVec2* pCenter1, float radius1);
/// 1 when the circle and rectangle overlap; a circle only touching the rectangle from outside does not.
int QXTestCircleToRect(const QXVec2* pCenter, float radius, const QXVec2* pRect, float sizeX, float sizeY);
/// 1 when the rectangles overlap or touch.
int QXTestRectToRect(const QXVec2* pRect0, float sizeX0, float sizeY0, const QXVec2* pRect1, float sizeX1,
                     float sizeY1);

/// Signed distance of *pP from the segment's line, positive on the normal's side.
float QXStaticPointToStaticLineSegment(const QXVec2* pP, const QXLineSegment* pLS);
/// Point moving *pStart -> *pEnd against the segment: time of the crossing or -1.0 (both ends strictly on
/// one side, motion parallel to the line, or the crossing beyond an end). On contact *pInter = the point.
float QXAnimatedPointToStaticLineSegment(const QXVec2* pStart, const QXVec2* pEnd, const QXLineSegment* pLS,
                                         QXVec2* pInter);
/// Circle of radius moving *pStart -> *pEnd against the segment, met on the side it starts from: time or
/// -1.0. On contact *pInter = the circle's centre at contact. A circle that starts over the line meets it
/// behind its start: a negative time, never exactly -1.0 (that one counts as no contact).
float QXAnimatedCircleToStaticLineSegment(const QXVec2* pStart, const QXVec2* pEnd, float radius,
                                          const QXLineSegment* pLS, QXVec2* pInter);
/// As QXAnimatedPointToStaticLineSegment; when the time is above 0 also *pReflect = the remaining motion
/// *pEnd - *pInter mirrored about the line (the bounced end is *pInter + *pReflect).
float QXReflectAnimatedPointOnStaticLineSegment(const QXVec2* pStart, const QXVec2* pEnd,
                                                const QXLineSegment* pLS, QXVec2* pInter, QXVec2* pReflect);
/// As QXAnimatedCircleToStaticLineSegment; when the time is above 0 also *pReflect = the remaining motion
/// mirrored about the line.
float QXReflectAnimatedCircleOnStaticLineSegment(const QXVec2* pStart, const QXVec2* pEnd, float radius,
                                                 const QXLineSegment* pLS, QXVec2* pInter, QXVec2* pReflect);
/// Point moving *pStart -> *pEnd against the circle (*pCenter, radius): time of entry or -1.0 (it misses,
/// starts inside moving away, meets it beyond the end, or does not move). A contact behind the start gives
/// a negative time other than -1.0 and still writes *pInter (one exactly -1.0 counts as no contact and
/// writes nothing); treat any negative time as no contact.
float QXAnimatedPointToStaticCircle(const QXVec2* pStart, const QXVec2* pEnd, const QXVec2* pCenter,
                                    float radius, QXVec2* pInter);
/// As QXAnimatedPointToStaticCircle; when the time is above 0 also *pReflect = the travelled motion
/// *pInter - *pStart mirrored about the circle's tangent at *pInter (it keeps the travelled length).
float QXReflectAnimatedPointOnStaticCircle(const QXVec2* pStart, const QXVec2* pEnd, const QXVec2* pCenter,
                                           float radius, QXVec2* pInter, QXVec2* pReflect);
/// Circle of radius moving *pStart -> *pEnd against a static circle: QXAnimatedPointToStaticCircle
/// with the sum of the radii; *pInter = the moving centre at contact.
float QXAnimatedCircleToStaticCircle(const QXVec2* pStart, const QXVec2* pEnd, float radius,
                                     const QXVec2* pCenter, float staticRadius, QXVec2* pInter);
/// QXReflectAnimatedPointOnStaticCircle with the sum of the radii.
float QXReflectAnimatedCircleOnStaticCircle(const QXVec2* pStart, const QXVec2* pEnd, float radius,
                                            const QXVec2* pCenter, float staticRadius, QXVec2* pInter,
                                            QXVec2* pReflect);
