#pragma once
// Qt's own dialogs (the file dialogs of the preview, the printer dialog) speak Russian: Qt's Russian
// translation, as Debian's qt6-translations-l10n installs it, loaded into the application.

namespace ui {

// Installs the translation of Qt's own texts; false when the translation files are not installed, and
// then those texts stay in English. Call once, after the application object exists.
bool installQtTranslation();

} // namespace ui
