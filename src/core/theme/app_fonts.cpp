#include "core/theme/app_fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace orvo {

namespace {
QString &familyInUse()
{
    static QString family;
    return family;
}
} // namespace

QString AppFonts::load()
{
    if (!familyInUse().isEmpty())
        return familyInUse();
    QString inter;
    const QStringList files = QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*.otf")});
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
        if (const QStringList families = QFontDatabase::applicationFontFamilies(id);
            !families.isEmpty())
            inter = families.first();
    }
    familyInUse() =
        inter.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : inter;
    QFont font(familyInUse());
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    return familyInUse();
}

QString AppFonts::family()
{
    return familyInUse().isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                                   : familyInUse();
}

} // namespace orvo
