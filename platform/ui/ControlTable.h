#pragma once
// Windows are written as tables of controls: one line per control with its name, geometry in pixels at
// 96 dpi, caption, colours, font and binding, e.g.
//   DBEdit1 = place<DBEdit>(TabSheet3, {.name = "DBEdit1", .geometry = {8, 24, 121, 21},
//                                       .colour = pageColour, .font = {"MS Sans Serif", 8}, .source = ds,
//                                       .field = "Nom"});
// The control gets the name as its objectName; nothing is placed by layouts.

#include "DataSource.h"
#include "Fonts.h"

#include <QColor>
#include <QRect>
#include <QWidget>

struct ControlRow {
    const char* name;
    QRect geometry;
    QString caption = {};
    QColor colour = {};     // background; none: the parent's
    QColor textColour = {}; // none: the parent's
    FontSpec font = {};
    DataSource* source = nullptr;
    const char* field = nullptr;
};

namespace ui {

// The parts of a row that every kind of control takes.
void applyRow(QWidget* widget, const ControlRow& row);

} // namespace ui

template <typename T> T* place(QWidget* parent, const ControlRow& row) {
    auto* w = new T(parent);
    ui::applyRow(w, row);
    if constexpr (requires { w->setText(row.caption); }) {
        if (!row.caption.isEmpty()) w->setText(row.caption);
    } else if constexpr (requires { w->setTitle(row.caption); }) {
        if (!row.caption.isEmpty()) w->setTitle(row.caption);
    }
    if constexpr (requires { w->bind(row.source, QString()); }) {
        if (row.source) w->bind(row.source, row.field ? QString::fromUtf8(row.field) : QString());
    } else if constexpr (requires { w->bind(row.source); }) {
        if (row.source) w->bind(row.source);
    }
    return w;
}
