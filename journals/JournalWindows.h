#pragma once
// What joins the journal pages to the windows around them: the quick searches of their "Поиск" boxes,
// and the hooks by which "Добавить исполнителя" and "Таблица" show the co-executor dialogs and the
// decree table window, modeless.

class TDM;
class TDecreePage;
class TLettersPage;
class TForm6;
class TForm26;
class TForm27;

namespace journals {

// Edit5, Edit6 on the decree page; Edit1, Edit2, Edit7 on the letters page. An edit that already has its
// search keeps it.
void attachQuickSearches(TDecreePage& decree, TLettersPage& letters, TDM& dm);
void connectWindows(TDecreePage& decree, TLettersPage& letters, TForm6& Form6, TForm26& Form26,
                    TForm27& Form27);

} // namespace journals
