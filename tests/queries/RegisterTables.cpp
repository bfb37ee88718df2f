#include "RegisterTables.h"

#include <cstring>

using report::arial;
using report::Bold;
using report::times;

namespace {

const char* const qr13Detail = R"(
| `QRDBText1` | field text | `Nom` | 0.0 | 0.0 | 5.8 | 4.5 | band font |  |
| `QRDBText2` | field text | `Date` | 14.8 | 0.0 | 6.1 | 4.5 | band font |  |
| `QRDBText3` | field text | `Nom_a` | 33.9 | 0.0 | 9.0 | 4.5 | band font |  |
| `QRDBText4` | field text | `Date_a` | 48.7 | 0.0 | 9.3 | 4.0 | band font |  |
| `QRDBRichText1` | field rich text | `Fabula` | 72.0 | 0.0 | 84.9 | 13.0 | Arial 8 |  |
| `QRDBText5` | field text | `Isp` | 158.8 | 0.0 | 4.0 | 4.0 | band font |  |
| `QRDBText6` | field text | `Arh` | 173.6 | 0.0 | 5.0 | 4.0 | band font |  |
)";
const char* const qr13DetailOrder =
    "QRDBText1, QRDBText2, QRDBText3, QRDBText4, QRDBText5, QRDBRichText1, QRDBText6";
const char* const executorTitleOrder = "QRLabel1, QRDBText1, QRSysData1, QRLabel2";

} // namespace

