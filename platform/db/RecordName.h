#pragma once
// How messages name a record: the values of its primary key, dates in the short form, joined with " от "
// ("12 от 22.12.2026").

#include "TableDef.h"

#include <QVariantList>

// `values` stand in the order of `fields`; key parts without a value are left out. Empty when none has
// one.
QString recordName(const TableDef& def, const QList<FieldDef>& fields, const QVariantList& values);
