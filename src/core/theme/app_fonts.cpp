#include "core/theme/app_fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFuture>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

namespace orvo {

namespace {
QString &familyInUse()
{
    static QString family;
    return family;
}

QFuture<QString> &registration()
{
    static QFuture<QString> pending;
    return pending;
}

// Every weight registers; the family is the regular file's, as another
// weight may register under its own name on some systems ("Inter SemiBold").
// Empty without the embedded files.
QString registerEmbeddedFonts()
{
    QString inter;
    const QStringList files = QDir(QStringLiteral(":/fonts")).entryList({QStringLiteral("*.otf")});
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (file.endsWith(QLatin1String("-Regular.otf")) && !families.isEmpty())
            inter = families.first();
    }
    return inter;
}
} // namespace

void AppFonts::startLoading()
{
    if (familyInUse().isEmpty() && !registration().isValid())
        registration() = QtConcurrent::run(registerEmbeddedFonts);
}

QString AppFonts::load()
{
    if (!familyInUse().isEmpty())
        return familyInUse();
    const QString inter =
        registration().isValid() ? registration().result() : registerEmbeddedFonts();
    registration() = {};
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