// clang-format off
const RegisterTable registerTables[6] = {
    {"QR10", "J1.DB", false, 15.6, 10.6, times(12, Bold), arial(8), arial(10),
     "QRLabel1, QRLabel2, QRSysData1",
     "QRDBText1, QRDBText2, QRDBText3, QRDBRichText1, QRDBText4", R"(
| `QRLabel1` | label | "Неисполненные  входящие документы" | 55.0 | 2.1 | 75.1 | 5.3 |  |  |
| `QRLabel2` | label | "по состоянию на" | 67.7 | 8.5 | 31.8 | 5.3 |  |  |
| `QRSysData1` | system value (date) | current date | 101.6 | 8.5 | 11.6 | 5.3 |  |  |
)", R"(
| `QRDBRichText1` | field rich text | `Fabula` | 44.5 | 0.0 | 116.7 | 10.8 |  |  |
| `QRDBText1` | field text | `Nom` | 0.0 | 2.1 | 5.8 | 5.3 |  |  |
| `QRDBText3` | field text | `Date` | 8.5 | 2.1 | 6.1 | 5.3 |  |  |
| `QRDBText2` | field text | `Isp` | 25.4 | 2.1 | 4.0 | 5.3 |  |  |
| `QRDBText4` | field text | `Arh` | 163.0 | 2.1 | 5.0 | 4.5 |  |  |
)"},
    {"QR11", "J1.DB", true, 15.6, 10.6, times(10), times(8), arial(10),
     executorTitleOrder, "QRDBText2, QRDBText3, QRDBText4, QRDBRichText1", R"(
| `QRSysData1` | system value (date) | current date | 158.8 | 0.0 | 9.0 | 4.5 |  |  |
| `QRLabel1` | label | "Реестр неисполненных документов" | 59.3 | 2.1 | 68.3 | 5.3 | Times New Roman 12 bold |  |
| `QRLabel2` | label | "Исполнитель" | 76.2 | 8.5 | 19.3 | 4.5 |  |  |
| `QRDBText1` | field text | `Isp` | 97.4 | 8.5 | 4.8 | 4.5 |  |  |
)", R"(
| `QRDBRichText1` | field rich text | `Fabula` | 63.5 | 0.0 | 125.1 | 10.8 |  |  |
| `QRDBText2` | field text | `Nom` | 0.0 | 2.1 | 6.4 | 4.5 |  |  |
| `QRDBText3` | field text | `Date` | 19.1 | 2.1 | 6.1 | 4.5 |  |  |
| `QRDBText4` | field text | `Arh` | 40.2 | 2.1 | 5.0 | 4.5 |  |  |
)"},
    {"QR13", "J2.db", false, 10.6, 13.5, times(12), arial(8), arial(8),
     "QRLabel1, QRSysData1", qr13DetailOrder, R"(
| `QRSysData1` | system value (date) | current date | 167.2 | 0.0 | 8.2 | 4.5 | Arial 8 |  |
| `QRLabel1` | label | "Реестр неисполненных писем ,заявлений ,обращений граждан" | 36.0 | 2.1 | 113.0 | 5.3 |  |  |
)", qr13Detail},
    {"QR14", "J2.db", true, 15.6, 10.6, times(10), times(8), arial(10),
     executorTitleOrder, "QRDBText2, QRDBText3, QRDBText4, QRDBRichText1, QRDBText5", R"(
| `QRSysData1` | system value (date) | current date | 158.8 | 0.0 | 9.0 | 4.5 |  |  |
| `QRLabel1` | label | "Реестр неисполненных жалоб,писем граждан" | 50.8 | 2.1 | 87.0 | 5.3 | Times New Roman 12 bold |  |
| `QRLabel2` | label | "Исполнитель" | 76.2 | 8.5 | 19.3 | 4.5 |  |  |
| `QRDBText1` | field text | `Isp` | 97.4 | 8.5 | 4.8 | 4.5 |  |  |
)", R"(
| `QRDBText2` | field text | `Nom` | 0.0 | 0.0 | 6.4 | 4.5 |  |  |
| `QRDBText3` | field text | `Date` | 14.8 | 0.0 | 6.1 | 4.5 |  |  |
| `QRDBText4` | field text | `Arh` | 33.9 | 0.0 | 5.0 | 4.5 |  |  |
| `QRDBRichText1` | field rich text | `Fabula` | 55.0 | 0.0 | 101.9 | 10.8 |  |  |
| `QRDBText5` | field text | `Nom_org` | 160.9 | 0.0 | 11.6 | 4.5 | Arial 8 |  |
)"},
    {"QR15", "J3.db", false, 10.6, 13.5, times(12), arial(8), arial(8),
     "QRLabel1, QRSysData1", qr13DetailOrder, R"(
| `QRSysData1` | system value (date) | current date | 167.2 | 0.0 | 8.2 | 4.5 | Arial 8 |  |
| `QRLabel1` | label | "Реестр неисполненных Решений Совета города и  Распоряжений Главы города" | 27.5 | 2.1 | 143.4 | 5.3 |  |  |
)", qr13Detail},
    {"QR16", "J3.db", true, 15.6, 12.7, times(10), times(8), arial(10),
     executorTitleOrder, "QRDBText2, QRDBText3, QRDBText4, QRDBRichText1", R"(
| `QRSysData1` | system value (date) | current date | 165.1 | 0.0 | 9.0 | 4.5 |  |  |
| `QRLabel1` | label | "Реестр неисполненных Решений Совета города и Главы администрации" | 23.3 | 2.1 | 138.9 | 5.3 | Times New Roman 12 bold |  |
| `QRLabel2` | label | "Исполнитель" | 76.2 | 8.5 | 19.3 | 4.5 |  |  |
| `QRDBText1` | field text | `Isp` | 97.4 | 8.5 | 4.8 | 4.5 |  |  |
)", R"(
| `QRDBText2` | field text | `Nom` | 0.0 | 0.0 | 6.4 | 4.5 |  |  |
| `QRDBText3` | field text | `Date` | 14.8 | 0.0 | 6.1 | 4.5 |  |  |
| `QRDBText4` | field text | `Arh` | 33.9 | 0.0 | 5.0 | 4.5 |  |  |
| `QRDBRichText1` | field rich text | `Fabula` | 50.8 | 0.0 | 137.8 | 10.8 |  |  |
)"},
};
// clang-format on

const RegisterTable& registerTable(const char* name) {
    for (const RegisterTable& t : registerTables)
        if (std::strcmp(t.name, name) == 0) return t;
    return registerTables[0];
}
