#pragma once

#include <QFont>

namespace controls
{

// A face that Qt confirms is of fixed pitch, in the size, weight and style of
// `like`: the system's fixed font where it is one, else the first of the
// usual fixed families (DejaVu Sans Mono, Liberation Mono, Courier New,
// Courier, Nimbus Mono PS) that is. Text lined up in columns (amounts by
// tabs, printer commands, notes, print-outs in a fixed face) needs it: the
// generic "monospace" and the Courier names can resolve to faces whose
// glyphs are not all of one width. Needs a QGuiApplication.
QFont fixedPitchFont(const QFont &like = QFont());

} // namespace controls
