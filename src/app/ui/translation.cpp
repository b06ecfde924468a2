#include "app/ui/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zv {

bool installGermanTranslation() {
    // Numbers, sizes, dates and file types in dialogs as a German user reads them, whatever
    // the machine's own locale is.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Owned by the application, which keeps using it until it ends.
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_de"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace zv
