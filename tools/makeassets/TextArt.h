// Text for the pictures, as outlines: each face is read from its font file, so the letters
// do not depend on what the font configuration would substitute, and the outlines are fitted
// into the exact rectangle the layout gives them.
#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>

enum class Face { SansBoldItalic, SansItalic, SerifItalic, SansBold };
inline constexpr Face kFaces[] = {Face::SansBoldItalic, Face::SansItalic, Face::SerifItalic, Face::SansBold};

// The font file a face is read from.
QString FacePath(Face Which);
// The face at a large design size; throws Exception when its font file is missing.
QRawFont LoadFace(Face Which);

// The outline of Text on a baseline at y = 0, starting at x = 0.
QPainterPath TextOutline(const QRawFont& Font, const QString& Text);
double TextAdvance(const QRawFont& Font, const QString& Text);

// Scales Outline to fill Box exactly, stretching it a little if its proportions differ.
QPainterPath StretchInto(const QPainterPath& Outline, const QRectF& Box);
QTransform StretchTransform(const QRectF& From, const QRectF& Box);

// Scales Outline uniformly to the largest size that fits Box, placed by Alignment.
QPainterPath FitInto(const QPainterPath& Outline, const QRectF& Box, Qt::Alignment Alignment);
