// Tells which face the program's fixed-pitch font resolves to under the
// fontconfig setup of the environment it is started in, which must be set
// before the application starts: one line "FAMILY<TAB>FIXED" for the
// system's fixed font, then one for what controls::fixedPitchFont() gives
// (FIXED is 1 where Qt reports the face of fixed pitch).
#include "controls/fixedfont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace
{

void tell(QTextStream &out, const QFont &font)
{
    const QFontInfo resolved(font);
    out << resolved.family() << '\t' << (resolved.fixedPitch() ? 1 : 0) << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    tell(out, QFontDatabase::systemFont(QFontDatabase::FixedFont));
    tell(out, controls::fixedPitchFont());
    return 0;
}
