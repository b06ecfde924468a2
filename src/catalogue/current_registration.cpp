/*
 * Stores a candidate line and takes its picture path from its path= value.
 */
#include "catalogue/current_registration.h"

#include "catalogue/regstring.h"

namespace zv {

void CurrentRegistration::takeLine(const QString& line) {
    line_ = line;
    picturePath_ = regstringValue(QStringLiteral("path="), line);
}

} // namespace zv
