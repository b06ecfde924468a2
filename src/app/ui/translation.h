#pragma once

namespace zv {

// Makes German the program's locale and loads Qt's own German texts (qtbase_de) into the
// running application, so that file dialogs, input boxes and standard buttons speak German
// like the rest of the program. Returns false when the translation is not installed; the
// program then goes on with Qt's English texts.
bool installGermanTranslation();

} // namespace zv
