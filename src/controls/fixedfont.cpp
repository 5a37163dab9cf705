#include "controls/fixedfont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>
#include <QStringList>

namespace controls
{

QFont fixedPitchFont(const QFont &like)
{
    const QString system = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    const QStringList families{system,
                               QStringLiteral("DejaVu Sans Mono"),
                               QStringLiteral("Liberation Mono"),
                               QStringLiteral("Courier New"),
                               QStringLiteral("Courier"),
                               QStringLiteral("Nimbus Mono PS")};
    for (const QString &family : families) {
        QFont font = like;
        font.setFamilies({family});
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        // The face the font resolves to, named so that every later use of
        // the font finds the same one.
        const QFontInfo resolved(font);
        if (resolved.fixedPitch()) {
            font.setFamilies({resolved.family()});
            return font;
        }
    }
    // No fixed face at all: the system's fixed font is still the nearest.
    QFont font = like;
    font.setFamilies({system});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace controls
